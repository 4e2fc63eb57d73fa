// The store of one item category: a carousel of its products, each with its stats, its preview on the backdrop, and
// buying, upgrading, selecting and recolouring. What the player does counts at once, and is sent when the screen hides.
#pragma once

#include <optional>

#include "game/ui/shop/common/item_categories.h"
#include "game/ui/shop/common/preview_stands.h"
#include "game/ui/shop/common/shop_texts.h"
#include "game/ui/shop/store/stat_data_contexts.h"

namespace GameCore::Backend::Analytics::EventsInterfaces {
class IUiAnalytics;
}
namespace GameCore::InventorySystem {
class ItemFeatureCatalog;
}
namespace GameLayer::AudioSystem {
class UiAudioManager;
}

namespace GameLayer::UserInterface::Panels::Store {

using GameCore::Backend::Analytics::EventsInterfaces::IUiAnalytics;

// A category's store derives from this and supplies the view keys, the stat rows and their values.
// The life cycle methods are final, so the order of their steps holds for every category.
// _itemCatalog and _currentIdx say which product is on show, and the reactive properties are
// worked out from that product and the inventory.
class ItemStorePresenterBase : public PresenterBase {
public:
    std::string ViewKey() const final { return _screens.Store.ViewKey; }

protected:
    using ICommonItem = ItemData::Interfaces::ICommonItem;
    using Product = StoreData::ICatalogProduct;

    // Apart from Config these are references, so the services must outlive the presenter.
    struct Services {
        StoreData::IProductCatalogDataContext<>& ProductCatalog;
        PreviewConfig Config;
        Previews::IPreviewManager& PreviewManager;
        ItemData::IItemsDataContext& Items;
        StoreData::IInventoryOperationDataContext& InventoryOperations;
        StoreData::IInventoryMoneyDataContext& Money;
        ItemData::IColoredDataContext& Colored;
        ILanguageManager& Language;
        IMsgBoxManager& MsgBox;
        IUiDoorManager& Door;
        ICompositionManager& Composition;
        AudioSystem::UiAudioManager& Audio;
        IUiAnalytics& Analytics;
        GameCore::DataContexts::ResourceManagement::IResourcesDataContext& Resources;
    };
    // Next is the value after an upgrade, and Base is what the other two are coloured against. The
    // zeros stand in when a product has no common item.
    struct StatsValue {
        float Current = 0, Next = 0, Base = 0;
    };
    // The two values go to the view together as one vector, while the labels are shown as they
    // are.
    struct DistanceBarInfo {
        float MinValue, MaxValue;
        std::string MinLabel, MaxLabel;
    };

    ItemStorePresenterBase(const CategoryScreens& screens, const Services& services);

    // For use in InitStats, as OnHide empties the rows. The key serves twice: it finds the row's
    // name in the feature catalog, and it comes back later as the statKey of GetStatsValue.
    template <class TRow>
    void AddStat(const std::string& key, bool biggerIsBetter) {
        _statsReactiveCollection.Add(std::make_shared<TRow>(key, StatName(key), biggerIsBetter));
    }
    const PreviewStands& Stands() const { return _stands; }

    // After a purchase or an upgrade, which succeeded if `result` is true.
    virtual void OnPostPurchase(bool result);
    // An override of OnPostPurchase hears of upgrades too, unless this one is overridden as well.
    virtual void OnPostUpgrade(bool result) { OnPostPurchase(result); }
    // Called once the item is prepared for equipping and the panel is refreshed.
    virtual void OnPostSelect() {}

private:
    // These three are the beginnings of localisation keys. The category's or the product's own
    // part is appended to them.
    static constexpr const char* StoreCategoryPathPart = "MENU/STORE_CATEGORY_";
    static constexpr const char* ItemNamePathPart = "ITEM_NAMES/";
    static constexpr const char* ItemDescriptionPathPart = "ITEM_DESCRIPTIONS/";
    // The one currency in which this store reads prices and pays.
    static constexpr auto Currency = GameCore::Backend::BackendData::Types::BackendCurrencyType::VirtualCurrency;

    // The buy button or the upgrade button, with its confirmation panel.
    struct Offer {
        // Confirmation is the state, and RefreshOffer derives the others from it. Activation says
        // that the button is offered at all, while Interaction also goes off as long as the
        // confirmation is open.
        Rx::ReactiveProperty<bool> Activation, Interaction, Confirmation;
        Rx::ReactiveProperty<Engine::Color> Color;
        Rx::ReactiveProperty<std::string> Price;
    };

    virtual std::string GetItemViewKey(const Product& product) const = 0;
    // Called on each show that has products, after the current product is chosen.
    virtual void InitStats() = 0;
    // Called once per row at each refresh, with a level of at least 1. Next has to be filled in as
    // well, since it is shown while the upgrade confirmation is open.
    virtual StatsValue GetStatsValue(const std::string& statKey, std::uint16_t currentLevel,
                                     const ICommonItem& commonItem) const = 0;
    // An empty result hides the distance bar.
    virtual std::optional<DistanceBarInfo> TryGetDistanceBarInfo(const ICommonItem&, std::uint16_t) const { return {}; }

    void OnInit() final;
    void OnShow(Engine::Callback<> onShowed) final;
    void OnHide(Engine::Callback<> onHidden) final;
    void OnClose() final;
    void BindProduct(BindContext& context);
    void BindActions(BindContext& context);
    void Subscribe();

    // Browsing.
    void InitStoreProducts();
    void InitEquippedIdx();
    std::optional<int> IndexOf(const std::string& productKey) const;
    // Not checked: the catalog must not be empty and the index must be in range. Step keeps it so
    // by wrapping, and OnShow by using a found index or the corrected equipped one.
    const Product& CurrentProduct() const { return *_itemCatalog[_currentIdx]; }
    // Null when the item catalog lacks it.
    const ICommonItem* CommonItemOf(const Product& product) const;
    void Step(int direction);
    void SelectItem(int idx);
    void RefreshPreview(const Product& product);
    void OnRefreshShowedHolder(Previews::IPreviewHolder& holder);
    void OnViewCompositionChanged(CompositionState from, CompositionState to, CompositionTrigger trigger);
    void OnBackClick();
    void PreloadViews();
    void ReleaseViews();

    // The panel.
    void RefreshProduct(const Product& product);
    void ClearProduct();
    void RefreshOwnership(bool isOwned, bool isEquipped);
    // An empty price means that the product has none in the store's currency, and it counts as
    // unaffordable.
    void RefreshOffer(Offer& offer, bool isOffered, std::optional<int> price);
    void RefreshStats(const ICommonItem* commonItem, std::uint16_t level, bool isUpgradeState);
    std::string StatName(const std::string& key) const;

    // Buying, upgrading and selecting the product on show.
    std::optional<int> TryGetItemPrice(const Product& product) const;
    std::optional<int> TryGetUpgradePrice(const Product& product) const;
    void OpenConfirmation(Offer& offer, std::optional<int> price);
    void CloseConfirmation(Offer& offer);
    // True once the inventory has accepted the transaction, which is before the backend has
    // answered.
    bool Purchase(std::optional<int> price, bool upState);
    void OnConfirmBuyClick();
    void OnConfirmUpClick();
    void OnSelectClick();
    void OnRecolorClick();
    void OnNotEnoughMoney();
    void OnYesPressed();
    void OnTransitionComplete(GameCore::Backend::ResultCode code);
    void OnSaveRequestComplete();

    const Engine::Color _activeColor{0.8862f, 0.3669f, 0.1803f, 1};
    const Engine::Color _unActiveColor{0.0542f, 0.1669f, 0.2169f, 1};
    const Engine::Color _selectedColor{0.45f, 0.45f, 0.45f, 1};

    // Held by reference, so the category's screens must outlive the presenter.
    const CategoryScreens& _screens;
    const Services _services;
    const GameCore::InventorySystem::ItemFeatureCatalog& _itemFeatureCatalog;
    PreviewStands _stands;
    Engine::Ref<ICompositionController> _compositionController;
    // Null until OnInit finds the category's collector, and it stays null if there is none.
    std::shared_ptr<ItemData::Interfaces::IItemCollector<>> _commonCollector;
    std::vector<std::shared_ptr<Product>> _itemCatalog;  // in the carousel's order
    // Both index _itemCatalog, so they lose their meaning when InitStoreProducts sorts it anew.
    // The second one is the fallback on show and the item that Back returns to.
    int _currentIdx = 0, _lastEquippedIdx = 0;
    RoutePtr _moneyRoute;
    // The subscriptions that last from OnShow to OnHide.
    Rx::CompositeDisposable _whileShown;

    Offer _buy, _upgrade;
    Rx::ReactiveProperty<std::string> _itemCategoryProperty, _nameProperty, _descriptionProperty, _levelProperty;
    // Locked is the opposite of owned, selected means equipped, and selectable means owned but not
    // equipped.
    Rx::ReactiveProperty<bool> _ownedProperty, _lockedProperty, _selectableProperty, _selectedProperty;
    Rx::ReactiveProperty<Engine::Color> _selectColorProperty, _recolorColorProperty;
    Rx::ReactiveCollection<std::shared_ptr<IStatsDataContext>> _statsReactiveCollection;
    Rx::ReactiveProperty<bool> _distanceBarEnabled;
    Rx::ReactiveProperty<Engine::Vector2> _distanceBarCoefficients;
    Rx::ReactiveProperty<std::string> _minDistance, _maxDistance;
};

}
