#include "game/core/flow/fixed_time_update.h"

#include "platform/base/clock.h"
#include "platform/base/errors.h"

namespace Utility::Flow {

FixedTimeUpdate FixedTimeUpdate::TimeStepUpdate(OnFixedUpdateCallback callback, float timeStep,
                                                float maxAllowedTimeSteps) {
    if (timeStep <= 0) throw Engine::ArgumentError("TimeStep needs to be greater than 0");
    if (!callback) throw Engine::ArgumentError("CustomFixedUpdate needs a valid callback");
    FixedTimeUpdate update(std::move(callback));
    update.SetDeltaTime(timeStep);
    update.SetMaxAllowedTimeStep(maxAllowedTimeSteps);
    return update;
}

FixedTimeUpdate FixedTimeUpdate::UpdatePerSecond(OnFixedUpdateCallback callback, float updatePerSecond,
                                                 float maxAllowedTimeSteps) {
    return TimeStepUpdate(std::move(callback), 1 / updatePerSecond, maxAllowedTimeSteps);
}

// The clock is read only when a step is owed, and the budget checked only once a step has spent some of it: the
// first owed step always fits a budget that nothing has spent yet.
void FixedTimeUpdate::Update(float deltaTime) {
    _timer -= deltaTime;
    if (_timer >= 0) return;
    const double start = Engine::Time::RealSeconds();
    for (bool first = true; _timer < 0; first = false) {
        if (!first && _maxAllowedTimeStep > 0 && Engine::Time::RealSeconds() >= start + _maxAllowedTimeStep) return;
        _callback(static_cast<float>(start) - _timer, _fixedTimeStep);
        _timer += _fixedTimeStep;
    }
}

void FixedTimeUpdate::Update() { Update(Engine::Time::Delta()); }

}
