// A mode's side of the lobby: its requirements, the two countdowns and the screen. The lobby manager drives it.
#pragma once

#include "game/gameplay/modes/configs/lobby_config.h"
#include "game/gameplay/modes/sessions/user_states.h"
#include "game/network/core/network_time.h"

namespace GameCore::UserInterfaceFramework::RouteManagement::Scenes {
class IUiSceneController;
}

namespace GameCore::SessionModes::Lobby::Interfaces {

class ILobbyController {
public:
    virtual ~ILobbyController() = default;

    Engine::Event<bool> ReadyStatusChanged;

    virtual bool ReadyStatus() const = 0;
    virtual const ILobbyConfig& Config() const = 0;
    // The local user's machine; null before its session has begun.
    virtual LobbyStateController* LocalState() const = 0;
    // The long and the short countdown, null while not running. Each reads 0 at its end.
    virtual Network::NetworkTime::TimerPtr FilingTimer() const = 0;
    virtual Network::NetworkTime::TimerPtr PreparingTimer() const = 0;

    virtual void BeginSession(Network::UserId userId, LobbyStateController& stateMachine) = 0;
    virtual void AddLobbyRoute(UserInterfaceFramework::RouteManagement::Scenes::IUiSceneController& scene,
                               const std::string& routeKey) = 0;
    virtual bool CheckMaxRequirements() const = 0;
    virtual bool CheckMinRequirements() const = 0;
    virtual void ResetTimers() = 0;
    virtual void InitCollectTimer(double remoteEndTime) = 0;
    virtual void InitPreparing(double remoteEndTime) = 0;
};

}
