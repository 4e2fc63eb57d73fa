// Holds routines and advances each by one step per pass. A routine leaves when it ends, fails (which is logged) or
// loses its owner; what it yields is not looked at. Routines may be added from inside a step and from other threads.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "game/core/flow/task_status.h"
#include "platform/base/errors.h"
#include "platform/di/life_cycle.h"

namespace Utility::Flow::Routines {

// Wraps a routine's failure for the log.
class CoroutineDispatcherException : public Engine::Error {
public:
    CoroutineDispatcherException(std::string msg, std::exception_ptr inner) : Error(std::move(msg), std::move(inner)) {}

    const char* Kind() const override { return "CoroutineDispatcherException"; }
};

class IRoutineDispatcher {
public:
    virtual ~IRoutineDispatcher() = default;

    virtual bool HaveActiveRoutines() const = 0;
    // The first step comes in a later pass, never inside this call.
    virtual void EnqueueRoutine(Engine::Owner owner, TaskRoutine routine) = 0;
};

class RoutineDispatcher : public IRoutineDispatcher, public Engine::Tracked {
public:
    static constexpr size_t InitialSize = 16;

    // The first dispatcher constructed. When there is none, one is made that nothing steps.
    static IRoutineDispatcher& Instance();
    static void Enqueue(Engine::Owner owner, TaskRoutine routine);

    RoutineDispatcher();

    bool HaveActiveRoutines() const override { return _activeCount > 0; }
    void EnqueueRoutine(Engine::Owner owner, TaskRoutine routine) override;

protected:
    // Order is not kept: the last routine takes the place of one that ends.
    void Do();

private:
    struct Entry {
        Engine::Owner Owner;
        TaskRoutine Routine;
    };

    static bool Advance(Entry& entry);
    void StepAll();

    // Where both are held, the array lock is taken first.
    std::mutex _runningAndQueueLock;
    std::recursive_mutex _arrayLock;
    bool _running = false;
    std::vector<Entry> _routines;
    // Routines added while a pass runs.
    std::vector<Entry> _waitQueue;
    std::atomic<int> _activeCount = 0;
};

// Stepped by its owner.
class ManualRoutineDispatcher final : public RoutineDispatcher {
public:
    using RoutineDispatcher::Do;
};

}

namespace GameCore::Utilities::Routines {

class TickableRoutineDispatcher final : public Utility::Flow::Routines::RoutineDispatcher, public Di::ITickable {
public:
    void Tick() override { Do(); }
};

class LateTickableRoutineDispatcher final : public Utility::Flow::Routines::RoutineDispatcher,
                                            public Di::ILateTickable {
public:
    void LateTick() override { Do(); }
};

}
