/*
 * Waits for the outcome of a payment and turns a confirmed one into a reward to pick up. OnShow
 * subscribes to both outcomes: a confirmation fills the bound properties and starts the show
 * animation, a failure hides the route. From then on the view drives the steps through its
 * signals: the end of the show animation enables the pick-up, the click starts the hide animation,
 * and the end of that hides the route.
 */
#include "game/ui/shop/premium/premium_kit_presenter.h"

#include "game/backend/resource_data.h"
#include "game/core/logging/debug_log.h"
#include "game/data/store/inventory_money_data_context.h"
#include "game/data/store/product_catalog_contexts.h"
#include "game/presentation/audio/background_audion_manager.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "game/ui/shop/rewards/battery_movement.h"

namespace GameLayer::UserInterface::Panels {

namespace {

constexpr auto MenuMusic = AudioSystem::BackgroundAudionManager::SoundType::Menu;
constexpr float CountDelay = 0.55f;
constexpr Framework::TweenAnimation::Data::TweenSettingsData CountSettings(0.3f, Tweens::Ease::Linear);

// A bundle without virtual currency gives 0, so the counter then runs from 0 to 0 instead of
// failing on a missing entry.
int AmountOf(const GameCore::DataContexts::Store::BundleCatalogProduct& bundle) {
    const auto& currencies = bundle.BackEndInfo().BundledCurrencies;
    const auto found = currencies.find(GameCore::Backend::BackendData::Types::BackendCurrencyType::VirtualCurrency);
    return found == currencies.end() ? 0 : found->second;
}

}

void PremiumKitPresenter::OnInit() {
    BindContext& context = Context();
    context.Trigger("ShowKey", _showTrigger);
    context.Trigger("HideKey", _hideTrigger);
    context.Signal("ShowedKey", this, &PremiumKitPresenter::OnShowedAnim);
    context.Signal("HiddenKey", this, &PremiumKitPresenter::OnHiddenAnim);
    context.Trigger("MoneyStart", _moneyTrigger);
    context.TextData("Number", _numberProperty);
    context.Bind("PickUpInteraction", _pickUpInteractionProperty);
    context.Bind("ItemIcon", _itemIconProperty);
    context.Bind("ActivationMoney", _moneyActivationProperty);
    context.Bind("ActivationNumber", _numberActivationProperty);
    context.Signal("PickUpClick", this, &PremiumKitPresenter::OnPickUpClick);
}

void PremiumKitPresenter::OnShow(Engine::Callback<> onShowed) {
    // Before the view shows: the payment starts with that, and may fail on the spot.
    _whileShown.Add(_inApp.RealPurchaseConfirmed.Add(this, &PremiumKitPresenter::OnPurchaseConfirmed));
    _whileShown.Add(_inApp.RealPurchaseFailed.Add(this, &PremiumKitPresenter::OnRealPurchaseFailed));
    PresenterBase::OnShow(std::move(onShowed));
}

void PremiumKitPresenter::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(std::move(onHidden));
    // Drops both purchase subscriptions, so an outcome that arrives while the screen is hidden
    // does not start the reward animation. OnShow makes them anew.
    _whileShown.Clear();
}

void PremiumKitPresenter::OnPurchaseConfirmed(const std::string& productKey) {
    std::shared_ptr<GameCore::DataContexts::Store::BundleCatalogProduct> bundle;
    // The key comes from the payment side and may be unknown to the catalogue. In that case the
    // route is hidden before the music or a property has been touched.
    if (!_catalog.TryGetProduct(productKey, bundle)) {
        GameCore::Logging::DebugLog::Warning("Product " + productKey + " not exist in data base");
        Route()->RouteHide();
        return;
    }
    // OnShowedAnim starts the menu music again, so the show animation has to reach its end for the
    // music to return.
    _music.Stop(MenuMusic, true);
    _moneyActivationProperty.SetValue(true);
    _numberActivationProperty.SetValue(true);
    // The same order index that numbers the bundle's tile in the store, so both screens show one
    // number.
    _numberProperty.SetValue(bundle->FrontEndProductInfo().OrderByIdx);
    _itemIconProperty.SetValue(bundle->Icon());
    // Counts up from 0 to the bundle's amount: with 500 in the bundle, from 0 to 500.
    _moneyTrigger.Execute({CountDelay, 0, {{0, AmountOf(*bundle), CountSettings}}});
    _showTrigger.Execute(false);
    _audio.Rewards();
}

void PremiumKitPresenter::OnRealPurchaseFailed(Online::PurchaseFailureReason reason) {
    GameCore::Logging::DebugLog::ErrorFormat("Real Purchase Failed || Reason: {0}", reason);
    Route()->RouteHide();
}

void PremiumKitPresenter::OnShowedAnim() {
    _music.Play(MenuMusic, true);
    // The click handler takes this back at once, so a second click during the hide animation does
    // not refresh the balance and start the flight again.
    _pickUpInteractionProperty.SetValue(true);
}

void PremiumKitPresenter::OnPickUpClick() {
    // Asks for the balance anew rather than adding the bundle's amount to it here.
    _money.BackendRefresh();
    _batteryMovement.Show();
    _audio.Success();
    _pickUpInteractionProperty.SetValue(false);
    _hideTrigger.Execute(false);
}

}
