// Presents a bundle once its payment is confirmed, for the player to pick up. Until then its view shows nothing.
#pragma once

#include "game/data/store/in_app_data_context.h"
#include "game/ui/routes/tweens/tween_data.h"
#include "game/ui/screen.h"
#include "game/ui/shop/common/shop_texts.h"

namespace Engine {
class Sprite;
}
namespace GameCore::DataContexts::Store {
class IInventoryMoneyDataContext;
class IPremiumProductCatalogContext;
}
namespace GameLayer::AudioSystem {
class BackgroundAudionManager;
class UiAudioManager;
}

namespace GameLayer::UserInterface::Panels {

namespace Rewards {
class IBatteryMovementController;
}

// Keeps plain references to the six services it is given, so they must outlive it. The
// subscriptions are the other tie to the outside, and they last from OnShow to OnHide or OnClose.
class PremiumKitPresenter final : public PresenterBase {
public:
    PremiumKitPresenter(AudioSystem::UiAudioManager& audio, AudioSystem::BackgroundAudionManager& music,
                        GameCore::DataContexts::Store::IInAppDataContext& inApp,
                        GameCore::DataContexts::Store::IPremiumProductCatalogContext& catalog,
                        GameCore::DataContexts::Store::IInventoryMoneyDataContext& money,
                        Rewards::IBatteryMovementController& batteryMovement)
        : _audio(audio),
          _music(music),
          _inApp(inApp),
          _catalog(catalog),
          _money(money),
          _batteryMovement(batteryMovement) {}

    // The store opens this screen by the same constant, so the view and the route must both be
    // known under it.
    std::string ViewKey() const override { return PremiumKitKey; }

private:
    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    // Covers a close that comes without a hide. After a hide the set is already empty and clearing
    // it again changes nothing.
    void OnClose() override { _whileShown.Clear(); }

    // Takes the key of the paid product and looks the bundle up by it, so the presenter need not
    // be told beforehand what is being bought.
    void OnPurchaseConfirmed(const std::string& productKey);
    void OnRealPurchaseFailed(Online::PurchaseFailureReason reason);
    void OnShowedAnim();
    void OnPickUpClick();
    // Hides the route instead of going back: the store keeps this route and shows it again for the
    // next purchase.
    void OnHiddenAnim() { Route()->RouteHide(); }

    AudioSystem::UiAudioManager& _audio;
    AudioSystem::BackgroundAudionManager& _music;
    GameCore::DataContexts::Store::IInAppDataContext& _inApp;
    GameCore::DataContexts::Store::IPremiumProductCatalogContext& _catalog;
    GameCore::DataContexts::Store::IInventoryMoneyDataContext& _money;
    Rewards::IBatteryMovementController& _batteryMovement;

    // The first starts the show animation after a confirmed payment, the second the hide animation
    // after the pick-up. The view answers with ShowedKey and HiddenKey.
    Rx::ReactiveCommand<bool> _showTrigger, _hideTrigger;
    Rx::ReactiveCommand<Framework::TweenAnimation::Data::NumberChangeInfo> _moneyTrigger;
    Rx::ReactiveProperty<int> _numberProperty;
    Rx::ReactiveProperty<bool> _pickUpInteractionProperty, _moneyActivationProperty, _numberActivationProperty;
    Rx::ReactiveProperty<Engine::Ref<Engine::Sprite>> _itemIconProperty;
    // Filled before the base step of OnShow, because the store starts the payment when this route
    // reaches its shown state.
    Rx::CompositeDisposable _whileShown;
};

}
