// An upright capsule that is moved by hand and slides along whatever is in its way.
#pragma once

#include "platform/physics/collider.h"

namespace Engine {

class CapsuleMover : public CapsuleCollider {
public:
    // In world space.
    void Move(Vector3 displacement);
    // What the last Move achieved, per second of its frame.
    Vector3 Velocity() const { return _velocity; }

private:
    Vector3 _velocity;
};

}
