/*
 * Settles the local player's result as soon as the screen shows, then lets the view's animations
 * set the pace for leaving. ApplyGameResult gathers the statistics, picks the result and an
 * optional distinction, fills the bound properties and writes the match's record. From there
 * control returns through the view's completion signals: the title's end starts the distinction's
 * animation or skips it, and GameEndProcess then leaves at once or waits for the local state to
 * reach GameIsEnd.
 */
#include "game/ui/hud/results/game_over_result_presenters.h"

#include "game/data/session_equipment/i_session_equipment_context.h"
#include "game/gameplay/modes/configs/game_mode_info.h"
#include "game/network/room/network_lobby.h"
#include "game/network/session/session_data_context.h"
#include "game/network/session/slot_manager.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "game/ui/menu/tweens/tween_binders.h"
#include "platform/assets/registry.h"

namespace GameLayer::UserInterface::Panels::GameHud::GameOver {

namespace Anim {

// Adds nothing to its base; it gives the binder below and the type registration a concrete type of
// their own.
class GameOverAnimationControl final : public TweenAnimation::Control::SimpleViewAnimationControlBase {};
REGISTER_TYPE(GameOverAnimationControl)

class GameOverAnimationBinder final
    : public TweenAnimation::Binder::SimpleViewAnimationBinderBase<GameOverAnimationControl> {};
REGISTER_TYPE(GameOverAnimationBinder)

}

GameOverResultPresenterBase::GameOverResultPresenterBase(ISessionController& sessionController,
                                                         ISessionEquipmentProvider& sessionEquipmentProvider,
                                                         IGameSessionDataContext& gameSessionCtx,
                                                         INetworkLobby& networkLobby, IGameManager& gameManager,
                                                         IGameStatistics& gameStatistics, UiAudioManager& audioManager,
                                                         ILanguageManager& languageManager)
    : _sessionController(sessionController),
      _sessionEquipmentProvider(sessionEquipmentProvider),
      _gameSessionCtx(gameSessionCtx),
      _networkLobby(networkLobby),
      _gameManager(gameManager),
      _gameStatistics(gameStatistics),
      _audioManager(audioManager),
      _languageManager(languageManager) {}

void GameOverResultPresenterBase::OnInit() {
    BindContext& context = Context();
    // Triggers are fired from here and signals come back to here. Each stage pairs the two, so the
    // screen moves on only when the view reports the end of the animation it was told to play.
    context.Trigger("ShowResultKey", _showResultTrigger);
    context.Signal("ShowResultCKey", this, &GameOverResultPresenterBase::OnShowResultAnimComplete);
    context.Trigger("ShowScaleResultSubKey", _scaleResultSubAnim);
    context.Trigger("ShowAlphaResultSubKey", _alphaResultSubAnim);
    // Of the two distinction animations only the scaling one reports its end, so it has to be the
    // longer one.
    context.Signal("ShowScaleResultSubCKey", this, &GameOverResultPresenterBase::GameEndProcess);
    context.TextData("ResultTitle", _resultTitleProp);
    context.TextData("ResultSubTitle", _resultSubTitleProp);
    context.TextData("ResultPlace", _resultPlaceProp);
    context.TextData("ResultMode", _resultModeProp);
    context.Bind("ResultSubTitleActivation", _resultSubTitleActivationProp);
    context.Bind("FirstColor", _firstColorProp);
    context.Bind("SecondColor", _secondColorProp);
    context.Bind("SubColor", _subColorProp);
}

void GameOverResultPresenterBase::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(onShowed);
    // Hidden at every show; OnShowResultAnimComplete turns it on, and only when there is a
    // distinction.
    _resultSubTitleActivationProp.SetValue(false);
    // The properties are filled and the record is written before the session equipment is cleared
    // and before the title animation starts.
    ApplyGameResult();
    _sessionEquipmentProvider.ClearSessionEquipment();
    _showResultTrigger.Execute(false);
    _audioManager.GameOverWin();
}

void GameOverResultPresenterBase::ApplyGameResult() {
    using enum GameResultState;
    const UserId localId = _sessionController.LocalPlayerId();
    // Goes first because GetPersonalResultState looks the local player up in the table filled
    // here.
    FillUsersStatistics(localId);
    UserStatisticsData local = CreateUserData(localId);
    const GameResultState team = GetTeamResultState(localId);
    // A team verdict overrides the personal one, which is worked out only when the team has none.
    _resultState = team != None ? team : GetPersonalResultState(localId, local.Place);
    // One distinction at most: a player who is both MVP and good assist is shown as MVP.
    _resultSubState = local.IsMvp ? Mvp : local.IsGoodAssist ? GoodAssist : None;
    FillResult(local.Place);
    // Stays last, since local is moved away here and its place is still needed by FillResult.
    _gameSessionCtx.WriteLastGameStatistics(CreateGameStatisticsData(std::move(local), GameStatisticKey::Kills));
}

// Reads _resultState and _resultSubState, so both must be set before the call.
void GameOverResultPresenterBase::FillResult(int localPlace) {
    _resultPlaceProp.SetValue(std::to_string(localPlace));
    _resultModeProp.SetValue(MatchTexts::ModeName(_languageManager, _sessionController));
    const auto& result = GetGameOverInfo(_resultState);
    _resultTitleProp.SetValue(MatchTexts::Localized(_languageManager, result.LocalizationKey()));
    _firstColorProp.SetValue(result.FirstColor());
    _secondColorProp.SetValue(result.SecondColor());
    // None is not looked up, as a key without an entry throws. The old subtitle and colour stay
    // untouched, which does not show because the subtitle is inactive.
    if (_resultSubState == GameResultState::None) return;
    const auto& distinction = GetGameOverInfo(_resultSubState);
    _resultSubTitleProp.SetValue(MatchTexts::Localized(_languageManager, distinction.LocalizationKey()));
    _subColorProp.SetValue(distinction.FirstColor());
}

const GameCore::SessionModes::Game::GameOverInfo& GameOverResultPresenterBase::GetGameOverInfo(
    GameResultState resultState) const {
    // Every result or distinction that can come up needs an entry in the mode's game over config;
    // otherwise showing the screen ends in this exception.
    if (const auto* info = _sessionController.GameModeInfo().GameOverConfig().Find(resultState)) return *info;
    throw Engine::KeyNotFoundError(Engine::Format("GameOver Key {0} not found", resultState));
}

// With teams 0 and 2 tied at the top, a user of team 2 gets 2 and a user of team 1 gets 0.
int GameOverResultPresenterBase::LeadersIncluding(UserId user, GameStatisticKey key) const {
    const int team = _sessionController.SlotManager().GetSlot(user).TeamIdx();
    std::vector<int> leaders;
    const int count = _gameStatistics.GetTeamsWithHighestScore(key, leaders);
    return std::ranges::count(leaders, team) > 0 ? count : 0;
}

GameResultState GameOverResultPresenterBase::GetPersonalResultState(UserId localId, int localPlace) const {
    const UserStatisticsField& local = _playersStatistics.At(localId);
    // Checked before the ranking: without a kill or an assist even the first place is a bad game.
    if (local.Kills <= 0 && local.Assists <= 0) return GameResultState::BadGame;
    const int band = GetRatingBand(localPlace, static_cast<int>(_playersStatistics.size()));
    // Being in a team that holds or shares the highest score is enough for a good game, whatever
    // the player's own place.
    if (LeadersIncluding(localId, GameStatisticKey::Score) > 0 || band == 1) return GameResultState::GoodGame;
    return band == 2 ? GameResultState::NotBadGame : GameResultState::BadGame;
}

// Compares kills, not score. It never returns None, so team modes do not fall back on the personal
// result.
GameResultState TeamGameOverResultPresenter::GetTeamResultState(UserId localId) const {
    const int leaders = LeadersIncluding(localId, GameStatisticKey::Kills);
    if (leaders == 0) return GameResultState::Lose;
    return leaders > 1 ? GameResultState::Draw : GameResultState::Win;
}

void GameOverResultPresenterBase::OnShowResultAnimComplete() {
    using Engine::Vector3;
    using Tweens::Ease;
    // Without a distinction no second animation runs and no second signal would arrive, so the
    // screen goes straight on.
    if (_resultSubState == GameResultState::None) return GameEndProcess();
    _resultSubTitleActivationProp.SetValue(true);
    // Stamped down, then held for a second.
    _scaleResultSubAnim.Execute(
        {0, 0, {{Vector3(2), Vector3(1), {0.3f, Ease::InCubic}}, {Vector3(1), Vector3(1), {1, Ease::Linear}}}});
    // The fade takes 0.15 against 1.3 seconds of scaling, so the text is fully visible well before
    // the signal that ends the screen.
    _alphaResultSubAnim.Execute({0.1f, 0, {{0, 1, {0.15f, Ease::InCubic}}}});
    _audioManager.GameOverSub();
}

void GameOverResultPresenterBase::GameEndProcess() {
    auto& localState = _gameManager.StateManager().LocalState();
    // Covers a match that ended while the animations were still playing; otherwise the
    // subscription below waits for that entry.
    if (localState.IsInState(GameState::GameIsEnd)) return OnLeaveGame();
    _gameEndDispose =
        localState.WhenEntry(GameState::GameIsEnd).Subscribe(this, &GameOverResultPresenterBase::OnLeaveGame);
}

void GameOverResultPresenterBase::OnLeaveGame() {
    _gameManager.EndGame();
    _networkLobby.LeaveRoom();
}

}
