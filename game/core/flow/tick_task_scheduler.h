// The three shared schedulers, one for each phase of a frame. All run on the unscaled clock, so a time means the same
// instant in each; the phase only decides in which tick the callback runs.
#pragma once

#include <array>
#include <cstdint>

#include "game/core/flow/task_scheduler.h"
#include "platform/base/enum_names.h"
#include "platform/di/life_cycle.h"

namespace GameCore::Utilities::TaskSchedulers {

enum class UpdateType : uint8_t { Update, LateUpdate, FixedUpdate };
ENUM_NAMES(UpdateType, Update, LateUpdate, FixedUpdate)

class ITickTaskScheduler {
public:
    using TimeKey = Utility::Flow::Schedulers::TimeKey;
    using ITaskScheduler = Utility::Flow::Schedulers::ITaskScheduler;

    virtual ~ITickTaskScheduler() = default;

    // To cancel, keep the phase with the key: GetScheduler(updateType).TryRemove(key).
    virtual TimeKey Schedule(UpdateType updateType, float time, Engine::Callback<> timeCallback) = 0;
    virtual ITaskScheduler& GetScheduler(UpdateType updateType) = 0;
};

class TickableTaskScheduler final : public Utility::Flow::Schedulers::TaskSchedulerManager, public Di::ITickable {
public:
    void Tick() override;
};

class LateTickableTaskScheduler final : public Utility::Flow::Schedulers::TaskSchedulerManager,
                                        public Di::ILateTickable {
public:
    void LateTick() override;
};

class FixedTickableTaskScheduler final : public Utility::Flow::Schedulers::TaskSchedulerManager,
                                         public Di::IFixedTickable {
public:
    void FixedTick() override;
};

class TickTaskScheduler final : public ITickTaskScheduler {
public:
    TickTaskScheduler(LateTickableTaskScheduler& lateScheduler, TickableTaskScheduler& scheduler,
                      FixedTickableTaskScheduler& fixedScheduler)
        : _schedulers{&scheduler, &lateScheduler, &fixedScheduler} {}

    TimeKey Schedule(UpdateType updateType, float time, Engine::Callback<> timeCallback) override;
    ITaskScheduler& GetScheduler(UpdateType updateType) override;

private:
    std::array<ITaskScheduler*, 3> _schedulers;
};

}
