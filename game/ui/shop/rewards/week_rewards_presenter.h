// The week of daily rewards, with a claim button that counts down to the next. The pick-up screen does the claiming.
#pragma once

#include <array>

#include "game/ui/routes/composition/composition_controller.h"
#include "game/ui/shop/rewards/reward_services.h"
#include "platform/di/tick_manager.h"

namespace Engine {
class Sprite;
}

namespace GameLayer::UserInterface::Panels::Rewards {

// The bound values of one day's cell. RefreshDays writes all five together, so a cell never mixes
// two states.
struct CellRewardContext {
    Rx::ReactiveProperty<std::string> DayProp;
    // Only a claimed day shows its amount.
    Rx::ReactiveProperty<std::string> MoneyProp;
    Rx::ReactiveProperty<Engine::Ref<Engine::Sprite>> IconProp;
    // Transparent until the first RefreshDays.
    Rx::ReactiveProperty<Engine::Color> BackColorProp{Engine::Color(0, 0, 0, 0)};
    Rx::ReactiveProperty<bool> MoneyActivationProp;
};

// Registered with the tick manager from OnShow until StopListening. The manager is handed this
// object itself, so it has to be removed before it is destroyed.
class WeekRewardsPresenter final : public PresenterBase, public Di::ITickable {
public:
    using ICompositionManager = Framework::SceneComposition::Interfaces::ICompositionManager;

    // A countdown goes from InCooldown through CheckServer to Ready or CantClaim. CantClaim stays,
    // without ticking, until another update runs CheckRewards.
    enum class DailyRewardsStatus { None, Ready, InCooldown, CheckServer, CantClaim };

    static constexpr const char* ClaimRewardKey = "MENU/DAILY_REWARDS_BUTTON";
    static constexpr const char* ClaimRewardLaterKey = "MENU/DAILY_REWARDS_LATER_BUTTON";

    WeekRewardsPresenter(IDailyRewardsDataContext& dailyRewardsCtx, AudioSystem::UiAudioManager& audioManager,
                         ICompositionManager& compositionManager, IResourcesDataContext& resources,
                         Di::TickManager& tickableManager, ILanguageManager& langManager,
                         IUiDoorManager& uiDoorManager);

    std::string ViewKey() const override { return "week_rewards_view"; }
    void Tick() override;

private:
    using CompositionState = Framework::SceneComposition::CompositionState;
    using CompositionTrigger = Framework::SceneComposition::CompositionTrigger;

    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    // Does the same as hiding, so that neither way of leaving keeps a tick or a subscription
    // alive.
    void OnClose() override { StopListening(); }

    void EnterBackdrop();
    void OnLayerStateEntered(CompositionState from, CompositionState to, CompositionTrigger trigger);
    void UpdateDaily();
    void OnDailyUpdated();
    void RefreshDays();
    void CheckRewards();
    void SetButtonState(const std::string& locKey, bool enabled);
    void EnableButton(bool enabled);
    void OnPickupClick();
    void OnDailyRewardClosed();
    void OnBackClick();
    void OnShowedLoader();
    void StopListening();

    IDailyRewardsDataContext& _dailyRewardsCtx;
    AudioSystem::UiAudioManager& _audioManager;
    ICompositionManager& _compositionManager;
    Di::TickManager& _tickableManager;
    ILanguageManager& _langManager;
    IUiDoorManager& _uiDoorManager;
    // Refers to data held by the resources context, which has to stay loaded as long as this
    // presenter lives.
    const DailyRewardsData& _dailyIconData;

    // One cell for each day of a week. A longer catalog is cut off at the seventh day.
    std::array<CellRewardContext, 7> _rewardDays;
    Rx::ReactiveProperty<bool> _pickupEnabled, _adIsAvailableProp;
    Rx::ReactiveProperty<Engine::Color> _pickupTextColor, _pickupButtonColor;
    Rx::ReactiveProperty<std::string> _claimButtonText;
    DailyRewardsStatus _rewardsStatus = DailyRewardsStatus::None;
    // Taken once in OnInit and possibly empty, so each use checks it first.
    Engine::Ref<Framework::SceneComposition::Interfaces::ICompositionController> _compositionController;
    // Holds the watch on the pick-up screen. Clearing it on hide means that a later closing no
    // longer starts an update here.
    Rx::CompositeDisposable _childDisposable;
    RoutePtr _moneyRoute;
};

}
