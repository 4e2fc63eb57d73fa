/*
 * Presents the current day's reward, claims it and leaves again. OnShow decides whether there is a
 * reward and fills in its day and icon; OnShowed then starts the animation or, without a reward,
 * leaves on the next frame. When the show animation ends the claim is sent. Success starts a short
 * timer that acts like a click on the pick-up, while failure goes straight to the hide animation,
 * after which the route goes back.
 */
#include "game/ui/shop/rewards/daily_rewards_presenter.h"

#include "game/backend/resource_data.h"
#include "game/data/rewards/daily_rewards_data_context.h"
#include "game/data/store/inventory_money_data_context.h"
#include "game/presentation/audio/background_audion_manager.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "game/settings/data/resources_data_context.h"
#include "platform/localisation/localisation.h"
#include "platform/rx/sources.h"

namespace GameLayer::UserInterface::Panels::Rewards {

using SoundType = AudioSystem::BackgroundAudionManager::SoundType;

namespace {

constexpr float CountUpDelay = 0.55f;
constexpr TweenSettingsData CountUpSettings(0.3f, Tweens::Ease::Linear);
// The pause between a successful claim and the automatic pick-up.
constexpr float SecondsAfterClaim = 1;

}

DailyRewardsPresenter::DailyRewardsPresenter(IDailyRewardsDataContext& dailyRewardsCtx,
                                             IInventoryMoneyDataContext& moneyCtx, IResourcesDataContext& resources,
                                             AudioSystem::UiAudioManager& audioManager,
                                             AudioSystem::BackgroundAudionManager& backgroundAudionManager,
                                             IBatteryMovementController& batteryMovementController)
    : _dailyRewardsCtx(dailyRewardsCtx),
      _moneyCtx(moneyCtx),
      _audioManager(audioManager),
      _backgroundAudionManager(backgroundAudionManager),
      _batteryMovementController(batteryMovementController),
      _dailyIconData(resources.GetData<DailyRewardsData>()) {}

void DailyRewardsPresenter::OnInit() {
    Context().Trigger("ShowKey", _showTrigger);
    Context().Trigger("HideKey", _hideTrigger);
    Context().Signal("ShowedKey", this, &DailyRewardsPresenter::OnShowedAnim);
    Context().Signal("HiddenKey", this, &DailyRewardsPresenter::OnHiddenAnim);
    Context().Trigger("MoneyStart", _moneyTrigger);
    Context().TextData("Day", _dayProperty);
    Context().Bind("PickUpInteraction", _pickUpInteractionProperty);
    Context().Bind("ItemIcon", _itemIconProperty);
    Context().Signal("PickUpClick", this, &DailyRewardsPresenter::OnPickUpClick);
}

void DailyRewardsPresenter::OnShow(Engine::Callback<> onShowed) {
    // Before the base step, from which a view without an animation is shown at once.
    const auto& catalog = _dailyRewardsCtx.DailyRewardsCatalog();
    const int index = _dailyRewardsCtx.GetCurrentDay();
    // The presenter can be shown more than once, so the amount from the last time must not pass
    // for a new one.
    _currentReward.reset();
    // The day indexes the catalogue, so it has to lie within it. An index out of range is treated
    // like a day without a reward: the amount stays empty and OnShowed leaves.
    if (_dailyRewardsCtx.HasDailyReward() && index >= 0 && index < std::ssize(catalog)) {
        _currentReward = Engine::ToInteger(catalog[index].Money);
        // The index counts from 0, the text and the icons from 1: index 2 shows day 3 with the
        // icon of day 3.
        _dayProperty.SetValue(Localisation::ToText(index + 1));
        _itemIconProperty.SetValue(_dailyIconData.GetInfo(index + 1));
        // Stopped only when there is a reward, because the music is started again by OnShowedAnim,
        // which follows the show animation.
        _backgroundAudionManager.Stop(SoundType::Menu, true);
    }
    PresenterBase::OnShow(std::move(onShowed));
}

void DailyRewardsPresenter::OnShowed() {
    if (!_currentReward) {
        // No show animation is started on this path, so no signal from the view would ever close
        // the screen.
        Engine::Start(this, LeaveEmptyHanded());
        return;
    }
    // Counts from 0 up to the amount that OnShow stored.
    _moneyTrigger.Execute(NumberChangeInfo(CountUpDelay, 0, {{0, *_currentReward, CountUpSettings}}));
    _showTrigger.Execute(false);
    _audioManager.Rewards();
}

// A route has no parent to go back to until the call that opened it has returned.
Engine::Routine DailyRewardsPresenter::LeaveEmptyHanded() {
    co_await Engine::NextFrame();
    // The route may have gone during the frame spent waiting.
    if (Route()) Route()->RouteBack();
}

void DailyRewardsPresenter::OnShowedAnim() {
    _backgroundAudionManager.Play(SoundType::Menu, true);
    _audioManager.Success();
    // The claim is sent once the animation has been seen. The sound before it and the flight after
    // it do not wait for the answer.
    _dailyRewardsCtx.SpendDaily({this, &DailyRewardsPresenter::OnSpendComplete},
                                {this, &DailyRewardsPresenter::OnSpendFailed});
    _batteryMovementController.Show();
}

void DailyRewardsPresenter::OnSpendComplete() {
    // The subscription is kept so that a click before the second is over can cancel the timer.
    _disposableTimer = Rx::Timer(SecondsAfterClaim).Subscribe(this, &DailyRewardsPresenter::OnTimerTick);
}

void DailyRewardsPresenter::OnPickUpClick() {
    // Comes first, so that after a click by the player the timer does not run the pick-up a second
    // time. When the timer itself led here, it has already fired.
    _disposableTimer.Dispose();
    _moneyCtx.BackendRefresh();
    // The end of this animation is signalled by HiddenKey, and OnHiddenAnim then goes back.
    _hideTrigger.Execute(false);
}

}
