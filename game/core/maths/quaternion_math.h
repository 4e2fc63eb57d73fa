// Rotation helpers: rotations between vectors, angle and axis, angular velocities, integration and smoothing.
// Angles are in degrees and angular velocities in radians per second.
#pragma once

#include "platform/base/maths.h"

namespace Utility::Maths {

class QuaternionMath {
    using Quaternion = Engine::Quaternion;
    using Vector3 = Engine::Vector3;

public:
    static bool IsNaN(const Quaternion& q);
    static Quaternion Normalize(const Quaternion& q);

    // The shortest rotation between two directions; opposite ones give a half turn about defaultAxis.
    static Quaternion FromToRotation(Vector3 v1, Vector3 v2, Vector3 defaultAxis = {0, 1, 0});
    // The rotation for which start * result = end.
    static Quaternion FromToRotation(const Quaternion& start, const Quaternion& end);
    static Quaternion SpeedSlerp(const Quaternion& from, const Quaternion& to, float angularSpeed, float dt);

    static Vector3 NormalizeEuler(Vector3 angle);
    static Vector3 NormalizeEulerRad(Vector3 angle);

    // For an object whose own forward is not +z.
    static Quaternion AltForwardLookRotation(Vector3 dir, Vector3 forwardAxis, Vector3 upAxis);
    static Vector3 GetAltForward(const Quaternion& rot, Vector3 baseForward) { return rot * baseForward; }
    // Faces forward as far as it can while keeping up exactly up.
    static Quaternion FaceRotation(Vector3 forward, Vector3 up);

    // The angle lies in 0..360, and for the shortest form in 0..180.
    static void GetAngleAxis(const Quaternion& q, Vector3& axis, float& angle);
    static void GetShortestAngleAxisBetween(const Quaternion& a, const Quaternion& b, Vector3& axis, float& angle);

    static Quaternion DeltaRotation(Vector3 angularVelocity, float deltaTime);
    // In begin's own frame, whereas the next three work in world axes.
    static Vector3 AngularVelocity(const Quaternion& begin, const Quaternion& end, float deltaTime);
    static Quaternion AngularVelocityToDerived(const Quaternion& current, Vector3 angularVelocity);
    static Vector3 DerivedToAngularVelocity(const Quaternion& current, const Quaternion& derived);
    static Quaternion IntegrateRotation(const Quaternion& rotation, Vector3 angularVelocity, float deltaTime);

    // One frame's step. derived is the caller's running derivative and starts as all zeros.
    static Quaternion SmoothDamp(const Quaternion& rot, const Quaternion& target, Quaternion& derived, float time);
};

}
