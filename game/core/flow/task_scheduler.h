// Runs callbacks once their time has come. A scheduler is a time deque of callbacks, so an entry is cancelled by
// handing its key to TryRemove of the scheduler that issued it.
#pragma once

#include <vector>

#include "game/core/flow/time_deque.h"
#include "platform/base/errors.h"
#include "platform/base/event.h"

namespace Utility::Flow::Schedulers {

class ITaskScheduler : public virtual ITimeDeque {
public:
    virtual void Schedule(float time, Engine::Callback<> timeCallback, TimeKey& timeKey) = 0;
    virtual TimeKey Schedule(float time, Engine::Callback<> timeCallback) = 0;
};

template <class TData>
class ITaskSchedulerOf : public virtual ITimeDeque {
public:
    virtual void Schedule(float time, TData data, Engine::Callback<TData> callback, TimeKey& timeKey) = 0;
    virtual TimeKey Schedule(float time, TData data, Engine::Callback<TData> callback) = 0;
};

class ITaskSchedulerManager {
public:
    virtual ~ITaskSchedulerManager() = default;

    // Runs, in time order, exactly the entries that are due when it starts. A failure passes on, and the rest of
    // that batch is lost.
    virtual void DoTime(float currentTime) = 0;
};

template <class T>
struct CallbackWithData {
    Engine::Callback<T> Callback;
    T Data{};

    bool operator==(const CallbackWithData&) const = default;
};

template <class TEntry>
class TaskSchedulerBase : public TimeDeque<TEntry>, public ITaskSchedulerManager {
public:
    void DoTime(float currentTime) final {
        // The list is borrowed for the call, so that it is left empty however the call ends.
        std::vector<TEntry> batch = std::exchange(_actionQueue, {});
        this->RemoveOlder(currentTime, batch);
        for (const TEntry& entry : batch) Run(entry);
        batch.clear();
        _actionQueue = std::move(batch);
    }

private:
    template <class... Args>
    static void Run(const Engine::Callback<Args...>& callback, const std::type_identity_t<Args>&... data) {
        if (callback == Engine::Callback<Args...>())
            throw Engine::NullReferenceError("A scheduled callback is missing.");
        callback(data...);
    }

    template <class T>
    static void Run(const CallbackWithData<T>& entry) {
        Run(entry.Callback, entry.Data);
    }

    std::vector<TEntry> _actionQueue;
};

class TaskSchedulerManager : public TaskSchedulerBase<Engine::Callback<>>, public ITaskScheduler {
public:
    using TimeDeque::RemoveNewer;
    using TimeDeque::RemoveOlder;

    void Schedule(float time, Engine::Callback<> timeCallback, TimeKey& timeKey) override;
    TimeKey Schedule(float time, Engine::Callback<> timeCallback) override;
};

template <class TData>
class TaskSchedulerManagerOf : public TaskSchedulerBase<CallbackWithData<TData>>, public ITaskSchedulerOf<TData> {
public:
    void Schedule(float time, TData data, Engine::Callback<TData> callback, TimeKey& timeKey) override {
        timeKey = Schedule(time, std::move(data), std::move(callback));
    }

    TimeKey Schedule(float time, TData data, Engine::Callback<TData> callback) override {
        return this->Insert(time, {std::move(callback), std::move(data)});
    }
};

}
