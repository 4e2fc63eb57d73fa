// The machinery behind the per-user state machines. What is sent, and how, is up to the manager's owner.
#pragma once

#include <deque>

#include "game/collections/custom_dictionary.h"
#include "game/core/logging/debug_log.h"
#include "game/gameplay/modes/sessions/user_states.h"
#include "platform/fsm/state_machine.h"
#include "platform/rx/subject.h"

namespace GameCore::SessionModes::Implementation::Common {

using SessionModes::Common::IStateController;
using SessionModes::Common::IStateManager;
using SessionModes::Common::StateTransition;

// The entry and exit streams of one state of one user's machine.
template <class TState, class TTrigger>
class StateHolder : public Engine::Tracked {
public:
    using Step = Fsm::Transition<TState, TTrigger>;
    using Record = StateTransition<TState, TTrigger>;

    StateHolder(Network::UserId userId, TState state) : _userId(userId), _state(state) {}

    TState State() const { return _state; }
    // Follows the lifetime tracking of the base class; there is no separate initialization step.
    bool IsInitialized() const { return IsAlive(); }
    Rx::Observable<Record> Entries() const { return _entryStateTransition; }
    Rx::Observable<Record> Exits() const { return _exitStateTransition; }

    // The machine's own step does not know whose it is, so the user's id is added before it is
    // passed on.
    void ExecEntry(const Step& step) {
        _entryStateTransition.OnNext({_userId, step.Source, step.Destination, step.Trigger});
    }
    void ExecExit(const Step& step) {
        _exitStateTransition.OnNext({_userId, step.Source, step.Destination, step.Trigger});
    }

private:
    Network::UserId _userId;
    TState _state;
    Rx::Subject<Record> _entryStateTransition;
    Rx::Subject<Record> _exitStateTransition;
};

// One user's machine together with its events and streams. Transition and UnhandledTrigger report
// on the whole machine and are there from the start; the streams of WhenEntry and WhenExit belong
// to a single state and are made when first asked for.
template <class TState, class TTrigger>
class StateController final : public Engine::Tracked, public IStateController<TState, TTrigger> {
public:
    using Machine = Fsm::StateMachine<TState, TTrigger>;
    using Record = StateTransition<TState, TTrigger>;

    StateController(Network::UserId userId, TState initState, Fsm::FiringMode firingMode)
        : _userId(userId), _stateMachine(initState, firingMode) {
        // Both hooks are set in the constructor, so no trigger can be fired before they listen.
        // They capture this object, which therefore must not move.
        _stateMachine.OnUnhandledTrigger(
            this, [this](TState state, TTrigger trigger) { UnhandledTrigger(*this, state, trigger); });
        _stateMachine.OnTransitioned(this, [this](const typename Machine::Transition& step) {
            Transition(*this, {_userId, step.Source, step.Destination, step.Trigger});
        });
    }

    Engine::Event<IStateController<TState, TTrigger>&, const Record&> Transition;
    Engine::Event<IStateController<TState, TTrigger>&, TState, TTrigger> UnhandledTrigger;

    // Gives direct access for configuring and firing. A trigger fired here still passes through
    // both hooks.
    Machine& StateMachine() { return _stateMachine; }
    Network::UserId UserId() const override { return _userId; }
    bool IsInState(TState state) const override { return _stateMachine.IsInState(state); }
    Rx::Observable<Record> WhenEntry(TState state) override { return GetOrCreateHolder(state).Entries(); }
    Rx::Observable<Record> WhenExit(TState state) override { return GetOrCreateHolder(state).Exits(); }
    std::string ToString() const { return Engine::Format("{0} {1}: {2}", "StateController", "UserId", _userId); }

private:
    using Holder = StateHolder<TState, TTrigger>;

    // Declared on first use, so the streams fire after the actions that the owner configured.
    Holder& GetOrCreateHolder(TState state) {
        std::shared_ptr<Holder> holder;
        // One holder per state: a second one would add another pair of actions to the machine and
        // split the subscribers between two streams.
        if (_stateHolders.TryGetValue(state, holder)) return *holder;
        holder = std::make_shared<Holder>(_userId, state);
        // The machine gets only a raw pointer to the holder; the shared pointer stored in
        // `_stateHolders` keeps it alive.
        _stateMachine.Configure(state)
            .OnEntry(holder.get(), &Holder::ExecEntry)
            .OnExit(holder.get(), &Holder::ExecExit);
        _stateHolders.Set(state, holder);
        return *holder;
    }

    Network::UserId _userId;
    Machine _stateMachine;
    Utility::Collections::CustomDictionary<TState, std::shared_ptr<Holder>> _stateHolders;
};

// Owns the machines of all users and finds them by id. Only the local user's machine reports its
// transitions to the owner through `_localTriggerUse`; the others are moved by ApplyUserTrigger or
// through TryGetStateMachine.
template <class TState, class TTrigger>
class StateManager final : public Engine::Tracked, public IStateManager<TState, TTrigger> {
    static_assert(sizeof(TTrigger) == 1, "A trigger travels as one byte");

public:
    using Controller = IStateController<TState, TTrigger>;
    using Machine = Fsm::StateMachine<TState, TTrigger>;

    // `configure` is applied to every user's machine. `localTriggerUse` hears each transition of the local one, after
    // the exit actions and before the entry actions.
    StateManager(TState initState, Engine::Callback<Machine&> configure, Engine::Callback<uint8_t> localTriggerUse)
        : _initState(initState), _configure(std::move(configure)), _localTriggerUse(std::move(localTriggerUse)) {}

    // Throws until CreateStateFor has been called for the local user.
    Controller& LocalState() const override { return Local(); }
    const std::vector<Controller*>& StateControllers() const override { return _stateControllers; }

    bool TryGetState(Network::UserId userId, Controller*& state) const override {
        state = Find(userId);
        return state != nullptr;
    }

    bool TryGetStateMachine(Network::UserId userId, Machine*& stateMachine) const override {
        Owned* state = Find(userId);
        stateMachine = state ? &state->StateMachine() : nullptr;
        return state != nullptr;
    }

    Controller& CreateStateFor(Network::UserId user, bool isLocalUser) override {
        // Queued firing lets an entry action fire more triggers at the same machine: they wait
        // until the running transition has ended.
        Owned& state = _owned.emplace_back(user, _initState, Fsm::FiringMode::Queued);
        // Done before the controller is handed out, so the owner's actions are in place before
        // anybody can ask for a stream.
        _configure(state.StateMachine());
        _stateControllers.push_back(&state);
        _userStates.Set(user, &state);
        state.UnhandledTrigger.Add(this, &StateManager::OnUnhandledTrigger);
        if (isLocalUser) {
            _localState = &state;
            // Only the local machine is listened to. Were the others heard as well, each trigger
            // received from a user would be sent out again by every client.
            state.Transition.Add(this, &StateManager::OnLocalTransition);
        }
        return state;
    }

    void UseTrigger(TTrigger trigger) override { Local().StateMachine().Fire(trigger); }

    bool TryUseTrigger(TTrigger trigger) override {
        // Looks at the state of this moment. Called from within a transition, it does not take
        // into account triggers that are still queued.
        if (!Local().StateMachine().CanFire(trigger)) return false;
        UseTrigger(trigger);
        return true;
    }

    // A user without a machine is not given one: the trigger is logged and lost, so CreateStateFor
    // has to come before the user's first message.
    void ApplyUserTrigger(Network::UserId userId, TTrigger trigger) override {
        if (Owned* state = Find(userId)) return state->StateMachine().Fire(trigger);
        Logging::DebugLog::WarningFormat(Logging::LogCtg::UserStateManager,
                                         "Apply trigger {0} by user {1}; has state: {2}", trigger, userId, false);
    }

    bool AllInState(TState targetState, TState ignoreState) const override {
        bool any = false;
        for (const Controller* state : _stateControllers) {
            // Tested first, so a machine that is in both states, one being a substate of the
            // other, counts as ignored.
            if (state->IsInState(ignoreState)) continue;
            if (!state->IsInState(targetState)) return false;
            any = true;
        }
        return any;
    }

private:
    using Owned = StateController<TState, TTrigger>;

    Owned& Local() const {
        if (!_localState) throw Engine::InvalidOperationError("Can't get local state before initialization");
        return *_localState;
    }

    // Returns null for an unknown user: `state` starts as null and is set only when the id is
    // found.
    Owned* Find(Network::UserId userId) const {
        Owned* state = nullptr;
        _userStates.TryGetValue(userId, state);
        return state;
    }

    void OnLocalTransition(Controller&, const StateTransition<TState, TTrigger>& transition) {
        // The cast loses nothing, as the assertion above holds triggers to one byte.
        _localTriggerUse(static_cast<uint8_t>(transition.Trigger));
    }

    // Logs and does not throw, so a trigger from another client that does not fit its copy's state
    // does not break off the handling of messages.
    void OnUnhandledTrigger(Controller& sender, TState state, TTrigger trigger) {
        Logging::DebugLog::WarningFormat(Logging::LogCtg::UserStateManager,
                                         "Unhandled trigger {0} from state {1} by user {2}", trigger, state,
                                         sender.UserId());
    }

    TState _initState;
    Engine::Callback<Machine&> _configure;
    Engine::Callback<uint8_t> _localTriggerUse;
    // A deque because emplace_back leaves existing elements where they are. The list, the
    // dictionary, `_localState` and the hooks inside each controller all hold addresses; a growing
    // vector would break them.
    std::deque<Owned> _owned;
    std::vector<Controller*> _stateControllers;
    Utility::Collections::CustomDictionary<Network::UserId, Owned*> _userStates;
    // Points into `_owned`; null until the local user's machine is created.
    Owned* _localState = nullptr;
};

}
