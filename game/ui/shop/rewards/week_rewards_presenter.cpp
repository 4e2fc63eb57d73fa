/*
 * Shows the week's reward days and keeps the claim button in step with the daily rewards context.
 * OnDailyUpdated is the centre: it redraws the days and lets CheckRewards choose the status, and
 * it runs on showing, after each successful update and when the countdown ends. Tick works only in
 * the InCooldown status, where it writes the remaining time. The door is hidden once the backdrop
 * is in place and shown again before going back. Whatever OnShow starts listening to is undone by
 * StopListening.
 */
#include "game/ui/shop/rewards/week_rewards_presenter.h"

#include "game/backend/resource_data.h"
#include "game/core/logging/debug_log.h"
#include "game/data/rewards/daily_rewards_data_context.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "game/settings/data/resources_data_context.h"
#include "game/settings/local/language_manager.h"
#include "platform/localisation/localisation.h"

namespace GameLayer::UserInterface::Panels::Rewards {

namespace {

const Engine::Color PickupEnabledTextColor(1, 0.74f, 0.27f, 1);
const Engine::Color PickupDisabledTextColor(0.32f, 0.7f, 0.84f, 1);
const Engine::Color PickupEnabledColor(0.14f, 0.6f, 0.81f, 1);
const Engine::Color PickupDisabledColor(0.4f, 0.4f, 0.4f, 1);
const Engine::Color ClaimedDayColor(0.18f, 0.7f, 0.89f, 1);
const Engine::Color CurrentDayColor(0.89f, 0.37f, 0.18f, 1);
const Engine::Color LaterDayColor(0.4f, 0.4f, 0.4f, 1);

// Days are folded into the hours, so 1 day, 2 hours, 3 minutes and 4 seconds give 26:03:04. Parts
// of a second are dropped, so the last second reads 00:00:00.
std::string CountdownText(Engine::TimeSpan left) {
    return Localisation::Format("{0:D2}:{1:D2}:{2:D2}", left.Days() * 24 + left.Hours(), left.Minutes(),
                                left.Seconds());
}

}

WeekRewardsPresenter::WeekRewardsPresenter(IDailyRewardsDataContext& dailyRewardsCtx,
                                           AudioSystem::UiAudioManager& audioManager,
                                           ICompositionManager& compositionManager, IResourcesDataContext& resources,
                                           Di::TickManager& tickableManager, ILanguageManager& langManager,
                                           IUiDoorManager& uiDoorManager)
    : _dailyRewardsCtx(dailyRewardsCtx),
      _audioManager(audioManager),
      _compositionManager(compositionManager),
      _tickableManager(tickableManager),
      _langManager(langManager),
      _uiDoorManager(uiDoorManager),
      _dailyIconData(resources.GetData<DailyRewardsData>()) {}

void WeekRewardsPresenter::OnInit() {
    _compositionController = _compositionManager.Current();
    // Names count from 1 while the array counts from 0: the first cell is bound as RewardDay_1,
    // the last as RewardDay_7.
    for (int day = 1; CellRewardContext & cell : _rewardDays) {
        const std::string number = Engine::ToText(day++);
        Context().TextData("RewardDay_" + number, cell.DayProp);
        Context().TextData("RewardMoney_" + number, cell.MoneyProp);
        Context().Bind("RewardIcon_" + number, cell.IconProp, RelationType::TwoWay);
        Context().Bind("RewardBackColor_" + number, cell.BackColorProp, RelationType::TwoWay);
        Context().Bind("MoneyActivation_" + number, cell.MoneyActivationProp, RelationType::TwoWay);
    }
    Context().TextData("ClaimButtonText", _claimButtonText);
    Context().Bind("PickupEnabled", _pickupEnabled, RelationType::TwoWay);
    Context().Bind("PickupTextColor", _pickupTextColor, RelationType::TwoWay);
    Context().Bind("PickupButtonColor", _pickupButtonColor, RelationType::TwoWay);
    Context().Bind("AdAvailable", _adIsAvailableProp, RelationType::TwoWay);
    Context().Signal("Pickup", this, &WeekRewardsPresenter::OnPickupClick);
    Context().Signal("Back", this, &WeekRewardsPresenter::OnBackClick);
}

void WeekRewardsPresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(std::move(onShowed));
    // Opened once and remembered, so showing this screen again doesn't open a second money view.
    if (!_moneyRoute) _moneyRoute = Route()->RouteTo("simple_money_view", true);
    // Draws what the context already holds, so the screen is filled before the update asked for
    // next has come back.
    OnDailyUpdated();
    UpdateDaily();
    EnterBackdrop();
    _tickableManager.Add(this);
}

void WeekRewardsPresenter::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(std::move(onHidden));
    StopListening();
}

void WeekRewardsPresenter::StopListening() {
    // Back to None, so a later showing doesn't find an old CheckServer and take it for a cooldown
    // that has just ended.
    _rewardsStatus = DailyRewardsStatus::None;
    _childDisposable.Clear();
    _tickableManager.Remove(this);
    if (_compositionController) _compositionController->LayerStateEntered.RemoveAll(this);
}

void WeekRewardsPresenter::EnterBackdrop() {
    // A backdrop that has nowhere to move reports no arrival.
    if (!_compositionController || _compositionController->IsInComposition(CompositionState::Common)) {
        return _uiDoorManager.Hide();
    }
    // Subscribed before the trigger is set, so that an immediate arrival is not missed and the
    // door does not stay shown.
    _compositionController->LayerStateEntered.Add(this, &WeekRewardsPresenter::OnLayerStateEntered);
    _compositionController->SetTrigger(CompositionTrigger::ToCommon);
}

void WeekRewardsPresenter::OnLayerStateEntered(CompositionState, CompositionState, CompositionTrigger trigger) {
    // The event also reports other transitions, and those must not open the door.
    if (trigger == CompositionTrigger::ToCommon) _uiDoorManager.Hide();
}

void WeekRewardsPresenter::UpdateDaily() {
    _dailyRewardsCtx.UpdateDaily({this, &WeekRewardsPresenter::OnDailyUpdated}, {});
}

void WeekRewardsPresenter::OnDailyUpdated() {
    RefreshDays();
    CheckRewards();
}

void WeekRewardsPresenter::RefreshDays() {
    const auto& catalog = _dailyRewardsCtx.DailyRewardsCatalog();
    const int count = static_cast<int>(catalog.size());
    int current = _dailyRewardsCtx.GetCurrentDay();
    // With a reward waiting, the current day is the one to claim. Without one it has been claimed
    // already, so the mark moves on: index 2 of 7 becomes 3, which shows days 1 to 3 as claimed
    // and day 4 as current. After the last day it returns to 0 and no day is shown as claimed.
    if (!_dailyRewardsCtx.HasDailyReward()) current = current < count - 1 ? current + 1 : 0;

    // Stops at the shorter of catalog and cells. Cells beyond a short catalog keep their values,
    // and days beyond the last cell are not shown.
    for (int i = 0; i < count && i < std::ssize(_rewardDays); ++i) {
        CellRewardContext& cell = _rewardDays[i];
        const bool isClaimed = i < current;
        cell.DayProp.SetValue(Localisation::ToText(i + 1));
        cell.IconProp.SetValue(_dailyIconData.GetInfo(i + 1));
        cell.BackColorProp.SetValue(isClaimed ? ClaimedDayColor : i == current ? CurrentDayColor : LaterDayColor);
        // Struck through, as the amount has already been collected.
        cell.MoneyProp.SetValue(isClaimed ? Localisation::Format("<s>{0}</s>", catalog[i].Money) : "");
        cell.MoneyActivationProp.SetValue(isClaimed);
    }
}

// A waiting reward wins over any earlier status. Without one, CheckServer means the countdown has
// just run out, so the button gets its later text; every other status leads to a cooldown.
void WeekRewardsPresenter::CheckRewards() {
    if (_dailyRewardsCtx.HasDailyReward()) {
        _rewardsStatus = DailyRewardsStatus::Ready;
        SetButtonState(ClaimRewardKey, true);
    } else if (_rewardsStatus == DailyRewardsStatus::CheckServer) {
        _rewardsStatus = DailyRewardsStatus::CantClaim;
        SetButtonState(ClaimRewardLaterKey, false);
    } else {
        _rewardsStatus = DailyRewardsStatus::InCooldown;
        // Only the button is switched off here, because the next Tick writes the countdown as its
        // text.
        EnableButton(false);
    }
}

void WeekRewardsPresenter::SetButtonState(const std::string& locKey, bool enabled) {
    using namespace GameCore::Logging;
    std::string text;
    // A missing translation is logged, and the button still changes its state.
    if (!_langManager.TryLocalize(locKey, text)) DebugLog::Warning(LogCtg::Ui, "Can`t localize key " + locKey);
    _claimButtonText.SetValue(text);
    EnableButton(enabled);
    _adIsAvailableProp.SetValue(enabled);
}

void WeekRewardsPresenter::EnableButton(bool enabled) {
    _pickupEnabled.SetValue(enabled);
    _pickupTextColor.SetValue(enabled ? PickupEnabledTextColor : PickupDisabledTextColor);
    _pickupButtonColor.SetValue(enabled ? PickupEnabledColor : PickupDisabledColor);
}

void WeekRewardsPresenter::Tick() {
    if (_rewardsStatus != DailyRewardsStatus::InCooldown) return;
    // Both times are taken from the context, so the countdown doesn't mix two clocks.
    const std::int64_t left =
        _dailyRewardsCtx.GetNextDailyTime().milliseconds - _dailyRewardsCtx.GetDailyTime().milliseconds;
    // A reward waits only once the cooldown is past: stopping at exactly 0 would leave the button on its later text.
    if (left >= 0) return _claimButtonText.SetValue(CountdownText({left}));
    // Set before the call, because CheckRewards tells an ended countdown from a running one by
    // this status. It leaves CheckServer for Ready or CantClaim, so Tick doesn't repeat the check
    // on every frame.
    _rewardsStatus = DailyRewardsStatus::CheckServer;
    OnDailyUpdated();
}

void WeekRewardsPresenter::OnPickupClick() {
    // Switched off first, so a second click can't open the pick-up screen twice. The update after
    // that screen closes sets the button again.
    EnableButton(false);
    const RoutePtr pickUp = Route()->RouteTo("daily_rewards_view", true);
    // First makes this a single notice: the pick-up screen leaving Visible once is enough to ask
    // for the new state.
    _childDisposable.Add(pickUp->WhenStateExited(RouteState::Visible)
                             .First()
                             .Subscribe(this, &WeekRewardsPresenter::OnDailyRewardClosed));
}

void WeekRewardsPresenter::OnDailyRewardClosed() { UpdateDaily(); }

void WeekRewardsPresenter::OnBackClick() {
    _audioManager.SimpleClick();
    // Going back waits until the door is shown, which hides the change of screens.
    _uiDoorManager.Show({this, &WeekRewardsPresenter::OnShowedLoader});
}

void WeekRewardsPresenter::OnShowedLoader() {
    // The route may be gone by the time the door reports back.
    if (Route()) Route()->RouteBack();
}

}
