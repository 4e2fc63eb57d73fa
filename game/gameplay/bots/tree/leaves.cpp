/*
 * Holds the leaves that count ticks, add up time or draw a random number to decide their status.
 */
#include "game/gameplay/bots/tree/leaves.h"

#include "platform/base/clock.h"
#include "platform/base/random.h"

namespace Utility::TarnwickBehaviorTree::Runtime::Tasks {

TaskStatus Actions::Wait::OnUpdate() {
    // With `turns` at 2 the leaf gives Process twice and Success on the third tick; at 0 it
    // succeeds at once.
    if (_ticks >= turns) return TaskStatus::Success;
    ++_ticks;
    return TaskStatus::Process;
}

float Actions::WaitTime::TimeMonitor::DeltaTime() const { return Engine::Time::Delta(); }

TaskStatus Actions::WaitTime::WaitTime::OnUpdate() {
    _timePassed += _timeMonitor->DeltaTime();
    return _timePassed < time ? TaskStatus::Process : TaskStatus::Success;
}

bool Conditions::RandomChance::OnUpdate() {
    const float value = seed != 0 ? Engine::Random(seed).Value() : Engine::Random::Shared().Value();
    return value <= chance / outOf;
}

}
