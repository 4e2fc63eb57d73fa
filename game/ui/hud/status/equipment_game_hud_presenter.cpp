/*
 * Shows the local player's two weapons, which of them is in use, and the running recharge. Each
 * spawned avatar replaces the one followed before: its bag gives the icons, and its equipment
 * events give the selected slot and the weapon's name. The panel asks to be shown once both
 * weapons are in the bag. Recharge values are not driven by events but computed on every frame
 * from the shooting state of the weapon in use.
 */
#include "game/ui/hud/status/equipment_game_hud_presenter.h"

#include "game/core/logging/debug_log.h"
#include "game/ecs/model/game/game_entity.h"
#include "game/gameplay/combat/items/infos/item_catalogs.h"
#include "game/gameplay/combat/items/records/i_items.h"
#include "platform/localisation/localisation.h"
#include "platform/render/sprite.h"
#include "platform/rx/sources.h"

namespace GameLayer::UserInterface::Panels::GameHud {

using GameCore::DataContexts::Items::ItemCategoryType;
using GameCore::InventorySystem::BagEventData;
using GameCore::InventorySystem::ItemId;
using GameCore::InventorySystem::ItemSlotInfo;
using GameCore::Logging::DebugLog;

namespace {

// The category with a zero identifier serves as a pattern for FollowSlot, which looks for the bag
// slot that may hold such an item.
ItemId AnyOf(ItemCategoryType category) { return {static_cast<uint8_t>(category), 0}; }

Rx::ReactiveProperty<uint8_t> KeyOf(GameCore::EquipmentSystem::EquipmentType type) {
    return Rx::ReactiveProperty<uint8_t>(static_cast<uint8_t>(type));
}

}

// Wildcards and equipment keys are settled here for good. Icons and bag slots are filled in later,
// once an avatar's bag is known.
EquipmentGameHudPresenter::EquipmentGameHudPresenter(InputContext& inputContext, ItemCatalogs& itemCatalogs,
                                                     IEquipmentManager& equipmentManager,
                                                     IUserEntitiesManager& userEntitiesManager,
                                                     IInventoryManager& inventoryManager,
                                                     IAudioPlayerProvider& audioPlayer,
                                                     ILanguageManager& languageManager)
    : _inputContext(inputContext),
      _itemCatalogs(itemCatalogs),
      _equipmentManager(equipmentManager),
      _userEntitiesManager(userEntitiesManager),
      _inventoryManager(inventoryManager),
      _languageManager(languageManager),
      _primary{AnyOf(ItemCategoryType::PrimaryWeapon), KeyOf(EquipmentType::PrimaryWeapon)},
      _secondary{AnyOf(ItemCategoryType::SecondaryWeapon), KeyOf(EquipmentType::SecondaryWeapon)},
      _currentEquipmentKey(KeyOf(EquipmentType::PrimaryWeapon)),
      _changeSfx(audioPlayer, {"change_weapon_sound_1", "change_weapon_sound_2", "change_weapon_sound_3"}, 0.45f, 3) {}

void EquipmentGameHudPresenter::OnInit() {
    BindContext& context = Context();
    context.Signal("SwitchButton", this, &EquipmentGameHudPresenter::OnWeaponSwitchClicked);
    // No avatar has a skill.
    context.Signal("SkillButton", this, [] {});
    context.Bind("PrimaryItemIcon", _primary.Icon);
    context.Bind("SecondaryItemIcon", _secondary.Icon);
    context.Bind("PrimaryEquipmentKey", _primary.EquipmentKey);
    context.Bind("SecondaryEquipmentKey", _secondary.EquipmentKey);
    // Two-way, so the view can write the selected key as well as read it.
    context.Bind("SwitchControl", _currentEquipmentKey, RelationType::TwoWay);
    context.Bind("RechargeActivation", _rechargeActivation);
    context.Bind("RechargeValue", _rechargeProperty);
    context.TextData("RechargeBTime", _rechargeBTimeProperty);
    context.TextData("RechargeRTime", _rechargeRTimeProperty);
    context.TextData("WeaponName", _weaponNameProperty);

    const LocalAvatars avatars(_userEntitiesManager);
    // An avatar that spawned before the panel opened sends no new spawn event, so it is picked up
    // here; later ones come through WhenSpawned.
    if (GameEntity* avatar = avatars.LastLiving()) SubscribeLocalAvatar(avatar);
    _changeSfx.Preload();
    _disposable.Add(avatars.WhenSpawned().Subscribe(this, &EquipmentGameHudPresenter::SubscribeLocalAvatar));
    _disposable.Add(Rx::EveryUpdate().Subscribe(this, &EquipmentGameHudPresenter::OnUpdate));
}

void EquipmentGameHudPresenter::OnClose() {
    _changeSfx.Unload();
    _disposable.Clear();
    // The avatar's listener is not part of _disposable and has to be removed separately.
    ForgetAvatar();
}

void EquipmentGameHudPresenter::ForgetAvatar() {
    // The listener is removed only from an avatar that is still enabled; a disabled one is simply
    // let go.
    if (_controlledAvatar && _controlledAvatar->IsEnabled()) _controlledAvatar->RemoveUsedWeaponEquipmentListener(this);
    _controlledAvatar = nullptr;
    _inventoryDisposable.Clear();
}

void EquipmentGameHudPresenter::SubscribeLocalAvatar(GameEntity* avatar) {
    // The old avatar's listener and bag subscriptions go first; otherwise its events would still
    // change the icons and the selection after a respawn.
    ForgetAvatar();
    _controlledAvatar = avatar;
    _inventoryManager.TryGetBag(avatar->uniqueNetworkId().Value, _bag);
    // The secondary slot is followed first, so a bag without a primary slot still shows the
    // secondary icon before the early return.
    FollowSlot(_secondary);
    if (!FollowSlot(_primary)) return DebugLog::Warning("Can`t get primary slot from players bag");
    // The listener reports only later changes, so the slot already in use is copied first.
    if (avatar->hasUsedEquipmentSlot()) _currentEquipmentKey.SetValue(avatar->usedEquipmentSlot().SlotKey);
    avatar->AddUsedWeaponEquipmentListener(this);
}

// Finds the bag slot for the weapon's category, follows it and returns whether there is one. The
// lambda holds a reference to the weapon, so only the fields _primary and _secondary may be
// passed, not a temporary.
bool EquipmentGameHudPresenter::FollowSlot(Weapon& weapon) {
    const auto admits = [&](const ItemSlotInfo& slot) { return ItemSlotInfo::MayContains(slot, weapon.Wildcard); };
    if (!_bag || !_bag->TryGetSlot(admits, weapon.BagSlot)) return false;
    _inventoryDisposable.Add(_bag->WhenSlotItemChanged().Subscribe(this, [this, &weapon](const BagEventData& change) {
        // The bag reports changes of all its slots, so each weapon picks out its own.
        if (change.SlotKey == weapon.BagSlot) OnSlotItemChanged(weapon, change.SlotInfo.Item);
    }));
    // An item that is already in the slot raises no change event and is therefore handled at once.
    if (ItemId item; _bag->TryGetItem(weapon.BagSlot, item)) OnSlotItemChanged(weapon, item);
    return true;
}

void EquipmentGameHudPresenter::OnSlotItemChanged(Weapon& weapon, ItemId item) {
    const GameCore::InventorySystem::Data::Interfaces::IItemInfo* info = nullptr;
    if (!_itemCatalogs.TryGetItem(item, info))
        return DebugLog::WarningFormat(GameCore::Logging::LogCtg::Ui, "Can`t get item {0}", item);
    weapon.Icon.SetValue(info->ForegroundIcon());
    // Comes after the icon is set, so the panel does not open with an empty picture for this
    // weapon.
    RefreshRoute();
}

void EquipmentGameHudPresenter::RefreshRoute() {
    // A bag slot of 0 counts as not found yet. When the first avatar is set up, the secondary item
    // arrives while the primary slot is still 0, so nothing is shown; the primary item then
    // completes the pair.
    const auto isHeld = [this](const Weapon& weapon) { return weapon.BagSlot != 0 && _bag->HasItem(weapon.BagSlot); };
    if (_itemsEnabled || Route()->IsShow() || !isHeld(_primary) || !isHeld(_secondary)) return;
    // Set once and not cleared here, so later item changes do not open the panel again after
    // something else has hidden it.
    _itemsEnabled = true;
    Route()->RouteShow();
}

// Dereferences _controlledAvatar, so callers must make sure there is one. Returns null when the
// slot holds no equipment.
GameEntity* EquipmentGameHudPresenter::EquipmentIn(uint8_t equipmentSlot) const {
    GameCore::EquipmentSystem::EquipmentInfo<GameEntity, uint8_t> equipment;
    const bool found = _equipmentManager.TryGetEquipmentEntity(*_controlledAvatar, equipmentSlot, equipment);
    return found ? equipment.EquipmentEntity() : nullptr;
}

void EquipmentGameHudPresenter::OnUsedWeaponEquipmentChanged(uint8_t equipmentSlot) {
    // Set before the weapon is looked up, so the selection follows even when the entity has no
    // item info and the name stays as it was.
    _currentEquipmentKey.SetValue(equipmentSlot);
    GameEntity* weapon = EquipmentIn(equipmentSlot);
    if (!weapon || !weapon->hasWeaponItemInfo()) return;
    const std::string& key = weapon->weaponItemInfo().Value->Info()->LocalizationKey();
    _weaponNameProperty.SetValue(MatchTexts::Localized(_languageManager, ItemNameCategoryPathPart + key, key));
}

void EquipmentGameHudPresenter::OnWeaponSwitchClicked() {
    // Played before the avatar is checked, so the button sounds even when there is nobody to
    // switch weapons for.
    _changeSfx.PlayAny();
    if (!_controlledAvatar || !_controlledAvatar->IsEnabled()) return;
    // Anything other than the primary weapon leads back to the primary. The selected key is not
    // changed here: that happens in OnUsedWeaponEquipmentChanged when the avatar reports the
    // switch.
    const Weapon& next = _currentEquipmentKey.Value() == _primary.EquipmentKey.Value() ? _secondary : _primary;
    _equipmentManager.TryUseItem(*_controlledAvatar, next.EquipmentKey.Value());
}

void EquipmentGameHudPresenter::OnUpdate() {
    // A death takes the weapon away in mid-shot.
    const bool isArmed = _controlledAvatar && _controlledAvatar->hasUsedWeaponEquipment();
    GameEntity* weapon = isArmed ? EquipmentIn(_controlledAvatar->usedWeaponEquipment().EquipmentSlot) : nullptr;
    // The null test must stay first, since the rest reads the weapon. The recharge counts as
    // running only until the shooting state's end time.
    _rechargeActivation.SetValue(weapon && weapon->hasWeaponItemInfo() && weapon->hasShootingState() &&
                                 weapon->shootingState().Time < weapon->shootingState().EndTime);
    // From here on the weapon is known to exist. Otherwise the last values stay in place and the
    // activation flag tells the view that no recharge is running.
    if (!_rechargeActivation.Value()) return;

    const float cooldown = weapon->shootCooldown().Seconds;
    // The remainder restarts the bar for each shot of a series. With a start at 3.0, a time of 7.0
    // and a cooldown of 1.5, 4.0 seconds leave 1.0 elapsed: the bar stands at two thirds and 0.5
    // seconds remain.
    const float elapsed = std::fmod(weapon->shootingState().Time - weapon->shootingState().StartTime, cooldown);
    _rechargeProperty.SetValue(elapsed / cooldown);
    const float remaining = cooldown - elapsed;
    if (_rechargeSeconds.Update(remaining)) _rechargeBTimeProperty.SetValue(_rechargeSeconds.Text());
    if (_rechargeTenths.Update(Tenths(remaining))) _rechargeRTimeProperty.SetValue(_rechargeTenths.Text());
}

float EquipmentGameHudPresenter::Tenths(float remaining) {
    // Gives the first decimal as a number from 0 to 9: 2.5 yields 5. The upper limit matters
    // because the text is formatted without decimals: 0.97 yields 9.7, which would be rounded to a
    // two-digit 10.
    return Engine::Clamp(std::fmod(remaining, 1.0f) * 10, 0, 9);
}

std::pair<std::string, std::string> EquipmentGameHudPresenter::RechargeTexts(float remaining) {
    return {Localisation::Format("{0:F0}", remaining), Localisation::Format("{0:F0}", Tenths(remaining))};
}

}
