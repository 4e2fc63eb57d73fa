/*
 * Fills a store with tiles for money bundles and leads a click on one of them through to the
 * payment. OnShow prepares the backdrop, the tiles and a reward route that is not yet shown. A
 * purchase raises the blind, schedules the product and shows that route; reaching its shown state
 * starts the payment, and either outcome lowers the blind. Clear, run on hide and on close, undoes
 * the subscriptions, the reward route and the tiles.
 */
#include "game/ui/shop/premium/premium_store_presenter.h"

#include "game/backend/resource_data.h"
#include "game/backend/services/analytics/game_analytics.h"
#include "game/data/store/in_app_data_context.h"
#include "game/data/store/product_catalog_contexts.h"
#include "game/presentation/audio/ui_audio_manager.h"

namespace GameLayer::UserInterface::Panels::Store {

void PremiumStorePresenter::OnInit() {
    _compositionController = _compositionManager.Current();
    Context().TextData("Header", _headerNameProperty);
    Context().BindItems("ItemCollection", _itemCollection);
    Context().Signal("CloseClick", this, &PremiumStorePresenter::OnCloseClick);
    // The arrows get nothing but their click sound here.
    for (const char* key : {"LeftArrow", "RightArrow"}) Context().Signal(key, this, [this] { _audio.SimpleClick(); });
}

void PremiumStorePresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(std::move(onShowed));
    _analytics.WindowOpen(ViewKey());
    // Opened on the first show and kept, since Clear leaves this route alone. Later shows find it
    // set and do not open a second one.
    if (!_moneyRoute) _moneyRoute = Route()->RouteTo(SimpleMoneyKey, true);
    MoveBackdrop();
    _headerNameProperty.SetValue(GetLocalizedValue(_language, HeaderNamePath));
    FillTiles();

    // Also while the blind is still rising: a payment can end sooner than that.
    const auto lowerLoader = [this](const auto&) { _loader.Hide(); };
    // The lambda takes any argument because the two events differ: one carries a product key, the
    // other a failure reason.
    _disposable.Add(_inApp.RealPurchaseConfirmed.Add(this, lowerLoader));
    _disposable.Add(_inApp.RealPurchaseFailed.Add(this, lowerLoader));
    _premiumKitRoute = Route()->RouteTo(PremiumKitKey, false);
    // By this state the reward screen has already subscribed to the outcome in its own OnShow.
    // Starting the payment earlier could let the outcome pass unheard.
    _disposable.Add(
        _premiumKitRoute->WhenStateEntered(RouteState::Shown).Subscribe(this, [this] { _inApp.RealPurchase(); }));
}

void PremiumStorePresenter::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(std::move(onHidden));
    Clear();
}

void PremiumStorePresenter::MoveBackdrop() {
    using namespace Framework::SceneComposition;
    // Subscribed before the trigger below is set, so that a change of state that happens at once
    // still opens the door.
    _disposable.Add(_compositionController->LayerStateEntered.Add(
        this, [this](CompositionState, CompositionState, CompositionTrigger) { _door.Hide(); }));
    // Already in the wanted composition, so no change is requested and the door is hidden
    // directly.
    if (_compositionController->IsInComposition(CompositionState::Common))
        _door.Hide();
    else
        _compositionController->SetTrigger(CompositionTrigger::ToCommon);
}

void PremiumStorePresenter::FillTiles() {
    std::vector<std::shared_ptr<GameCore::DataContexts::Store::BundleCatalogProduct>> products;
    _catalog.GetProducts(products);
    // Stable, so products with equal order indexes keep the order the catalogue gave them.
    std::ranges::stable_sort(products, {},
                             [](const auto& product) { return product->FrontEndProductInfo().OrderByIdx; });
    for (const auto& product : products) {
        const auto& info = product->FrontEndProductInfo();
        if (info.BundleType != GameCore::Backend::BackendData::BundleType::Money) continue;
        const PurchaseItemAction buy(this, &PremiumStorePresenter::OnPremiumPurchase);
        // The tile shows the order index, not its place in the list. If indexes 1, 2 and 3 exist
        // and 2 is not a money bundle, the tiles read 1 and 3. The price is read once, here.
        _itemCollection.Add(std::make_shared<ProductDataContext>(product, info.OrderByIdx, buy, _audio, _language,
                                                                 _inApp.GetPrice(product->Key())));
    }
}

// While the reward screen is still up no payment would start, and nothing would ever lower the blind.
void PremiumStorePresenter::OnPremiumPurchase(const std::string& itemKey) {
    // The route is empty before the first show and after Clear, so a late click on a tile ends
    // here as well.
    if (!_premiumKitRoute || _premiumKitRoute->IsVisible()) return;
    _loader.Show();
    // The key must be in place before the route is shown, because the shown state calls
    // RealPurchase, which takes no key. The blind goes up first for the same reason: an outcome
    // may follow at once, and it has to find the blind raised.
    _inApp.ScheduleRealPurchase(itemKey);
    _premiumKitRoute->RouteShow();
}

void PremiumStorePresenter::OnCloseClick() {
    _audio.SimpleClick();
    _door.Show({this, [this] {
                    // Runs once the door reports back. The route may have gone or been hidden in
                    // the meantime, and going back then would be one step too many.
                    if (Route() && Route()->IsShow()) Route()->RouteBack();
                }});
}

void PremiumStorePresenter::Clear() {
    // The subscriptions go first, so nothing that happens to the reward route below can start a
    // payment or move the door.
    _disposable.Clear();
    // The member is emptied before the route goes back, so a second Clear, or one caused by this
    // very call, finds nothing to close.
    if (const RoutePtr kit = std::exchange(_premiumKitRoute, {})) kit->RouteBack(true);
    // FillTiles only adds, so without this the next show would list the bundles twice.
    _itemCollection.Clear();
}

}
