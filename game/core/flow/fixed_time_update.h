// Turns variable frame times into calls at a fixed step. A step runs as soon as any of its time has passed.
#pragma once

#include "platform/base/event.h"

namespace Utility::Flow {

class FixedTimeUpdate {
public:
    // (fixedTime, deltaTime)
    using OnFixedUpdateCallback = Engine::Callback<float, float>;

    static FixedTimeUpdate TimeStepUpdate(OnFixedUpdateCallback callback, float timeStep,
                                          float maxAllowedTimeSteps = 0);
    static FixedTimeUpdate UpdatePerSecond(OnFixedUpdateCallback callback, float updatePerSecond,
                                           float maxAllowedTimeSteps = 0);

    float DeltaTime() const { return _fixedTimeStep; }
    void SetDeltaTime(float seconds) { _fixedTimeStep = seconds > ShortestStep ? seconds : ShortestStep; }
    float UpdateRate() const { return 1 / _fixedTimeStep; }
    void SetUpdateRate(float perSecond) { SetDeltaTime(1 / perSecond); }

    // The real seconds that one update may spend catching up; what is left stays owed. 0 means no limit.
    float MaxAllowedTimeStep() const { return _maxAllowedTimeStep; }
    void SetMaxAllowedTimeStep(float seconds) { _maxAllowedTimeStep = seconds; }

    // A step whose callback fails is owed again.
    void Update(float deltaTime);
    // With the frame's game time.
    void Update();

private:
    static constexpr float ShortestStep = 1e-6f;

    explicit FixedTimeUpdate(OnFixedUpdateCallback callback) : _callback(std::move(callback)) {}

    float _fixedTimeStep = ShortestStep;
    // Negative while steps are owed.
    float _timer = 0;
    OnFixedUpdateCallback _callback;
    float _maxAllowedTimeStep = 0;
};

}
