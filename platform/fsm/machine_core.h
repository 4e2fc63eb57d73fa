// The state machine over plain numbers, compiled once. Game code uses the typed Fsm::StateMachine.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "platform/base/event.h"

namespace Fsm {

// What happens to a trigger fired while the same machine is in a transition.
enum class FiringMode {
    Immediate,  // runs at once, nested; the outer transition's entry actions still run afterwards
    Queued,     // runs after the transition, in firing order
};

namespace Detail {

struct Step {
    int Source;
    int Destination;
    int Trigger;
};

class MachineCore {
public:
    using Action = Engine::Callback<const Step&>;

    MachineCore(int initial, FiringMode mode) : _state(initial), _mode(mode) {}

    int State() const { return _state; }
    bool IsInState(int state) const { return IsWithin(_state, state); }
    bool CanFire(int trigger) const { return FindPermit(trigger) != nullptr; }
    void Fire(int trigger);

    void SetParent(int state, int parent);
    void Permit(int state, int trigger, int destination);
    void PermitReentry(int state, int trigger);
    void AddEntry(int state, Action action) { _states[state].Entry.push_back(std::move(action)); }
    void AddExit(int state, Action action) { _states[state].Exit.push_back(std::move(action)); }
    void AddTransitioned(Action action) { _transitioned.push_back(std::move(action)); }
    void SetUnhandled(Action action) { _unhandled = std::move(action); }

private:
    // Actions may be added while others run, so the lists keep their elements in place.
    using Actions = std::deque<Action>;

    struct Permission {
        int Destination;
        bool IsReentry;
    };

    struct StateInfo {
        std::optional<int> Parent;
        std::map<int, Permission> Permits;
        Actions Entry;
        Actions Exit;
    };

    void AddPermission(int state, int trigger, Permission permission);
    std::optional<int> ParentOf(int state) const;
    bool IsWithin(int state, int outer) const;
    const Permission* FindPermit(int trigger) const;
    void FireNow(int trigger);
    void ExitUpTo(std::optional<int> common, const Step& step);
    void EnterDownFrom(std::optional<int> common, int state, const Step& step);
    static void Run(const Actions& actions, const Step& step);

    int _state;
    FiringMode _mode;
    bool _firing = false;
    std::deque<int> _queue;
    std::map<int, StateInfo> _states;
    Actions _transitioned;
    std::optional<Action> _unhandled;
};

}  // namespace Detail
}  // namespace Fsm
