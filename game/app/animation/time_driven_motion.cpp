/*
 * Both components compute the whole rotation afresh from the game clock at every update, so
 * nothing accumulates and the frame rate causes no drift.
 */
#include "game/app/animation/time_driven_motion.h"

#include "platform/assets/registry.h"
#include "platform/base/clock.h"

namespace GameLayer::Utils::Animation {

void AroundRotationControl::OnUpdate() {
    GetTransform().SetLocalRotation(Engine::AngleAxis(Engine::Time::Now() * _angleSpeed, _axis));
}

void CameraShaker::OnUpdate() {
    Engine::Vector3 angles;
    for (int axis = 0; axis < 3; ++axis) ApplyValue(axis, angles);
    GetTransform().SetEulerAngles(angles);
}

void CameraShaker::ApplyValue(int axis, Engine::Vector3& angles) const {
    if (_duration[axis] <= 0) return;
    // From 10 to 30 with a duration of 2 gives 20 at time 0, 30 at 1 and 10 at 3.
    const float swing = std::sin(Engine::Time::Now() * Engine::Pi / _duration[axis]) + 1;
    angles[axis] = _fromRotation[axis] + swing * (_toRotation[axis] - _fromRotation[axis]) * 0.5f;
}

REGISTER_TYPE(AroundRotationControl)
REGISTER_TYPE(CameraShaker)

}
