// The lobby controller of every mode: the player is ready from the start, and the requirements count the users.
#pragma once

#include "game/gameplay/modes/controllers/i_lobby_controller.h"

namespace GameCore::Network::Sessions::Interfaces {
class ISessionController;
}
namespace GameCore::UserInterfaceFramework::Presenter {
struct PresenterType;
}

namespace GameCore::SessionModes::Lobby {

// Holds what does not depend on how players are counted: the configuration, the ready flag and the
// local state machine. The requirements, countdowns and screen are left to the derived class.
class LobbyControllerBase : public Interfaces::ILobbyController, public Di::IDisposable {
public:
    bool ReadyStatus() const final { return _readyStatus; }
    const Interfaces::ILobbyConfig& Config() const final { return _config; }
    // Null until BeginSession has stored a machine, so callers have to check it. The machine is
    // not owned.
    LobbyStateController* LocalState() const final { return _localState; }

    // Stores whichever machine it is given and ignores the user, so an override has to filter by
    // user first.
    void BeginSession(Network::UserId, LobbyStateController& stateMachine) override { _localState = &stateMachine; }
    void AddLobbyRoute(UserInterfaceFramework::RouteManagement::Scenes::IUiSceneController& scene,
                       const std::string& routeKey) final;
    void Dispose() override {}

protected:
    explicit LobbyControllerBase(const Interfaces::ILobbyConfig& config) : _config(config) {}

    virtual UserInterfaceFramework::Presenter::PresenterType Screen() const = 0;
    // The one way for a derived class to change the flag, which keeps the flag and the event in
    // step. It raises the event even if the value is the same.
    void OnReadyStatusChanged(bool readyStatus);

private:
    // A reference only, so the configuration must outlive the controller.
    const Interfaces::ILobbyConfig& _config;
    bool _readyStatus = false;
    LobbyStateController* _localState = nullptr;
};

}

namespace GameLayer::Network {

// Reads the user count anew at each check and keeps no copy, so the answers follow players who
// join or leave.
class SimpleLobbyController final : public GameCore::SessionModes::Lobby::LobbyControllerBase {
public:
    using TimerPtr = GameCore::Network::NetworkTime::TimerPtr;

    SimpleLobbyController(GameCore::Network::Sessions::Interfaces::ISessionController& sessionController,
                          const GameCore::SessionModes::Lobby::LobbyConfig& config);

    // Disposes and forgets a timer that is still running.
    static bool TryResetTimer(TimerPtr& timer);

    TimerPtr FilingTimer() const override { return _filingTimer; }
    TimerPtr PreparingTimer() const override { return _preparingTimer; }
    void BeginSession(GameCore::Network::UserId userId,
                      GameCore::SessionModes::LobbyStateController& stateMachine) override;
    bool CheckMinRequirements() const override;
    bool CheckMaxRequirements() const override;
    // Stops whichever countdown is running. With none running it does nothing, so it can be called
    // repeatedly.
    void ResetTimers() override;
    void InitCollectTimer(double remoteEndTime) override;
    void InitPreparing(double remoteEndTime) override;

private:
    GameCore::UserInterfaceFramework::Presenter::PresenterType Screen() const override;

    GameCore::Network::Sessions::Interfaces::ISessionController& _sessionController;
    // Shared pointers that are also handed out by the getters, so a caller may still hold a timer
    // after it was disposed here.
    TimerPtr _filingTimer;
    TimerPtr _preparingTimer;
};

}
