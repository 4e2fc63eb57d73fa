/*
 * Turns local game states into screens and scores the finished rounds. InitUi has to run before
 * Initialize, because the state handlers route into the scenes it creates. The door covers the
 * change from waiting to match, and the blur goes up before a round or match result is shown.
 * DisposeUi drops the state subscriptions before it ends the scenes.
 */
#include "game/gameplay/modes/controllers/game_controller_base.h"

#include "game/gameplay/modes/sessions/game_result_holder.h"
#include "game/ui/routes/presenters/dialog_contracts.h"
#include "game/ui/routes/presenters/ui_manager.h"

namespace GameCore::SessionModes::Game {

using ::Common::GameState;
using UserInterfaceFramework::RouteManagement::Routes::RouteState;

void GameControllerBase::InitUi(UserInterfaceFramework::Managers::IUiManager& uiManager) {
    const MatchScreens screens = Screens();
    _waitingScene = uiManager.CreateUiScene(WaitingSceneKey);
    _waitingScene->AddPresenterNode(WaitingRouteKey, screens.Waiting);
    _gameScene = uiManager.CreateUiScene(GameSceneKey);
    // The HUD's node goes straight to the mode, which declares its children before anything routes
    // to the HUD.
    ConstructGameHud(_gameScene->AddPresenterNode(GameHudRouteKey, screens.Hud));
    _gameResultScene = uiManager.CreateUiScene(GameResultSceneKey);
    _gameResultScene->AddPresenterNode(GameResultRouteKey, screens.Result);
}

void GameControllerBase::DisposeUi() {
    // Comes first so that ending the scenes cannot set off the handlers kept in _disposable. The
    // call is virtual, so a mode's own cleanup runs too.
    Dispose();
    for (const UiScenePtr& scene : {_waitingScene, _gameScene, _gameResultScene}) {
        // A scene is null if InitUi has not run.
        if (scene) scene->ForceEnd();
    }
}

void GameControllerBase::Initialize(GameStates& stateManager) {
    _state = &stateManager;
    GameStateController& local = LocalState();
    // The machine may have entered this state before the subscription below exists, so the waiting
    // screen is opened by hand.
    if (local.IsInState(GameState::Initialized)) ShowWaiting();
    Watch(local.WhenEntry(GameState::Initialized), this, &GameControllerBase::ShowWaiting);
    Watch(local.WhenEntry(GameState::InGame), this, &GameControllerBase::CloseWaiting);
    Watch(local.WhenEntry(GameState::RoundInitial), this, &GameControllerBase::OpenHud);
    Watch(local.WhenExit(GameState::RoundPreparing), this, &GameControllerBase::CloseRoundResult);
    Watch(local.WhenEntry(GameState::RoundFinalizing), this, &GameControllerBase::ShowRoundResult);
    Watch(local.WhenEntry(GameState::GameResult), this, &GameControllerBase::OnGameResult);
    OnInitialized();
}

bool GameControllerBase::NextRound(Interfaces::IGameResultHolder& resultHolder) {
    RoundTimer()->Dispose();
    // The hook runs before the index moves, so it still sees the finished round's index, 0 for the
    // first. It also runs before MaxRoundPoint is read, so the points it adds count.
    OnRoundResult(resultHolder);
    ++_roundIdx;
    return resultHolder.MaxRoundPoint() < _config.BestOfRounds();
}

void GameControllerBase::CallAfter(int seconds, Engine::Callback<> action) {
    // Needs a game timer, so the begin of the game must be known. At a time of 120, a delay of 3
    // falls due at 123.
    const auto timer = GameTimer();
    timer->Schedule(Utilities::TaskSchedulers::UpdateType::LateUpdate, timer->Time() + static_cast<float>(seconds),
                    std::move(action));
}

void GameControllerBase::ShowWaiting() { _waitingRoute = _waitingScene->RouteTo(WaitingRouteKey, true); }

// The door shuts over the waiting screen, and opens again on the match.
void GameControllerBase::CloseWaiting() {
    // Subscribed before the door is shown, because the door's callback is what sends the route
    // back.
    _disposable.Add(_waitingRoute->WhenStateExited(RouteState::Visible).Subscribe(this, [this](RouteState) {
        if (_uiDoorManager.IsShown()) _uiDoorManager.Hide();
    }));
    _uiDoorManager.Show({this, [this] { _waitingRoute->RouteBack(); }});
}

// It stays open between rounds.
void GameControllerBase::OpenHud(const GameTransition& transition) {
    // Entering the state by another trigger leaves the open HUD alone.
    if (transition.Trigger != ::Common::GameTrigger::ReadyToPlay) return;
    _gameHudRoute = _gameScene->RouteTo(GameHudRouteKey, true);
    ShowGameHud(*_gameHudRoute);
}

void GameControllerBase::ShowRoundResult() {
    // The result opens from the HUD's route once the blur is up, so OpenHud must have run before.
    _blurController.Show({this, [this] { _roundEndRoute = _gameHudRoute->RouteTo(RoundResultRouteKey, true); }});
}

void GameControllerBase::CloseRoundResult() {
    if (!_roundEndRoute || !_roundEndRoute->IsShow()) return;
    _disposableRound.Dispose();
    // Watched from the moment it starts to hide: until then it is outside that state too.
    _roundEndRoute->RouteBack();
    _disposableRound = _roundEndRoute->WhenStateExited(RouteState::VisibleHide).Subscribe(this, [this](RouteState) {
        _blurController.Hide();
    });
}

void GameControllerBase::OnGameResult() {
    // Without this, a round result that is just closing would still hide the blur that the match
    // result needs.
    _disposableRound.Dispose();
    if (_roundEndRoute && _roundEndRoute->IsShow()) _roundEndRoute->RouteBack(true);
    // The blur may still be up from the round result, and then there is nothing to wait for.
    if (_blurController.IsInState(RouteState::VisibleShow)) return ShowGameResult();
    _blurController.Show({this, &GameControllerBase::ShowGameResult});
}

void GameControllerBase::ShowGameResult() {
    _gameScene->RouteBackRoot(false);
    _gameResultScene->RouteTo(GameResultRouteKey, true);
}

}
