// The item store's life cycle, carousel and preview. The product panel is in item_store_product.cpp.
#include "game/ui/shop/store/item_store_presenter_base.h"

#include "game/backend/services/analytics/game_analytics.h"
#include "game/core/logging/debug_log.h"
#include "game/data/store/inventory_money_data_context.h"
#include "game/gameplay/combat/items/infos/item_catalogs.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "game/settings/data/resources_data_context.h"
#include "platform/rx/sources.h"

namespace GameLayer::UserInterface::Panels::Store {

using GameCore::Backend::ResultCode;
using GameCore::Logging::DebugLog;

ItemStorePresenterBase::ItemStorePresenterBase(const CategoryScreens& screens, const Services& services)
    : _screens(screens),
      _services(services),
      _itemFeatureCatalog(services.Resources.GetData<GameCore::InventorySystem::ItemFeatureCatalog>()),
      _stands(screens.Preview, services.PreviewManager, services.Config) {}

void ItemStorePresenterBase::OnInit() {
    _compositionController = _services.Composition.Current();
    BindProduct(Context());
    BindActions(Context());
    Context().Signal("LeftArrowClick", this, [this] { Step(-1); });
    Context().Signal("RightArrowClick", this, [this] { Step(1); });
    Context().Signal("BackClick", this, &ItemStorePresenterBase::OnBackClick);
    _stands.BindTurning(Context());

    const auto* collector =
        _services.Items.GetCommonContext()->Categories().Find(_services.InventoryOperations.CategoryKey());
    // The bindings above are made first, so a store without a collector still works. CommonItemOf
    // then returns null, which leaves the stats at zero and upgrades without a price.
    if (!collector) return;
    _commonCollector = *collector;
    PreloadViews();
}

// The order matters: the products are sorted first, then the equipped index is looked up in that
// order, and then the starting index is chosen from both.
void ItemStorePresenterBase::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(std::move(onShowed));
    auto& inventory = _services.InventoryOperations;
    _itemCategoryProperty.SetValue(
        GetLocalizedValue(_services.Language, StoreCategoryPathPart + std::string(_screens.PartCategoryPath)));
    if (!_moneyRoute) _moneyRoute = Route()->RouteTo(InteractionMoneyKey, true);
    if (inventory.IsDirty()) _services.Door.Show();

    InitStoreProducts();
    InitEquippedIdx();
    if (!_itemCatalog.empty()) {
        // The inventory's selected item wins. If there is none in this catalog, the carousel
        // starts at the equipped one.
        _currentIdx = IndexOf(inventory.GetSelectedItem()).value_or(_lastEquippedIdx);
        inventory.SelectItem(CurrentProduct().Key());
        InitStats();
    }
    // Comes after the catalog is filled, because Subscribe skips the product events when it is
    // empty, and before SetTrigger, so that the state entry it causes is not missed.
    Subscribe();

    // When the backdrop is already in the store's state no trigger is set, so the door is lowered
    // here. Otherwise OnViewCompositionChanged lowers it.
    if (_compositionController->IsInComposition(_screens.Store.State))
        _services.Door.Hide();
    else
        _compositionController->SetTrigger(_screens.Store.Trigger);
    // Until the store's state is entered this fills just the panel, as RefreshPreview does
    // nothing. OnViewCompositionChanged repeats the call to bring up the preview.
    SelectItem(_currentIdx);
    _services.Analytics.WindowOpen(ViewKey());
}

// Each subscription goes into _whileShown, which OnHide and OnClose clear, so a hidden store does
// not react to events.
void ItemStorePresenterBase::Subscribe() {
    using Self = ItemStorePresenterBase;
    _whileShown.Add(_compositionController->LayerStateEntered.Add(this, &Self::OnViewCompositionChanged));
    // Handlers below use CurrentProduct, which indexes the catalog without a check.
    if (_itemCatalog.empty()) return;

    _whileShown.Add(_services.PreviewManager.HolderViewRented.Add(this, &Self::OnRefreshShowedHolder));
    _whileShown.Add(_services.PreviewManager.HolderViewRefreshed.Add(this, &Self::OnRefreshShowedHolder));
    // A new balance can change which offers are affordable, and with that their colours.
    _whileShown.Add(_services.Money.MoneyUpdated.Add(this, [this](int) { RefreshProduct(CurrentProduct()); }));
    _whileShown.Add(_services.InventoryOperations.BackendRequestComplete.Add(this, &Self::OnSaveRequestComplete));
    _whileShown.Add(_services.InventoryOperations.TransitionComplete.Add(this, &Self::OnTransitionComplete));
    // In both cases the preview still wears colours that the item no longer has.
    _whileShown.Add(_services.Colored.UserColorChangedComplete.Add(this, [this](ResultCode code) {
        if (code != ResultCode::Success) RefreshPreview(CurrentProduct());
    }));
    _whileShown.Add(_services.Colored.UserColorResetComplete.Add(this, [this](ResultCode code) {
        if (code == ResultCode::Success) RefreshPreview(CurrentProduct());
    }));
    _whileShown.Add(Rx::EveryUpdate().Subscribe(&_stands, &PreviewStands::OnUpdate));
}

void ItemStorePresenterBase::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(std::move(onHidden));
    // AddStat appends, and InitStats runs again on the next show, so rows left here would appear
    // twice.
    _statsReactiveCollection.Clear();
    _whileShown.Clear();
    // Sent after the subscriptions are dropped, so the answer is handled here only if the store
    // has been shown again by then.
    _services.InventoryOperations.SaveRequest();
}

void ItemStorePresenterBase::OnClose() {
    if (_commonCollector) ReleaseViews();
    _whileShown.Clear();
}

// So that stepping through the carousel never waits for a load.
void ItemStorePresenterBase::PreloadViews() {
    for (const auto& item : _commonCollector->BaseItems()) {
        if (item->Info()) _services.PreviewManager.TryLoadView(item->Info()->ViewKey());
    }
}

// Unloads the views that PreloadViews asked for, apart from that of the equipped item.
void ItemStorePresenterBase::ReleaseViews() {
    std::string equippedKey;
    _services.InventoryOperations.TryGetEquippedItem(equippedKey);
    for (const auto& item : _commonCollector->BaseItems()) {
        if (item->Info() && item->Key() != equippedKey) _services.PreviewManager.TryUnloadView(item->Info()->ViewKey());
    }
}

void ItemStorePresenterBase::InitStoreProducts() {
    _itemCatalog.clear();
    _services.ProductCatalog.GetProducts(_itemCatalog);
    // Sorts by the pair of not owned and order. False sorts before true, so an owned item of order
    // 5, (false, 5), comes before an unowned one of order 1, (true, 1). Items without an info
    // count as order 0, and ties keep the catalog's order.
    std::ranges::stable_sort(_itemCatalog, {}, [this](const std::shared_ptr<Product>& product) {
        const ICommonItem* item = CommonItemOf(*product);
        const int order = item && item->Info() ? item->Info()->OrderByIdx() : 0;
        return std::pair(!_services.InventoryOperations.Exist(product->Key(), true), order);
    });
    _currentIdx = 0;
}

// Indices from an earlier show may not fit the rebuilt catalog, so one past the end is set to 0
// first. If the equipped item can't be found, that index stays as the fallback.
void ItemStorePresenterBase::InitEquippedIdx() {
    if (_lastEquippedIdx >= std::ssize(_itemCatalog)) _lastEquippedIdx = 0;
    if (_itemCatalog.empty()) return DebugLog::Error("Item catalog is not exist");
    std::string key;
    if (!_services.InventoryOperations.TryGetEquippedItem(key))
        return DebugLog::Error("Inventory no has equipped item");
    _lastEquippedIdx = IndexOf(key).value_or(_lastEquippedIdx);
}

std::optional<int> ItemStorePresenterBase::IndexOf(const std::string& productKey) const {
    const auto found = std::ranges::find(_itemCatalog, productKey, &Product::Key);
    return found == _itemCatalog.end() ? std::nullopt : std::optional<int>(found - _itemCatalog.begin());
}

// Gives null for an unknown item and for one that is not an ICommonItem, since dynamic_cast passes
// null through. The raw pointer does not keep the item alive, so it is for immediate use while the
// collector still owns the item.
const ItemData::Interfaces::ICommonItem* ItemStorePresenterBase::CommonItemOf(const Product& product) const {
    std::shared_ptr<ItemData::Interfaces::IItemBase> item;
    if (_commonCollector) _commonCollector->TryGetItem(product.Key(), item);
    return dynamic_cast<const ICommonItem*>(item.get());
}

void ItemStorePresenterBase::Step(int direction) {
    _services.Audio.SimpleClick();
    const int count = static_cast<int>(_itemCatalog.size());
    // Also keeps the remainder below from dividing by zero.
    if (count == 0) return;
    // Adding count keeps the left side from going negative. With 5 items, a step left from 0 gives
    // (0 - 1 + 5) % 5 = 4, and a step right from 4 gives (4 + 1 + 5) % 5 = 0.
    _currentIdx = (_currentIdx + direction + count) % count;
    SelectItem(_currentIdx);
}

// An open confirmation belongs to the product shown before, so both are closed first.
// RefreshProduct reads them to set the buttons and the form of the stats.
void ItemStorePresenterBase::SelectItem(int idx) {
    _buy.Confirmation.SetValue(false);
    _upgrade.Confirmation.SetValue(false);
    if (_itemCatalog.empty()) return ClearProduct();
    RefreshProduct(*_itemCatalog[idx]);
    RefreshPreview(*_itemCatalog[idx]);
}

void ItemStorePresenterBase::RefreshPreview(const Product& product) {
    if (_compositionController->IsInComposition(_screens.Store.State)) _stands.Show(GetItemViewKey(product));
}

// Runs for rented and for refreshed holders. The colours are chosen by CurrentProduct, which is
// why Step sets _currentIdx before it calls SelectItem. An owned product wears its saved colours,
// any other the holder's reset ones.
void ItemStorePresenterBase::OnRefreshShowedHolder(Previews::IPreviewHolder& holder) {
    SwitchRotationControl(holder, true);
    const auto& inventory = _services.InventoryOperations;
    const std::string& key = CurrentProduct().Key();
    if (inventory.Exist(key, true))
        UseItemColor(holder, _services.Colored, inventory.CategoryKey(), key);
    else
        IfHolderIs<Previews::IPreviewColoredHolder>(holder, &Previews::IPreviewColoredHolder::ResetColors);
    SwitchBottomControl(holder, Previews::BottomHolderState::Dynamic);
}

void ItemStorePresenterBase::OnViewCompositionChanged(CompositionState, CompositionState, CompositionTrigger trigger) {
    // Entries into the state by another screen's trigger are ignored.
    if (trigger != _screens.Store.Trigger) return;
    _services.Door.Hide();
    SelectItem(_currentIdx);
}

// Leaving puts the equipped item back on show, so a product that was merely browsed does not stay
// selected.
void ItemStorePresenterBase::OnBackClick() {
    _services.Audio.SimpleClick();
    _services.Door.Show({this, [this] {
                             // A second click may have joined the same closing of the door.
                             if (!Route() || !Route()->IsShow()) return;
                             SelectItem(_lastEquippedIdx);
                             // Has to follow SelectItem, because RefreshProduct selects an owned
                             // product in the inventory and would undo the reset.
                             _services.InventoryOperations.ResetSelectedItem();
                             Route()->RouteBack();
                         }});
}

}
