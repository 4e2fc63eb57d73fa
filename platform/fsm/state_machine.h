// A hierarchical state machine over two enumerations.
//
//     _machine.Configure(State::Showing).SubstateOf(State::Visible).Permit(Trigger::Showed, State::Shown)
//         .OnEntry(this, &Route::OnShowing);
//
// A transition runs the exit actions innermost first, sets the state, calls the transition callbacks, then runs the
// entry actions outermost first. States that hold both ends are neither left nor entered. A substate inherits the
// permissions of the states around it, and its own win.
#pragma once

#include <memory>
#include <type_traits>

#include "platform/fsm/machine_core.h"

namespace Fsm {

template <class TState, class TTrigger>
struct Transition {
    TState Source;
    TState Destination;
    TTrigger Trigger;

    bool IsReentry() const { return Source == Destination; }
};

// Actions are lambdas or methods of their owner, and take the Transition or nothing.
template <class TState, class TTrigger>
class StateMachine {
public:
    using Transition = Fsm::Transition<TState, TTrigger>;

    class StateConfiguration {
    public:
        StateConfiguration(Detail::MachineCore& core, TState state) : _core(&core), _state(Number(state)) {}

        StateConfiguration SubstateOf(TState parent) const {
            _core->SetParent(_state, Number(parent));
            return *this;
        }

        StateConfiguration Permit(TTrigger trigger, TState destination) const {
            _core->Permit(_state, Number(trigger), Number(destination));
            return *this;
        }

        // The trigger leaves the state and enters it again.
        StateConfiguration PermitReentry(TTrigger trigger) const {
            _core->PermitReentry(_state, Number(trigger));
            return *this;
        }

        template <class O, class F>
        StateConfiguration OnEntry(O* owner, F action) const {
            _core->AddEntry(_state, Adapt(owner, std::move(action)));
            return *this;
        }

        // Runs only when the state is entered by this trigger.
        template <class O, class F>
        StateConfiguration OnEntryFrom(TTrigger trigger, O* owner, F action) const {
            return OnEntry(owner, [trigger, run = Adapt(owner, std::move(action))](const Transition& by) {
                if (by.Trigger == trigger) run({Number(by.Source), Number(by.Destination), Number(by.Trigger)});
            });
        }

        template <class O, class F>
        StateConfiguration OnExit(O* owner, F action) const {
            _core->AddExit(_state, Adapt(owner, std::move(action)));
            return *this;
        }

    private:
        Detail::MachineCore* _core;
        int _state;
    };

    explicit StateMachine(TState initial, FiringMode mode = FiringMode::Queued)
        : _core(std::make_shared<Detail::MachineCore>(Number(initial), mode)) {}
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    StateConfiguration Configure(TState state) { return {*_core, state}; }

    template <class O, class F>
    void OnTransitioned(O* owner, F action) {
        _core->AddTransitioned(Adapt(owner, std::move(action)));
    }

    // Replaces the error that a trigger without permission raises. The handler takes (state, trigger).
    template <class O, class F>
    void OnUnhandledTrigger(O* owner, F handler) {
        _core->SetUnhandled(Adapt(owner, [call = Engine::Callback<TState, TTrigger>(owner, std::move(handler))](
                                             const Transition& refused) { call(refused.Source, refused.Trigger); }));
    }

    TState State() const { return static_cast<TState>(_core->State()); }
    // Also true for the states around the current one.
    bool IsInState(TState state) const { return _core->IsInState(Number(state)); }
    // Looks at the current state only, not at triggers that are still queued.
    bool CanFire(TTrigger trigger) const { return _core->CanFire(Number(trigger)); }

    // The copy keeps the machine alive when an action destroys whatever holds it.
    void Fire(TTrigger trigger) { std::shared_ptr(_core)->Fire(Number(trigger)); }

private:
    static int Number(auto value) { return static_cast<int>(value); }

    template <class O, class F>
    static Detail::MachineCore::Action Adapt(O* owner, F action) {
        return {owner, [owner, action = std::move(action)](const Detail::Step& step) {
                    const Transition transition{static_cast<TState>(step.Source), static_cast<TState>(step.Destination),
                                                static_cast<TTrigger>(step.Trigger)};
                    if constexpr (!std::is_member_function_pointer_v<F>) {
                        static_cast<void>(owner);
                        if constexpr (std::is_invocable_v<F, Transition>)
                            action(transition);
                        else
                            action();
                    } else if constexpr (std::is_invocable_v<F, O*, Transition>) {
                        (owner->*action)(transition);
                    } else {
                        (owner->*action)();
                    }
                }};
    }

    std::shared_ptr<Detail::MachineCore> _core;
};

}  // namespace Fsm
