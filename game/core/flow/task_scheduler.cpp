/*
 * Both overloads store the callback through the deque's Insert; it runs in the first DoTime that
 * reaches its time.
 */
#include "game/core/flow/task_scheduler.h"

namespace Utility::Flow::Schedulers {

void TaskSchedulerManager::Schedule(float time, Engine::Callback<> timeCallback, TimeKey& timeKey) {
    Insert(time, std::move(timeCallback), timeKey);
}

TimeKey TaskSchedulerManager::Schedule(float time, Engine::Callback<> timeCallback) {
    return Insert(time, std::move(timeCallback));
}

}
