// A tracked point of a view, such as a muzzle, in world space.
#pragma once

#include "platform/base/maths.h"

namespace GameCore::Entities::Views::Components::TransformTrackers {

class IBoneTracker {
public:
    virtual ~IBoneTracker() = default;

    virtual Engine::Vector3 Position() const = 0;
    virtual Engine::Quaternion Rotation() const = 0;
};

}
