/*
 * Runs a mode's lobby by comparing the session's user count with the configured limits and by
 * keeping two countdowns on the network clock. The factory links at the end pick a controller by
 * the configuration's class, and each of them makes the same SimpleLobbyController.
 */
#include "game/gameplay/modes/controllers/lobby_controller.h"

#include "game/gameplay/modes/controllers/mode_factories.h"
#include "game/network/session/session_controller.h"
#include "game/ui/routes/navigation/route.h"

namespace GameCore::SessionModes::Lobby {

void LobbyControllerBase::AddLobbyRoute(UserInterfaceFramework::RouteManagement::Scenes::IUiSceneController& scene,
                                        const std::string& routeKey) {
    // The node has to exist before the scene can route to its key.
    scene.AddPresenterNode(routeKey, Screen());
    scene.RouteTo(routeKey, true);
}

void LobbyControllerBase::OnReadyStatusChanged(bool readyStatus) {
    // Stored before the event is raised, so a subscriber that asks ReadyStatus gets the new value.
    _readyStatus = readyStatus;
    ReadyStatusChanged(readyStatus);
}

}

namespace GameLayer::Network {

using namespace GameCore::SessionModes::Lobby;

SimpleLobbyController::SimpleLobbyController(
    GameCore::Network::Sessions::Interfaces::ISessionController& sessionController, const LobbyConfig& config)
    : LobbyControllerBase(config), _sessionController(sessionController) {
    // Nobody can have subscribed during construction, so later users learn this from ReadyStatus
    // and not from the event.
    OnReadyStatusChanged(true);
}

bool SimpleLobbyController::TryResetTimer(TimerPtr& timer) {
    if (!timer || !timer->IsActive()) return false;
    // The field is cleared before Dispose runs, so code reached from there already finds no timer.
    std::exchange(timer, nullptr)->Dispose();
    return true;
}

void SimpleLobbyController::BeginSession(GameCore::Network::UserId userId,
                                         GameCore::SessionModes::LobbyStateController& stateMachine) {
    // Sessions of other users are ignored, otherwise the last one to begin would replace the local
    // state machine.
    if (userId == _sessionController.LocalPlayerId()) LobbyControllerBase::BeginSession(userId, stateMachine);
}

bool SimpleLobbyController::CheckMinRequirements() const {
    // The limit itself is enough: with a minimum of 2, one user fails and two pass.
    return _sessionController.UserCount() >= Config().MinPlayers();
}
bool SimpleLobbyController::CheckMaxRequirements() const {
    return _sessionController.UserCount() >= Config().MaxPlayers();
}

void SimpleLobbyController::ResetTimers() {
    TryResetTimer(_filingTimer);
    TryResetTimer(_preparingTimer);
}

void SimpleLobbyController::InitCollectTimer(double remoteEndTime) {
    TryResetTimer(_filingTimer);
    _filingTimer = _sessionController.NetworkTimeManager().CreateNetworkTimer(::Common::LobbyConst::LobbyLongTimerTag,
                                                                              remoteEndTime);
}

void SimpleLobbyController::InitPreparing(double remoteEndTime) {
    // Ends the long countdown as well, so the two do not run side by side. InitCollectTimer
    // replaces only its own.
    ResetTimers();
    _preparingTimer = _sessionController.NetworkTimeManager().CreateNetworkTimer(
        ::Common::LobbyConst::LobbyShortTimerTag, remoteEndTime);
}

template <class TConfig, int Order>
auto LobbyFactoryLink<TConfig, Order>::Create(Di::Container& container,
                                              const GameCore::SessionModes::Lobby::Interfaces::ILobbyConfig& param)
    -> std::shared_ptr<GameCore::SessionModes::Lobby::Interfaces::ILobbyController> {
    // Accepts TConfig and anything derived from it. Null means the configuration is of another
    // class.
    const LobbyConfig* config = dynamic_cast<const TConfig*>(&param);
    return config ? container.Instantiate<SimpleLobbyController>(*config) : nullptr;
}

// Must come last: every lobby configuration here derives from LobbyConfig, so this link would
// accept them all ahead of the specific ones. The instantiations are explicit because Create is
// defined in this source file, so a new link needs its own line.
template class LobbyFactoryLink<LobbyConfig, LastInChain>;
template class LobbyFactoryLink<GameModes::Configs::DeathMatch::DeathMatchLobbyConfig, FirstInChain>;
template class LobbyFactoryLink<GameModes::Configs::TeamDeathMatch::TeamDeathMatchLobbyConfig, FirstInChain>;
template class LobbyFactoryLink<GameModes::Configs::CapturePoint::CapturePointLobbyConfig, FirstInChain>;

}
