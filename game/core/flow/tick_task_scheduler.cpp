/*
 * Runs due callbacks in each phase's tick, and sends a new one to the scheduler its phase selects.
 */
#include "game/core/flow/tick_task_scheduler.h"

#include "platform/base/clock.h"

namespace GameCore::Utilities::TaskSchedulers {

void TickableTaskScheduler::Tick() { DoTime(Engine::Time::UnscaledNow()); }

void LateTickableTaskScheduler::LateTick() { DoTime(Engine::Time::UnscaledNow()); }

void FixedTickableTaskScheduler::FixedTick() { DoTime(Engine::Time::UnscaledNow()); }

auto TickTaskScheduler::Schedule(UpdateType updateType, float time, Engine::Callback<> timeCallback) -> TimeKey {
    return GetScheduler(updateType).Schedule(time, std::move(timeCallback));
}

auto TickTaskScheduler::GetScheduler(UpdateType updateType) -> ITaskScheduler& {
    const auto index = static_cast<size_t>(updateType);
    // An enum can hold a number that has no name: a cast 3 would read past the three slots.
    if (index >= _schedulers.size()) throw Engine::IndexOutOfRangeError();
    return *_schedulers[index];
}

}
