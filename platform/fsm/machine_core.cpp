/*
 * Fires triggers in a tree of numbered states. Fire runs or queues a trigger, FindPermit searches
 * from the current state outward for a permission, and FireNow turns it into exits, a change of
 * state, callbacks and entries. Parents, permissions and actions live in one map that
 * configuration fills and firing reads, so they must be set before the triggers that rely on them.
 */
#include "platform/fsm/machine_core.h"

#include <string>

#include "platform/base/errors.h"

namespace Fsm::Detail {

void MachineCore::SetParent(int state, int parent) {
    // The walk goes outward from the new parent, so meeting the state there means a loop, which
    // would keep the other walks from ending. With 2 inside 1, putting 1 inside 2 throws.
    if (IsWithin(parent, state)) throw Engine::ArgumentError("A state can't be nested in itself", "parent");
    _states[state].Parent = parent;
}

void MachineCore::Permit(int state, int trigger, int destination) {
    if (destination == state) {
        throw Engine::ArgumentError("A transition to the same state is a re-entry", "destination");
    }
    AddPermission(state, trigger, {destination, false});
}

void MachineCore::PermitReentry(int state, int trigger) { AddPermission(state, trigger, {state, true}); }

void MachineCore::AddPermission(int state, int trigger, Permission permission) {
    if (_states[state].Permits.emplace(trigger, permission).second) return;
    throw Engine::ArgumentError(
        "State " + std::to_string(state) + " already permits trigger " + std::to_string(trigger), "trigger");
}

std::optional<int> MachineCore::ParentOf(int state) const {
    const auto found = _states.find(state);
    return found == _states.end() ? std::nullopt : found->second.Parent;
}

bool MachineCore::IsWithin(int state, int outer) const {
    for (std::optional<int> at = state; at; at = ParentOf(*at)) {
        if (*at == outer) return true;
    }
    return false;
}

const MachineCore::Permission* MachineCore::FindPermit(int trigger) const {
    for (std::optional<int> at = _state; at; at = ParentOf(*at)) {
        const auto state = _states.find(*at);
        if (state == _states.end()) break;
        const auto permit = state->second.Permits.find(trigger);
        if (permit != state->second.Permits.end()) return &permit->second;
    }
    return nullptr;
}

void MachineCore::Fire(int trigger) {
    if (_mode == FiringMode::Immediate) return FireNow(trigger);

    _queue.push_back(trigger);
    if (_firing) return;
    _firing = true;
    try {
        while (!_queue.empty()) {
            const int next = _queue.front();
            // Taken off before it runs, so a trigger that throws is not tried again by the next
            // Fire.
            _queue.pop_front();
            FireNow(next);
        }
    } catch (...) {
        // What is still queued runs ahead of the next trigger.
        _firing = false;
        throw;
    }
    _firing = false;
}

void MachineCore::FireNow(int trigger) {
    const Permission* permit = FindPermit(trigger);
    if (!permit) {
        // The copy keeps the handler alive should it replace itself while it runs.
        if (_unhandled) return Action{*_unhandled}({_state, _state, trigger});
        throw Engine::InvalidOperationError("Trigger " + std::to_string(trigger) + " is not permitted in state " +
                                            std::to_string(_state));
    }

    // The innermost state that holds both ends stays active throughout; a re-entered state does not.
    const Step step{_state, permit->Destination, trigger};
    // With 2 and 3 both inside 1, going from 2 to 3 starts at 2, finds that 3 is not within it and
    // stops at 1. Re-entry starts at the parent of the destination, so the state itself is left.
    // Empty means that no state holds both.
    std::optional<int> common = permit->IsReentry ? ParentOf(step.Destination) : step.Source;
    while (common && !IsWithin(step.Destination, *common)) common = ParentOf(*common);

    ExitUpTo(common, step);
    _state = step.Destination;
    Run(_transitioned, step);
    EnterDownFrom(common, step.Destination, step);
}

void MachineCore::ExitUpTo(std::optional<int> common, const Step& step) {
    for (std::optional<int> at = step.Source; at != common; at = ParentOf(*at)) Run(_states[*at].Exit, step);
}

void MachineCore::EnterDownFrom(std::optional<int> common, int state, const Step& step) {
    if (state == common) return;
    if (const auto parent = ParentOf(state)) EnterDownFrom(common, *parent, step);
    Run(_states[state].Entry, step);
}

void MachineCore::Run(const Actions& actions, const Step& step) {
    // The count is taken first, so an action added during the run waits for the next one. An index
    // survives push_back, which invalidates a deque's iterators.
    for (std::size_t i = 0, count = actions.size(); i < count; ++i) actions[i](step);
}

}  // namespace Fsm::Detail
