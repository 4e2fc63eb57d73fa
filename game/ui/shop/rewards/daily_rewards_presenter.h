// Hands out the day's reward: it presents it, claims it once its animation has played, and closes by itself.
#pragma once

#include <optional>

#include "game/ui/shop/rewards/battery_movement.h"
#include "game/ui/shop/rewards/reward_services.h"
#include "platform/base/routine.h"

namespace Engine {
class Sprite;
}

namespace GameLayer::UserInterface::Panels::Rewards {

// OnShow settles what there is to give before OnShowed acts on it, so the two must stay in this
// order. The services and the icon data are held by reference and must outlive the presenter.
class DailyRewardsPresenter final : public PresenterBase {
public:
    DailyRewardsPresenter(IDailyRewardsDataContext& dailyRewardsCtx, IInventoryMoneyDataContext& moneyCtx,
                          IResourcesDataContext& resources, AudioSystem::UiAudioManager& audioManager,
                          AudioSystem::BackgroundAudionManager& backgroundAudionManager,
                          IBatteryMovementController& batteryMovementController);

    std::string ViewKey() const override { return "daily_rewards_view"; }

private:
    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnShowed() override;

    void OnShowedAnim();
    void OnSpendComplete();
    // Leaves without refreshing the balance and without the pause that follows a successful claim.
    void OnSpendFailed() { _hideTrigger.Execute(false); }
    // Does exactly what a click does, so the screen closes even if the player does nothing.
    void OnTimerTick() { OnPickUpClick(); }
    void OnPickUpClick();
    void OnHiddenAnim() { Route()->RouteBack(); }
    // A coroutine, started by OnShowed when there is no reward, that goes back one frame later.
    Engine::Routine LeaveEmptyHanded();

    IDailyRewardsDataContext& _dailyRewardsCtx;
    IInventoryMoneyDataContext& _moneyCtx;
    AudioSystem::UiAudioManager& _audioManager;
    AudioSystem::BackgroundAudionManager& _backgroundAudionManager;
    IBatteryMovementController& _batteryMovementController;
    // Fetched once in the constructor; the resources keep the data and this is a view of it.
    const DailyRewardsData& _dailyIconData;

    Rx::ReactiveProperty<std::string> _dayProperty;
    Rx::ReactiveProperty<bool> _pickUpInteractionProperty;
    Rx::ReactiveProperty<Engine::Ref<Engine::Sprite>> _itemIconProperty;
    // The amount; empty when no reward waits.
    std::optional<int> _currentReward;
    // The view answers the first with ShowedKey, which sends the claim, and the second with
    // HiddenKey, which leaves the screen.
    Rx::ReactiveCommand<bool> _showTrigger, _hideTrigger;
    Rx::ReactiveCommand<NumberChangeInfo> _moneyTrigger;
    // The running pause after a claim. It is disposed by the pick-up, whoever caused it.
    Engine::Subscription _disposableTimer;
};

}
