/*
 * Accumulates frame times into steps of fixed length and reports them through Notify to the
 * subclass's OnStepTimeChanged. The running time stays unrounded, and only reported values are
 * rounded, so rounding errors do not add up from frame to frame.
 */
#include "game/settings/local/time/step_engine_base.h"

#include <algorithm>
#include <cmath>

#include "game/core/maths/math_utils.h"
#include "platform/base/errors.h"
#include "platform/base/format.h"

namespace GameCore::TimeService {

std::string StepDelta::ToString() const {
    // Indexed by the value of StepStatus, so the order must match the enum.
    constexpr const char* StatusNames[] = {"Begin", "Process", "End"};
    return Engine::Format("Step: {0}, Delta: {1}, CurrentStepTime: {2}, FixedStepTime: {3}, Lerp: {4}, Status: {5}",
                          Step, Delta, CurrentStepTime, FixedStepTime, Lerp, StatusNames[static_cast<int>(Status)]);
}

StepEngineBase::StepEngineBase(uint16_t tickRatePerSecond, int timePrecision)
    : _timePrecision(timePrecision), _stepTime(Precision(1.0f / tickRatePerSecond, timePrecision)) {
    if (tickRatePerSecond == 0) throw Engine::ArgumentError("The tick rate must be positive.", "tickRatePerSecond");
    // A rate of 30 with one decimal digit gives 0.0333, which rounds to 0 and would leave DoTime
    // looping forever.
    if (!(_stepTime > 0)) throw Engine::ArgumentError("The step rounds to zero at this precision.", "timePrecision");
}

void StepEngineBase::SetTime(double time) {
    const double steps = time / _stepTime;
    // Negated so that NaN throws as well; the bounds keep the cast below within uint32_t.
    if (!(steps > -1 && steps <= UINT32_MAX)) throw Engine::OverflowError("The time lies outside the countable steps.");
    _currentStep = static_cast<uint32_t>(steps);
    _deltaTime = static_cast<float>(std::fmod(time, double{_stepTime}));
}

void StepEngineBase::DoTime(float delta) {
    float leftOfStep = std::max(_stepTime - _deltaTime, 0.0f);
    _deltaTime += delta;
    if (_deltaTime < _stepTime) {
        Notify(StepStatus::Process, Precision(_deltaTime, _timePrecision), Precision(delta, _timePrecision));
        return;
    }
    // With a step of 0.0333, 0.03 already elapsed and a delta of 0.04, this sends End with 0.0033,
    // Begin with 0, End with 0.0333 and Begin with 0.0034: together the 0.04 passed in.
    while (_deltaTime >= _stepTime) {
        Notify(StepStatus::End, _stepTime, leftOfStep);
        leftOfStep = _stepTime;
        // Comes between the two notifications because Notify reads the counter: End carries the
        // old number, Begin the new one.
        ++_currentStep;
        _deltaTime -= _stepTime;
        const float remainder = _deltaTime < _stepTime ? Precision(_deltaTime, _timePrecision) : 0;
        Notify(StepStatus::Begin, remainder, remainder);
    }
}

float StepEngineBase::Precision(float value, int precision) {
    return Utility::Maths::MathUtils::RoundTo(value, precision);
}

void StepEngineBase::Notify(StepStatus status, float currentStepTime, float delta) {
    OnStepTimeChanged({_currentStep, status, currentStepTime, _stepTime, delta});
}

}
