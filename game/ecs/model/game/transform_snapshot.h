// One sample of a remote character's transform, as the interpolator stores it.
#pragma once

#include <string>

#include "platform/base/maths.h"

namespace Entities::Components::Common::WorldTransforms::Remote {

// Has no setters, so a stored sample changes only by assigning a whole new one.
class TransformSnapshot {
public:
    // Gives a sample at rest at the origin, which nothing marks as different from a real one.
    TransformSnapshot() = default;
    TransformSnapshot(Engine::Vector3 position, Engine::Vector3 velocity, Engine::Quaternion lookRotation)
        : _position(position), _velocity(velocity), _lookRotation(lookRotation) {}

    Engine::Vector3 Position() const { return _position; }
    Engine::Vector3 Velocity() const { return _velocity; }
    Engine::Quaternion LookRotation() const { return _lookRotation; }

    std::string ToString() const;

private:
    Engine::Vector3 _position{0, 0, 0};
    Engine::Vector3 _velocity{0, 0, 0};
    // Of unit length, as a rotation must be; all zeros would describe no rotation.
    Engine::Quaternion _lookRotation{1, 0, 0, 0};
};

}  // namespace Entities::Components::Common::WorldTransforms::Remote
