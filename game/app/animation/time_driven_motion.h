// Scenery that moves by the game clock alone.
#pragma once

#include "platform/scene/node.h"

namespace GameLayer::Utils::Animation {

// Spins its node. The angle follows from the time, so equal settings keep in step.
class AroundRotationControl final : public Engine::Component {
public:
    STORED_FIELDS(_axis, _angleSpeed)

private:
    void OnUpdate() override;

    Engine::Vector3 _axis = Engine::Axis::Up;  // In the parent's space.
    float _angleSpeed = 36;                    // Degrees a second.
};

// Swings each Euler angle of its node's world rotation between two ends.
class CameraShaker final : public Engine::Component {
public:
    STORED_FIELDS(_fromRotation, _toRotation, _duration)

private:
    void OnUpdate() override;
    void ApplyValue(int axis, Engine::Vector3& angles) const;

    Engine::Vector3 _fromRotation;
    Engine::Vector3 _toRotation;
    Engine::Vector3 _duration;  // Seconds from end to end; an axis without any stays at 0.
};

}
