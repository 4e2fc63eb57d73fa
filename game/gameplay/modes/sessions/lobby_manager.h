// Places the local user, follows the mode's requirements, runs the two countdowns on the master's times, binds the
// bots, and then has the session load the map.
#pragma once

#include "game/gameplay/modes/sessions/i_lobby_manager.h"
#include "game/gameplay/modes/sessions/state_manager.h"
#include "game/network/session/session_controller.h"

namespace GameCore::SessionModes::Implementation::Lobby {

// Work on a countdown is split in two. OnMinRequirementReached and OnGamePreparingToPlayLocal run
// on entering the state and, on the master, set the end time; OnMinRequirementReachedLocal and
// OnMaxRequirementReachedLocal start the timer from the stored time, whether it was set here or
// received.
class LobbyManager final : public Engine::Tracked, public SessionModes::Lobby::Interfaces::ILobbyManager {
public:
    // The numbers travel as the event's sub-code, so all clients in a room must agree on them. A
    // new one needs its own case in OnLobbyReceived, which throws on values it does not know.
    enum class OpCode : uint8_t { Trigger = 0, ShortTimerInit = 1, LongTimerStart = 2 };

    LobbyManager(Network::Sessions::Interfaces::ISessionController& sessionController,
                 std::shared_ptr<SessionModes::Lobby::Interfaces::ILobbyController> controller,
                 Network::Interfaces::ICommonEventChannel& networkChannel,
                 Network::Interfaces::ISlotManager& slotManager);

    SessionModes::Lobby::Interfaces::ILobbyController& Controller() const override { return *_controller; }
    // Until Initialize has created the machines, LocalState() of this manager throws.
    LobbyStates& StateManager() override { return _states; }
    const SessionModes::Lobby::Interfaces::ILobbyConfig& Config() const override { return _controller->Config(); }
    // Turns true at the very end of Initialize, so it is still false while the first trigger's
    // reactions run.
    bool IsInitialized() const override { return _isInitialized; }

    void Initialize() override;
    void DisposeSession() override {}

private:
    using States = Common::StateManager<::Common::LobbyState, ::Common::LobbyTrigger>;

    void Configure(States::Machine& machine);
    void OnLocalEntry(::Common::LobbyState state, void (LobbyManager::*reaction)());
    // Substates count: in MinReqReached, asking for ReadyToPlay or Initialized gives true as well.
    bool IsLocalIn(::Common::LobbyState state) const { return _states.LocalState().IsInState(state); }
    void CheckLobbyRequirements();

    void OnLocalPlacing();
    void OnInitialized();
    void OnMinRequirementReached();
    void OnMinRequirementReachedLocal();
    void OnGamePreparingToPlayLocal();
    void OnMaxRequirementReachedLocal();
    void OnRequirementNotReached();
    void OnGameReady();
    void FillBots();

    void SendLongTimerStart();
    void MasterShortTimerStart();
    double AnnounceEndTime(OpCode countdown, float seconds);
    void FireAtEnd(Network::NetworkTime::ITimer& countdown, ::Common::LobbyTrigger trigger);

    void OnLocalTriggerUse(uint8_t trigger);
    void OnLobbyReceived(std::optional<OpCode> opCode, MessagePack::Reader& reader, Network::UserId sender);
    void OnRemoteLongTimeStart(double endTime);
    void OnRemoteShortTimerStart(double endTime);

    void OnSessionStart(Network::UserId user);
    void OnSessionEnd(Network::UserId user);
    void OnSlotChanged(Network::SlotId slot, Network::UserId user);
    void OnMasterPlayerSwitched(Network::UserId oldMaster, Network::UserId newMaster);
    void OnLocalReadyStatusChanged(bool ready);

    Network::Sessions::Interfaces::ISessionController& _sessionController;
    std::shared_ptr<SessionModes::Lobby::Interfaces::ILobbyController> _controller;
    Network::Interfaces::ICommonEventChannel& _networkChannel;
    Network::Interfaces::ISlotManager& _slotManager;
    // Holds callbacks bound to this object's address.
    States _states;
    bool _isInitialized = false;
    // The user's latest wish, kept even when the machine cannot follow it yet; OnInitialized reads
    // it.
    bool _readyStatus = false;
    // On the network clock. One that arrives before its state is reached waits here.
    std::optional<double> _longEndTime;
    // Set by MasterShortTimerStart on the master and by OnRemoteShortTimerStart elsewhere. While
    // it has a value, a new master announces no other.
    std::optional<double> _shortEndTime;
};

class LobbyManagerFactory final : public SessionModes::Lobby::Interfaces::ILobbyManagerFactory {
public:
    explicit LobbyManagerFactory(Di::Container& container) : _container(container) {}

    std::shared_ptr<SessionModes::Lobby::Interfaces::ILobbyManager> Create(
        std::shared_ptr<SessionModes::Lobby::Interfaces::ILobbyController> controller) override;

private:
    // Not owned; it must outlive the factory.
    Di::Container& _container;
};

}
