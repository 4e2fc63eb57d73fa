/*
 * Shows the equipped avatar, ship and two weapons with their levels and combined stats, and puts
 * them on the backdrop. The same steps run over four slots, each with its category's cache,
 * balance, panel and stands. OnInit binds the view and finds the item collectors, so it must run
 * before OnShow reads them. OnShow fills the texts at once but waits for the backdrop to arrive
 * before it puts up the previews; the preview manager's events then lead to each holder being
 * painted and set up.
 */
#include "game/ui/shop/inventory/inventory_presenter.h"

#include "game/backend/services/analytics/game_analytics.h"
#include "game/core/logging/debug_log.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "platform/localisation/localisation.h"

namespace GameLayer::UserInterface::Panels {

// The view's keys are built from the part: "Avatar" gives AvatarItemName and HasAvatarItem.
void InventoryPresenter::Panel::Bind(BindContext& context, const std::string& keyPart) {
    context.TextData(keyPart + "ItemName", Name);
    context.TextData(keyPart + "ItemLvl", Level);
    context.Bind(keyPart + "ItemIcon", Icon);
    context.Bind(keyPart + "ItemBackIcon", BackIcon);
    context.Bind("Has" + keyPart + "Item", Activation);
}

// The category type is used up here: the slot keeps its table and a balance pointer of a common
// type, so later code can loop over slots without templates. This runs in the constructor's
// initialiser list and reads _previewManager, so that member must be declared before the four
// slots.
template <class TCategory>
InventoryPresenter::Slot InventoryPresenter::MakeSlot(
    std::string keyPart, typename TCategory::Operations& cache, PreviewConfig config,
    const ItemData::UserItems::IBalanceValuesDataContext& balanceValues) const {
    return {std::move(keyPart), TCategory::Screens, cache, BalanceOf<TCategory>(balanceValues),
            PreviewStands(TCategory::Screens.Preview, _previewManager, config)};
}

InventoryPresenter::InventoryPresenter(PreviewConfig config, AudioSystem::UiAudioManager& audio,
                                       Previews::IPreviewManager& previewManager, ItemData::IItemsDataContext& itemsCtx,
                                       ICompositionManager& compositionManager,
                                       ItemData::IColoredDataContext& coloredCtx,
                                       AvatarCategory::Operations& avatarCache, ShipCategory::Operations& shipCache,
                                       PrimaryWeaponCategory::Operations& primaryCache,
                                       SecondaryWeaponCategory::Operations& secondaryCache,
                                       ItemData::UserItems::IBalanceValuesDataContext& balanceValues,
                                       IUiDoorManager& door, IUiAnalytics& analytics, ILanguageManager& language)
    : _audio(audio),
      _previewManager(previewManager),
      _itemsCtx(itemsCtx),
      _compositionManager(compositionManager),
      _coloredCtx(coloredCtx),
      _door(door),
      _analytics(analytics),
      _language(language),
      _avatar(MakeSlot<AvatarCategory>("Avatar", avatarCache, config, balanceValues)),
      _ship(MakeSlot<ShipCategory>("Ship", shipCache, config, balanceValues)),
      _primary(MakeSlot<PrimaryWeaponCategory>("Primary", primaryCache, config, balanceValues)),
      _secondary(MakeSlot<SecondaryWeaponCategory>("Secondary", secondaryCache, config, balanceValues)) {}

void InventoryPresenter::OnInit() {
    // OnShow subscribes to this controller and moves the backdrop with it.
    _compositionController = _compositionManager.Current();
    BindContext& context = Context();
    for (Slot* slot : Slots()) InitSlot(*slot);
    _firstExtra.Bind(context, "FirstExtra");
    _secondExtra.Bind(context, "SecondExtra");
    for (const char* key : {"SelectFirstExtraItemClick", "SelectSecondExtraItemClick"})
        context.Signal(key, this, [this] { _audio.SimpleClick(); });

    context.TextData("DpsPrimary", _dpsPrimaryProperty);
    context.TextData("DpsSecondary", _dpsSecondaryProperty);
    context.TextData("MobilityPrimary", _mobilityPrimaryProperty);
    context.TextData("MobilitySecondary", _mobilitySecondaryProperty);
    context.TextData("Survivability", _survivabilityLvlProperty);
    context.TextData("Respawn", _respawnProperty);
    context.Signal("BackClick", this, [this] { LeaveBehindDoor([](IRoute& route) { route.RouteBack(); }); });
}

void InventoryPresenter::InitSlot(Slot& slot) {
    slot.Shown.Bind(Context(), slot.KeyPart);
    slot.Stands.BindDrag(Context(), "DeltaDrag" + slot.KeyPart + "Key", "EndDrag" + slot.KeyPart + "Key");
    // The callback carries only the store's key, which points to a literal, and not the slot.
    Context().Signal("Select" + slot.KeyPart + "ItemClick", this, [this, storeKey = slot.Screens.Store.ViewKey] {
        LeaveBehindDoor([storeKey](IRoute& route) { route.RouteTo(storeKey, true); });
    });

    const std::string& categoryKey = slot.Cache.CategoryKey();
    // Without a collector TryGetEquippedItem answers null for this slot, so it goes without an
    // item while the other slots still work.
    if (const auto* collector = _itemsCtx.GetCommonContext()->Categories().Find(categoryKey))
        slot.Collector = *collector;
    else
        GameCore::Logging::DebugLog::Error("Common Category " + categoryKey + " not exist");
}

void InventoryPresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(std::move(onShowed));
    _analytics.WindowOpen(ViewKey());
    for (Slot* slot : Slots()) {
        // The callback keeps a pointer to the slot, so a slot must not move while the subscription
        // lives.
        _whileShown.Add(slot->Cache.BackendRequestComplete.Add(this, [this, slot] { OnSaveRequestComplete(*slot); }));
        RefreshEquippedItem(*slot);
    }
    RefreshItemParams();

    // Subscribed before any preview is rented below, so the first views are painted as well.
    _whileShown.Add(_previewManager.HolderViewRented.Add(this, &InventoryPresenter::OnRefreshShowedHolder));
    _whileShown.Add(_previewManager.HolderViewRefreshed.Add(this, &InventoryPresenter::OnRefreshShowedHolder));
    // Must be in place before SetTrigger, or an arrival reported during that call would be lost.
    _whileShown.Add(_compositionController->LayerStateEntered.Add(
        this, [this](CompositionState, CompositionState, CompositionTrigger trigger) {
            // The layer can report moves started by other triggers; those are no arrival at the
            // inventory.
            if (trigger == CompositionTrigger::ToInventory) OnBackdropArrived();
        }));
    // A backdrop that already stands here has no state left to enter, so its arrival is handled
    // directly.
    if (_compositionController->IsInComposition(CompositionState::Inventory))
        OnBackdropArrived();
    else
        _compositionController->SetTrigger(CompositionTrigger::ToInventory);
}

void InventoryPresenter::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(std::move(onHidden));
    // OnShow subscribes anew at each showing; without this, a second showing would handle each
    // event twice.
    _whileShown.Clear();
}

// Null unless the collector, the equipped key, the item under that key and its info are all there,
// so callers use Info() unchecked. The pointer does not own the item: use it at once and do not
// store it.
const ItemData::Interfaces::IItemBase* InventoryPresenter::TryGetEquippedItem(const Slot& slot) const {
    std::string key;
    std::shared_ptr<Item> item;
    // The order matters: the cache fills key before the collector looks it up.
    const bool isKnown = slot.Collector && slot.Cache.TryGetEquippedItem(key) && slot.Collector->TryGetItem(key, item);
    return isKnown && item->Info() ? item.get() : nullptr;
}

// Asks the operations cache first, then the local user's equipment, and falls back to level 1.
std::uint16_t InventoryPresenter::GetItemLevel(const Slot& slot, const Item& item) const {
    using ItemData::Interfaces::IUpgradableUserItem;
    if (std::uint16_t level = 1; slot.Cache.TryGetItemLevel(item.Info()->ProductKey(), level)) return level;

    // Matches by place, not by item: whatever the user has in this category and slot.
    const auto isInSlot = [&slot](const IUpgradableUserItem& each) {
        return each.ItemId().CategoryKey() == static_cast<std::uint8_t>(slot.Screens.Category) &&
               each.InventorySlot() == static_cast<std::uint16_t>(slot.Screens.SlotId);
    };
    std::shared_ptr<IUpgradableUserItem> owned;
    // The keys are compared because the place may hold another item. If item B is asked about
    // while the equipment holds A at level 7, B counts as level 1, not 7.
    return _itemsCtx.TryGetEquipmentItem(_itemsCtx.LocalUserId(), isInSlot, owned) && owned->Key() == item.Key()
               ? owned->Level()
               : 1;
}

// Gives LoadoutValues the slot's item, balance and level in their own types, or a default value
// when nothing is equipped.
template <class TCommonItem, class TBalance>
LoadoutValues::Equipped<TCommonItem, TBalance> InventoryPresenter::EquippedIn(const Slot& slot) const {
    const Item* item = TryGetEquippedItem(slot);
    if (!item) return {};
    // The item is cast as a reference, so a type that does not fit the slot throws. The balance is
    // cast as a pointer, so a missing or unfitting one is passed on as null.
    return {&dynamic_cast<const TCommonItem&>(*item), dynamic_cast<const TBalance*>(slot.Balance.get()),
            GetItemLevel(slot, *item)};
}

void InventoryPresenter::RefreshEquippedItem(Slot& slot) {
    const Item* item = TryGetEquippedItem(slot);
    if (!item) return;
    const auto& info = *item->Info();
    std::string name;
    // A name without a translation is shown as its bare localisation key.
    if (!_language.TryLocalize(ItemNameCategoryPathPart + info.LocalizationKey(), name)) name = info.LocalizationKey();
    slot.Shown.Name.SetValue(name);
    slot.Shown.Icon.SetValue(info.ForegroundIcon());
    slot.Shown.BackIcon.SetValue(info.BackgroundIcon());
    slot.Shown.Activation.SetValue(true);
    slot.Shown.Level.SetValue(Localisation::ToText(GetItemLevel(slot, *item)));
}

// All six values are worked out together because they mix slots: the avatar alone enters both
// mobilities, the survivability and the respawn, so changing it can alter four of them.
void InventoryPresenter::RefreshItemParams() {
    using namespace LoadoutValues;
    const Avatar avatar = EquippedIn<AvatarCommonItem, AvatarBalanceValue>(_avatar);
    const Ship ship = EquippedIn<ShipCommonItem, ShipBalanceValue>(_ship);
    const Weapon primary = EquippedIn<WeaponCommonItem, WeaponBalanceValue>(_primary);
    const Weapon secondary = EquippedIn<WeaponCommonItem, WeaponBalanceValue>(_secondary);
    _dpsPrimaryProperty.SetValue(DpsValue(primary));
    _dpsSecondaryProperty.SetValue(DpsValue(secondary));
    _mobilityPrimaryProperty.SetValue(MobilityValue(avatar, primary));
    _mobilitySecondaryProperty.SetValue(MobilityValue(avatar, secondary));
    _survivabilityLvlProperty.SetValue(SurvivabilityValue(avatar));
    _respawnProperty.SetValue(RespawnValue(avatar, ship));
}

void InventoryPresenter::RefreshEquippedHolders(Slot& slot) {
    if (const Item* item = TryGetEquippedItem(slot))
        slot.Stands.Show(item->Info()->ViewKey());
    else
        slot.Stands.FillHolders();
}

// Reached from OnShow directly or through LayerStateEntered, so the door is hidden only once the
// backdrop stands at the inventory.
void InventoryPresenter::OnBackdropArrived() {
    _door.Hide();
    for (Slot* slot : Slots()) RefreshEquippedHolders(*slot);
}

// The events may bring a holder of any type, hence the tests of HolderType here.
void InventoryPresenter::OnRefreshShowedHolder(Previews::IPreviewHolder& holder) {
    using namespace Previews;
    SwitchRotationControl(holder, true);
    SwitchBottomControl(holder, BottomHolderState::Dynamic);
    for (const Slot* slot : Slots()) {
        std::string key;
        // A Ship holder takes the ship's colours and none of the other slots'. The key comes
        // straight from the cache, so painting does not depend on the collector.
        if (slot->Screens.Preview == holder.HolderType() && slot->Cache.TryGetEquippedItem(key))
            UseItemColor(holder, _coloredCtx, slot->Cache.CategoryKey(), key);
    }
    if (holder.HolderType() != PreviewType::Ship) return;
    // A pointer to a member function works as the action because IfHolderIs calls it through
    // std::invoke.
    IfHolderIs<IPreviewPlatformAnimationHolder>(holder, &IPreviewPlatformAnimationHolder::ToIdle);
    IfHolderIs<IPreviewTrailHolder>(holder, [](auto& trails) { trails.SwitchTrailState(false); });
}

// One slot's panel and stands are refreshed but all the stats, since those combine several slots.
void InventoryPresenter::OnSaveRequestComplete(Slot& slot) {
    RefreshEquippedItem(slot);
    RefreshItemParams();
    RefreshEquippedHolders(slot);
}

// The click sounds at once, but leave runs only when the door calls back. It is captured by value
// because the parameter is gone by then.
void InventoryPresenter::LeaveBehindDoor(std::function<void(IRoute&)> leave) {
    _audio.SimpleClick();
    _door.Show({this, [this, leave] {
                    // A second click may have joined the same closing of the door.
                    if (Route() && Route()->IsShow()) leave(*Route());
                }});
}

}
