/*
 * Plays back the rewards of the last match and then tries to have them doubled. The first showing
 * stores the session's valid game, ExecuteSimple turns it into a queue of tween groups, and
 * RunHead and OnCompleteTween pass from one group to the next until the queue is empty.
 * OnAnimationOver then opens the exits and may request the doubling, whose answer comes back
 * through the session's events. An approval queues more animation, and its end goes through
 * OnAnimationOver again. The two stored games record how far this has got, so a later showing can
 * rebuild the end state.
 */
#include "game/ui/shop/rewards/menu_game_result_presenter.h"

#include "game/core/logging/debug_log.h"
#include "game/data/account/user_data_context.h"
#include "game/data/store/inventory_money_data_context.h"
#include "game/gameplay/modes/assessment/game_assessment_manager.h"
#include "game/network/session/session_data_context.h"
#include "game/presentation/audio/background_audion_manager.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "game/settings/local/language_manager.h"

namespace GameLayer::UserInterface::Panels::Rewards {

using GameCore::Logging::DebugLog;
using GameCore::Logging::LogCtg;

namespace {

const Engine::Color DoubleActiveColor(1, 0.45f, 0, 1);
const Engine::Color DoubleDisabledColor(0.4f, 0.4f, 0.4f, 1);
// The length of the result's fanfare.
constexpr float MenuMusicDelay = 2.6f;

}

void MenuGameResultPresenter::OnInit() {
    Context().Trigger("ExecuteTweenRewards", _executeRewardsCommand);
    Context().Signal("CompleteTweenRewards", this, &MenuGameResultPresenter::OnCompleteTween);
    BindAnimations();
    Context().Bind("DoubleRewardActivation", _doubleRewActivationProp);
    Context().TextData("DoubleRewardText", _doubleRewardTextProp);
    Context().Bind("DoubleRewardInteractable", _doubleRewardButtonInteractable);
    Context().Bind("DoubleRewardColor", _doubleButtonColor);
    Context().Bind("GameStatsActivation", _gameStatsActivationProp);
    Context().Bind("BackActivation", _backActivationProp);
    Context().Bind("SkipActivation", _skipActivationProp);
    Context().Signal("Back", this, &MenuGameResultPresenter::OnBackClick);
    Context().Signal("Skip", this, &MenuGameResultPresenter::OnSkipClick);
    Context().Signal("GameStatsClick", this, &MenuGameResultPresenter::OnGameStatsClick);
}

void MenuGameResultPresenter::BindAnimations() {
    Context().Trigger("LvlSliderValue", _lvlSliderValueCommand);
    Context().Trigger("LvlSliderText", _lvlSliderTextCommand);
    Context().Trigger("CurrentLvlNum", _currentLvlNumCommand);
    Context().Trigger("NextLvlNum", _nextLvlNumCommand);
    Context().Trigger("FullScoreNum", _fullScoreNumCommand);
    Context().Trigger("SplitScoreAlpha", _splitScoreAlphaCommand);
    for (ExpLine& line : _expLines) {
        // Gives names such as BaseExpPos, BaseExpAlpha and BaseExpNum, which the view has to use
        // as well.
        Context().Trigger(line.BindPrefix + "Pos", line.Pos);
        Context().Trigger(line.BindPrefix + "Alpha", line.Alpha);
        Context().Trigger(line.BindPrefix + "Num", line.Num);
    }
    Context().Trigger("MoneyAlpha", _moneyAlphaCommand);
    Context().Trigger("MoneyScale", _moneyScaleCommand);
    Context().Trigger("MoneyNum", _moneyNumCommand);
    Context().Trigger("XTwoAlpha", _xTwoAlphaCommand);
    Context().Trigger("XTwoScale", _xTwoScaleCommand);
    Context().Trigger("LvlUpAlpha", _lvlUpAlphaCommand);
    Context().Trigger("LvlUpNum", _lvlUpNumCommand);
    Context().Trigger("LvlUpMoneyNum", _lvlUpMoneyNumCommand);
    Context().Trigger("LvlUpScale", _lvlUpScaleCommand);
    Context().Trigger("X2ButtonAlpha", _xTwoButtonAlphaCommand);
    Context().Trigger("X2ButtonScale", _xTwoButtonScaleCommand);
}

void MenuGameResultPresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(std::move(onShowed));
    _resultEvents.Add(_session.GameResultApproved.Add(this, &MenuGameResultPresenter::OnGameResultApproved));
    _resultEvents.Add(_session.GameResultRejected.Add(this, &MenuGameResultPresenter::OnGameResultRejected));
    _resultEvents.Add(_session.GameResultFailed.Add(this, &MenuGameResultPresenter::OnGameResultFailed));

    // Read before BeginFirstShowing can fill the game in; the other way round, the first showing
    // would already jump to the end.
    _isForceFlow = _simpleLastGameData.has_value();
    if (!_isForceFlow) BeginFirstShowing();
    // These are starting values and have to be set before RunHead: a forced flow reaches
    // OnAnimationOver inside that call, and its final values must not be overwritten.
    _doubleRewActivationProp.SetValue(false);
    _gameStatsActivationProp.SetValue(false);
    // Without a game no animation runs and nothing would open the exits later, so Back is there
    // from the start.
    _backActivationProp.SetValue(!_simpleLastGameData);
    _skipActivationProp.SetValue(_simpleLastGameData && !_doubleLastGameData);
    if (!_simpleLastGameData) return;

    ExecuteSimple();
    if (_doubleLastGameData) ExecuteDouble();
    RunHead(_isForceFlow);
}

void MenuGameResultPresenter::BeginFirstShowing() {
    constexpr auto menuMusic = AudioSystem::BackgroundAudionManager::SoundType::Menu;
    _audio.GameResult();
    // Menu music that is already playing would cover the fanfare, so it is stopped and started
    // again with the delay.
    if (_music.PlayerIsPlaying(menuMusic)) _music.Stop(menuMusic, true);
    _music.Play(menuMusic, true, MenuMusicDelay);
    if (LastGameData game; _session.TryGetValidGame(game)) _simpleLastGameData = std::move(game);
}

void MenuGameResultPresenter::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(std::move(onHidden));
    _resultEvents.Clear();
}

void MenuGameResultPresenter::OnClose() {
    _assessment.AssessmentRequest();
    _resultEvents.Clear();
}

void MenuGameResultPresenter::RunHead(bool isForce) {
    if (_tweenGroups.empty()) return;
    // A forced group is taken off the queue before its run returns.
    const std::shared_ptr<TweenGroupRunner> head = _tweenGroups.front();
    head->Run(isForce);
}

// Takes off the finished head and starts the next group. In a forced flow each run ends in here
// again, so the whole queue drains within the first RunHead call.
void MenuGameResultPresenter::OnCompleteTween() {
    // A completion that comes when nothing is queued is ignored, as pop_front on an empty deque is
    // undefined.
    if (_tweenGroups.empty()) return;
    _tweenGroups.pop_front();
    if (_tweenGroups.empty())
        OnAnimationOver();
    else
        RunHead(_isForceFlow);
}

void MenuGameResultPresenter::OnAnimationOver() {
    _doubleRewActivationProp.SetValue(true);
    ShowExits();
    // Without experience progress no doubling is requested, and the button stays grey.
    if (!_hasExpProgress) return SetDoubleButtonState(DoubleRewardNotAvailableKey, false, false);
    if (_doubleLastGameData) return SetDoubleButtonState(DoubleRewardClaimedKey, false, false);
    // Coloured but not clickable while the answer is awaited. The state is set before the request,
    // so that an answer arriving at once is not overwritten.
    SetDoubleButtonState(DoubleRewardWaitingAdKey, false, true);
    _session.DoubleRewardsRequest();
}

void MenuGameResultPresenter::OnGameResultApproved() {
    ShowExits();
    LastGameData game;
    // An approval counts only if the session's game is really marked as doubled and there is a
    // plain result to build on. Otherwise the loader is still hidden, or it would stay over the
    // screen.
    if (!_session.TryGetValidGame(game) || !game.Rewards.Doubled || !_simpleLastGameData) {
        _loader.Hide();
        return DebugLog::Warning("Last game data is not updated");
    }
    // Reported for the first approval only; a repeated one finds the doubled game already stored.
    if (!_doubleLastGameData) _analytics.WindowInteract("game_reward", "double_reward_earned");
    _doubleLastGameData = std::move(game);
    ExecuteDouble();
    // The doubled animation waits until the loader is gone, so that its start is not hidden.
    _loader.Hide({this, &MenuGameResultPresenter::OnShowDouble});
}

void MenuGameResultPresenter::OnGameResultRejected() {
    ShowExits();
    SetDoubleButtonState(DoubleRewardNotAvailableKey, false, false);
    _loader.Hide();
}

void MenuGameResultPresenter::OnGameStatsClick() {
    // The stored games stay in place, so when this screen is shown again it takes the forced path.
    if (!Route()->RouteHide()) return;
    _audio.SimpleClick();
    Route()->RouteTo("last_game_view", true);
}

void MenuGameResultPresenter::OnBackClick() {
    // A click that arrives while the route is not shown must not refresh or go back a second time.
    if (!Route()->IsShow()) return;
    _money.BackendRefresh();
    _user.RefreshPlayerLevel();
    _user.RefreshPlayer();
    _audio.SimpleClick();
    Route()->RouteBack();
}

void MenuGameResultPresenter::ShowExits() {
    _skipActivationProp.SetValue(false);
    _gameStatsActivationProp.SetValue(true);
    _backActivationProp.SetValue(true);
}

// The two flags are separate because the waiting button is coloured yet takes no clicks. A key
// that can't be localized is logged, and the button's state is still updated.
void MenuGameResultPresenter::SetDoubleButtonState(const std::string& locKey, bool interactableState, bool isColored) {
    std::string text;
    if (!_language.TryLocalize(locKey, text)) DebugLog::Warning(LogCtg::Ui, "Can`t localize text by key: " + locKey);
    _doubleRewardTextProp.SetValue(text);
    _doubleRewardButtonInteractable.SetValue(interactableState);
    _doubleButtonColor.SetValue(isColored ? DoubleActiveColor : DoubleDisabledColor);
}

}
