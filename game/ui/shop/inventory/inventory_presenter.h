// The equipped loadout: a panel and a preview for each slot, and the numbers that sum it up. A panel opens its store.
#pragma once

#include "game/ui/shop/common/preview_stands.h"
#include "game/ui/shop/common/shop_texts.h"
#include "game/ui/shop/inventory/loadout_values.h"

namespace GameCore::Backend::Analytics::EventsInterfaces {
class IUiAnalytics;
}
namespace GameLayer::AudioSystem {
class UiAudioManager;
}

namespace GameLayer::UserInterface::Panels {

class InventoryPresenter final : public PresenterBase {
public:
    using IUiAnalytics = GameCore::Backend::Analytics::EventsInterfaces::IUiAnalytics;

    // The services are kept by reference and must outlive the presenter. balanceValues and the
    // four caches have no member of their own, because they are only needed to build the slots.
    InventoryPresenter(PreviewConfig config, AudioSystem::UiAudioManager& audio,
                       Previews::IPreviewManager& previewManager, ItemData::IItemsDataContext& itemsCtx,
                       ICompositionManager& compositionManager, ItemData::IColoredDataContext& coloredCtx,
                       AvatarCategory::Operations& avatarCache, ShipCategory::Operations& shipCache,
                       PrimaryWeaponCategory::Operations& primaryCache,
                       SecondaryWeaponCategory::Operations& secondaryCache,
                       ItemData::UserItems::IBalanceValuesDataContext& balanceValues, IUiDoorManager& door,
                       IUiAnalytics& analytics, ILanguageManager& language);

    std::string ViewKey() const override { return "inventory_view"; }

private:
    using Item = ItemData::Interfaces::IItemBase;
    using Text = Rx::ReactiveProperty<std::string>;

    static constexpr const char* ItemNameCategoryPathPart = "ITEM_NAMES/";

    // The bound half of a slot. It is a type of its own so that the two extra panels can exist
    // without an item, a cache or a store.
    struct Panel {
        // `keyPart` is the slot's word in the bind keys.
        void Bind(BindContext& context, const std::string& keyPart);

        Text Name, Level;
        Rx::ReactiveProperty<Engine::Ref<Engine::Sprite>> Icon, BackIcon;
        Rx::ReactiveProperty<bool> Activation;
    };

    // The const and reference members rule out assignment, so a slot has to be built complete in
    // the constructor. Collector and Shown have defaults, so they can be left out when a slot is
    // built.
    struct Slot {
        const std::string KeyPart;
        const CategoryScreens& Screens;
        StoreData::IInventoryOperationDataContext& Cache;
        const std::shared_ptr<const ItemData::Interfaces::IItemBalanceValues> Balance;
        PreviewStands Stands;
        std::shared_ptr<ItemData::Interfaces::IItemCollector<>> Collector{};
        Panel Shown{};
    };

    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    // Ends the subscriptions that belong to the time on screen, so that no handler runs on a
    // closed screen.
    void OnClose() override { _whileShown.Clear(); }

    // TCategory appears only inside a nested type and cannot be deduced, so a call has to name it.
    // The cache then has to be the one of that category.
    template <class TCategory>
    Slot MakeSlot(std::string keyPart, typename TCategory::Operations& cache, PreviewConfig config,
                  const ItemData::UserItems::IBalanceValuesDataContext& balanceValues) const;
    // Pointers, because the callers work on the members themselves and a slot cannot be assigned.
    // The secondary weapon comes before the primary here, unlike in the declaration below, so code
    // that relies on a position must use this order.
    std::array<Slot*, 4> Slots() { return {&_avatar, &_ship, &_secondary, &_primary}; }
    void InitSlot(Slot& slot);
    // Null when the slot is empty, or holds an item that this client does not know.
    const Item* TryGetEquippedItem(const Slot& slot) const;
    std::uint16_t GetItemLevel(const Slot& slot, const Item& item) const;
    // The result holds bare pointers and owns nothing, so use it at once and do not store it. It
    // tests false when the item or the balance is missing.
    template <class TCommonItem, class TBalance>
    LoadoutValues::Equipped<TCommonItem, TBalance> EquippedIn(const Slot& slot) const;

    void RefreshEquippedItem(Slot& slot);
    void RefreshItemParams();
    void RefreshEquippedHolders(Slot& slot);
    void OnBackdropArrived();
    void OnRefreshShowedHolder(Previews::IPreviewHolder& holder);
    void OnSaveRequestComplete(Slot& slot);
    void LeaveBehindDoor(std::function<void(IRoute&)> leave);

    AudioSystem::UiAudioManager& _audio;
    Previews::IPreviewManager& _previewManager;
    ItemData::IItemsDataContext& _itemsCtx;
    ICompositionManager& _compositionManager;
    ItemData::IColoredDataContext& _coloredCtx;
    IUiDoorManager& _door;
    IUiAnalytics& _analytics;
    ILanguageManager& _language;

    Engine::Ref<ICompositionController> _compositionController;
    // Declared after the service references and so initialised after them, which lets MakeSlot use
    // those references from the initialiser list.
    Slot _avatar, _ship, _primary, _secondary;
    // No item goes into these.
    Panel _firstExtra, _secondExtra;
    Text _dpsPrimaryProperty, _dpsSecondaryProperty, _mobilityPrimaryProperty, _mobilitySecondaryProperty;
    Text _survivabilityLvlProperty, _respawnProperty;
    // Declared last and so destroyed first, before the slots and texts that its handlers may
    // touch.
    Rx::CompositeDisposable _whileShown;
};

}
