// Shared progress is one state machine for each user, on every client. A client fires triggers on its own user's
// machine only; each of those transitions is sent to the others, who apply it to their copy.
#pragma once

#include <vector>

#include "game/core/common/game_states.h"
#include "game/network/core/user_id.h"
#include "platform/base/format.h"
#include "platform/rx/observable.h"

namespace Fsm {
template <class TState, class TTrigger>
class StateMachine;
}

namespace GameCore::SessionModes::Common {

template <class TState, class TTrigger>
struct StateTransition {
    Network::UserId UserId;
    TState Source{};
    TState Destination{};
    TTrigger Trigger{};

    bool IsReentry() const { return Source == Destination; }
    std::string ToString() const {
        return Engine::Format("{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}, {8}: {9}", "UserId", UserId, "Source", Source,
                              "Destination", Destination, "Trigger", Trigger, "IsReentry", IsReentry());
    }
};

// One user's machine. A state includes its substates; the streams fire inside the transition.
template <class TState, class TTrigger>
class IStateController {
public:
    virtual ~IStateController() = default;

    virtual Network::UserId UserId() const = 0;
    virtual bool IsInState(TState state) const = 0;
    virtual Rx::Observable<StateTransition<TState, TTrigger>> WhenEntry(TState state) = 0;
    virtual Rx::Observable<StateTransition<TState, TTrigger>> WhenExit(TState state) = 0;
};

// Machines are never removed: a leaver's is put out of the game and stays.
template <class TState, class TTrigger>
class IStateManager {
public:
    using Controller = IStateController<TState, TTrigger>;

    virtual ~IStateManager() = default;

    virtual Controller& LocalState() const = 0;
    // In order of creation.
    virtual const std::vector<Controller*>& StateControllers() const = 0;
    virtual bool TryGetState(Network::UserId userId, Controller*& state) const = 0;
    virtual Controller& CreateStateFor(Network::UserId user, bool isLocalUser) = 0;

    // On the local machine. A trigger that its state does not permit is logged.
    virtual void UseTrigger(TTrigger trigger) = 0;
    // Whether at least one machine is in the target state, and every other is in that or the ignored one.
    virtual bool AllInState(TState targetState, TState ignoreState) const = 0;
    virtual void ApplyUserTrigger(Network::UserId userId, TTrigger trigger) = 0;
    virtual bool TryGetStateMachine(Network::UserId userId,
                                    Fsm::StateMachine<TState, TTrigger>*& stateMachine) const = 0;
    // On the local machine, and only if its state permits it now.
    virtual bool TryUseTrigger(TTrigger trigger) = 0;
};

}

namespace GameCore::SessionModes {

using GameStates = Common::IStateManager<::Common::GameState, ::Common::GameTrigger>;
using GameStateController = GameStates::Controller;
using GameTransition = Common::StateTransition<::Common::GameState, ::Common::GameTrigger>;

using LobbyStates = Common::IStateManager<::Common::LobbyState, ::Common::LobbyTrigger>;
using LobbyStateController = LobbyStates::Controller;
using LobbyTransition = Common::StateTransition<::Common::LobbyState, ::Common::LobbyTrigger>;

}
