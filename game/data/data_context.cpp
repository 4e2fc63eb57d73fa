/*
 * Runs the load of one tree node as a routine that belongs to the current life of `_sinceReset`.
 * Reset ends that life, so the routine checks its owner after each point where foreign code may
 * have run.
 */
#include "game/data/data_context.h"

#include <algorithm>

namespace GameCore::DataContexts {

// Resetting a child makes its loaded parent uninitialized too; the next Load then skips the
// children still loaded and runs the parent's own routine again.
bool DataContextBase::IsInitialized() const {
    return _isInitialized && std::ranges::all_of(_children, &IDataContext::IsInitialized);
}

void DataContextBase::Load() {
    if (!IsInitializing() && !IsInitialized()) Engine::Start(UntilReset(), LoadRoutine());
}

void DataContextBase::Reset() {
    Engine::StopRoutines(UntilReset());
    _sinceReset.RenewLife();
    _isInitialized = _isInitializing = false;
    OnReset();
}

// A step that resets the tree runs on to its end, so the run checks that it is still wanted.
Engine::Routine DataContextBase::LoadRoutine() {
    // Taken before the first step, because that step may itself reset the tree.
    const Engine::Owner run = UntilReset();
    OnBeforeInitializeProcess();
    if (!run.IsAlive()) co_return;
    _isInitializing = true;
    const Engine::Finally cleanUp(run, [this] { _isInitializing = false; });

    for (IDataContext* child : _children) {
        if (!child->IsInitialized()) co_await LoadChild(*child);
        if (!run.IsAlive()) co_return;
    }
    Engine::Routine own = OnInitializeProcess();
    Report(StatusStep::Process);
    if (run.IsAlive()) co_await std::move(own);
    if (run.IsAlive()) OnAfterInitializeProcess();
    if (run.IsAlive()) _isInitialized = true;
}

Engine::Routine DataContextBase::LoadChild(IDataContext& child) {
    // Lives as long as this routine, so repeated loads do not pile up subscriptions on the child.
    const Engine::Tracked forwarding;
    child.ContextStatusChanged.Add(
        forwarding, [this](const std::string& name, StatusStep step) { ContextStatusChanged(name, step); });
    child.Load();
    co_await WaitFor(child);
}

Engine::Routine DataContextBase::WaitFor(const IDataContext& context) {
    while (!context.IsInitialized()) co_await Engine::NextFrame();
}

// With two requests expected, a callback that is called twice brings Count from 2 to 1, not to 0.
Engine::Callback<> PendingAnswers::Expect() {
    ++_state->Count;
    return {*_state, [state = _state.get(), answered = false]() mutable {
                if (!std::exchange(answered, true)) --state->Count;
            }};
}

}
