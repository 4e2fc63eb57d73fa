/*
 * Steps queued routines once per pass until each one ends, fails or loses its owner. New routines
 * go straight into _routines, or into _waitQueue while a pass is running, and Do moves the waiting
 * ones over when the pass is done. _activeCount covers both lists.
 */
#include "game/core/flow/routine_dispatcher.h"

#include <iterator>

#include "game/core/logging/debug_log.h"
#include "platform/base/loop.h"

namespace Utility::Flow::Routines {
namespace {

Engine::Ref<RoutineDispatcher> _instance;
std::unique_ptr<RoutineDispatcher> unsteppedDispatcher;

const Engine::ResetHook resetSharedDispatcher([] {
    _instance = nullptr;
    unsteppedDispatcher.reset();
});

}

IRoutineDispatcher& RoutineDispatcher::Instance() {
    // The constructor itself sets _instance when there is none yet, so the next line can
    // dereference it.
    if (!_instance) unsteppedDispatcher = std::make_unique<RoutineDispatcher>();
    return *_instance;
}

void RoutineDispatcher::Enqueue(Engine::Owner owner, TaskRoutine routine) {
    Instance().EnqueueRoutine(std::move(owner), std::move(routine));
}

RoutineDispatcher::RoutineDispatcher() {
    _routines.reserve(InitialSize);
    if (!_instance) _instance = this;
}

void RoutineDispatcher::EnqueueRoutine(Engine::Owner owner, TaskRoutine routine) {
    Entry entry{std::move(owner), std::move(routine)};
    // Raised before the entry is stored, so a pass cannot find the count at zero while an entry is
    // already in a list.
    ++_activeCount;
    {
        const std::lock_guard lock(_runningAndQueueLock);
        if (_running) {
            // A routine may enqueue another from its own step, and growing _routines then could
            // move the entry that Advance still refers to.
            _waitQueue.push_back(std::move(entry));
            return;
        }
    }
    // The other lock has been given back by now. Do nests it inside this one, so holding both here
    // in the opposite order could deadlock.
    const std::lock_guard lock(_arrayLock);
    _routines.push_back(std::move(entry));
}

void RoutineDispatcher::Do() {
    // Nothing held and nothing coming: the pass would only take and give back its locks. A routine that another
    // thread adds meanwhile has its first step in a later pass, as always.
    if (_activeCount.load(std::memory_order_acquire) == 0) return;
    const std::lock_guard arrayLock(_arrayLock);
    {
        const std::lock_guard lock(_runningAndQueueLock);
        if (_running) throw Engine::InvalidOperationError("A routine cannot step its own dispatcher.");
        _running = true;
    }
    StepAll();

    const std::lock_guard lock(_runningAndQueueLock);
    _running = false;
    std::move(_waitQueue.begin(), _waitQueue.end(), std::back_inserter(_routines));
    _waitQueue.clear();
}

void RoutineDispatcher::StepAll() {
    for (size_t i = 0; i < _routines.size();) {
        if (Advance(_routines[i])) {
            ++i;
            continue;
        }
        // The last entry fills the gap, and i stays put so that this entry gets its step too: when
        // A ends in [A, B, C], the list becomes [C, B] and C is next. Order is not kept.
        std::swap(_routines[i], _routines.back());
        _routines.pop_back();
        --_activeCount;
    }
}

bool RoutineDispatcher::Advance(Entry& entry) {
    try {
        // The owner is checked first, so a routine whose owner is gone is dropped without being
        // resumed.
        return entry.Owner.IsAlive() && entry.Routine.MoveNext();
    } catch (const std::exception&) {
        GameCore::Logging::DebugLog::LogException(
            CoroutineDispatcherException("Coroutine exception", std::current_exception()));
        // Drops only the failed routine, and the pass goes on with the others.
        return false;
    }
}

}
