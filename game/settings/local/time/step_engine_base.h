// Turns variable frame times into numbered steps of fixed length, and tells its subclass which step ended, which
// began and how far the current one has come.
#pragma once

#include <cstdint>
#include <string>

namespace GameCore::TimeService {

enum class StepStatus : int32_t { Begin, Process, End };

// A moment, as a step and the time into it.
struct StepTime {
    StepTime(uint32_t step, float currentStepTime, float fixedStepTime)
        : Step(step),
          CurrentStepTime(currentStepTime),
          Lerp(currentStepTime / fixedStepTime),
          Time(currentStepTime + static_cast<float>(step) * fixedStepTime) {}

    uint32_t Step;
    float CurrentStepTime;
    float Lerp;
    float Time;
};

struct StepDelta {
    StepDelta(uint32_t step, StepStatus status, float currentStepTime, float fixedStepTime, float delta)
        : Step(step),
          Delta(delta),
          CurrentStepTime(currentStepTime),
          FixedStepTime(fixedStepTime),
          Lerp(currentStepTime / fixedStepTime),
          Status(status) {}

    StepTime GetStepTime() const { return {Step, CurrentStepTime, FixedStepTime}; }
    std::string ToString() const;

    uint32_t Step;
    // The seconds of the call that fell into this step since its last notification.
    float Delta;
    float CurrentStepTime;
    float FixedStepTime;
    float Lerp;
    StepStatus Status;
};

class StepEngineBase {
public:
    // The step length is rounded to timePrecision decimal digits, as reported times are: 30 a second gives 0.0333.
    StepEngineBase(uint16_t tickRatePerSecond, int timePrecision);
    virtual ~StepEngineBase() = default;

    uint32_t CurrentStep() const { return _currentStep; }
    float StepTime() const { return _stepTime; }
    float Time() const { return _deltaTime + _stepTime * static_cast<float>(_currentStep); }

    // Jumps without a notification.
    void SetTime(double time);
    // Sends an End and a Begin for every boundary crossed, or one Process when there was none.
    void DoTime(float delta);

    // Ties go to the even digit.
    static float Precision(float value, int precision);

protected:
    virtual void OnStepTimeChanged(StepDelta stepDelta) = 0;

private:
    void Notify(StepStatus status, float currentStepTime, float delta);

    // Seconds into the current step, unrounded.
    float _deltaTime = 0;
    int _timePrecision;
    uint32_t _currentStep = 0;
    float _stepTime;
};

}
