/*
 * Builds, measures and advances rotations held as quaternions, on top of glm, the Engine maths and
 * MathUtils. A turn of angle t is stored as cos(t/2) and axis * sin(t/2), which is why halves and
 * doublings run through the code. FromToRotation between quaternions feeds both the angle-axis and
 * the angular velocity measurements, and AngularVelocityToDerived feeds IntegrateRotation. Nothing
 * is kept between calls; SmoothDamp's running state belongs to the caller.
 */
#include "game/core/maths/quaternion_math.h"

#include <cmath>
#include <limits>

#include "game/core/maths/math_utils.h"
#include "platform/base/clock.h"

namespace Utility::Maths {
namespace {

using Engine::Quaternion;
using Engine::Vector3;

// A length or a time below this counts as zero.
constexpr float Vanishing = std::numeric_limits<float>::denorm_min();

Vector3 VectorPart(const Quaternion& q) { return {q.x, q.y, q.z}; }

}

// One NaN component makes the whole product NaN, but so does an infinity multiplied by a zero.
bool QuaternionMath::IsNaN(const Quaternion& q) { return std::isnan(q.x * q.y * q.z * q.w); }

Quaternion QuaternionMath::Normalize(const Quaternion& q) {
    return q / std::sqrt(q.x * q.x + q.w * q.w + q.y * q.y + q.z * q.z);
}

Quaternion QuaternionMath::FromToRotation(Vector3 v1, Vector3 v2, Vector3 defaultAxis) {
    const Vector3 axis = glm::cross(v1, v2);
    const float alignment = glm::dot(v1, v2);
    if (glm::dot(axis, axis) < Vanishing)
        return alignment > 0 ? Quaternion(1, Vector3(0)) : Normalize({0, defaultAxis});
    // The unnormalized parts are in proportion to 1 + cos t and sin t, which normalizing turns
    // into the half-angle form without trigonometry. Unit vectors 90 degrees apart give w = 1 and
    // an axis of length 1, so both become 0.707.
    return Normalize({std::sqrt(glm::dot(v1, v1) * glm::dot(v2, v2)) + alignment, axis});
}

Quaternion QuaternionMath::FromToRotation(const Quaternion& start, const Quaternion& end) {
    return glm::inverse(start) * end;
}

Quaternion QuaternionMath::SpeedSlerp(const Quaternion& from, const Quaternion& to, float angularSpeed, float dt) {
    return Engine::RotateTowards(from, to, angularSpeed * dt);
}

Vector3 QuaternionMath::NormalizeEuler(Vector3 angle) {
    return {MathUtils::NormalizeAngle(angle.x), MathUtils::NormalizeAngle(angle.y), MathUtils::NormalizeAngle(angle.z)};
}

Vector3 QuaternionMath::NormalizeEulerRad(Vector3 angle) {
    return {MathUtils::NormalizeAngleRad(angle.x), MathUtils::NormalizeAngleRad(angle.y),
            MathUtils::NormalizeAngleRad(angle.z)};
}

Quaternion QuaternionMath::AltForwardLookRotation(Vector3 dir, Vector3 forwardAxis, Vector3 upAxis) {
    return Engine::LookRotation(dir) * glm::inverse(Engine::LookRotation(forwardAxis, upAxis));
}

Quaternion QuaternionMath::FaceRotation(Vector3 forward, Vector3 up) {
    // The double cross product removes the part of forward that lies along up: up (0, 1, 0) and
    // forward (0, 1, 1) leave (0, 0, 1).
    return Engine::LookRotation(glm::cross(glm::cross(up, forward), up), up);
}

void QuaternionMath::GetAngleAxis(const Quaternion& q, Vector3& axis, float& angle) {
    // Rounding can push w just past 1, where acos would return NaN.
    const Quaternion unit = std::abs(q.w) > 1 ? Normalize(q) : q;
    const double w = unit.w;
    angle = static_cast<float>(2 * std::acos(w)) * 57.29578f;
    // Near a zero or full turn the vector part is too short to give a reliable direction, so the x
    // axis stands in.
    axis = std::sqrt(1 - w * w) < 0.001 ? Vector3(1, 0, 0) : glm::normalize(VectorPart(unit));
}

void QuaternionMath::GetShortestAngleAxisBetween(const Quaternion& a, const Quaternion& b, Vector3& axis,
                                                 float& angle) {
    const Quaternion relative = FromToRotation(a, b);
    // A quaternion and its negative are the same rotation; a non-negative w keeps acos within 90
    // degrees and the doubled angle within 180.
    GetAngleAxis(relative.w < 0 ? -relative : relative, axis, angle);
}

Quaternion QuaternionMath::DeltaRotation(Vector3 angularVelocity, float deltaTime) {
    const Vector3 half = angularVelocity * deltaTime * 0.5f;
    const float angle = glm::length(half);
    // Avoids 0 / 0 in the division by angle below.
    if (angle <= Vanishing) return {1, half};
    return {std::cos(angle), half * std::sin(angle) / angle};
}

Vector3 QuaternionMath::AngularVelocity(const Quaternion& begin, const Quaternion& end, float deltaTime) {
    const Quaternion relative = FromToRotation(begin, end);
    const Vector3 axis = VectorPart(relative);
    const float length = glm::length(axis);
    if (length < Vanishing) return 2.0f * axis;
    return axis * (2 * std::atan2(length, relative.w) / (length * deltaTime));
}

Quaternion QuaternionMath::AngularVelocityToDerived(const Quaternion& current, Vector3 angularVelocity) {
    return Quaternion(0, angularVelocity) * current * 0.5f;
}

Vector3 QuaternionMath::DerivedToAngularVelocity(const Quaternion& current, const Quaternion& derived) {
    return 2.0f * VectorPart(derived * glm::inverse(current));
}

Quaternion QuaternionMath::IntegrateRotation(const Quaternion& rotation, Vector3 angularVelocity, float deltaTime) {
    if (deltaTime < Vanishing) return rotation;
    // The straight-line step leaves the unit sphere, so the sum is brought back to unit length.
    return glm::normalize(rotation + AngularVelocityToDerived(rotation, angularVelocity) * deltaTime);
}

Quaternion QuaternionMath::SmoothDamp(const Quaternion& rot, const Quaternion& target, Quaternion& derived,
                                      float time) {
    if (Engine::Time::Delta() < Vanishing) return rot;

    // Damping toward the far sign would take the components the long way round.
    const Quaternion nearerTarget = glm::dot(rot, target) >= 0 ? target : -target;
    Quaternion result = rot;
    for (int i = 0; i < 4; ++i) result[i] = MathUtils::SmoothDamp(rot[i], nearerTarget[i], derived[i], time);
    result = glm::normalize(result);

    // Only the part of the derivative that turns the rotation is kept; the rest would just change its length.
    derived = derived - result * glm::dot(derived, result) / glm::dot(result, result);
    return result;
}

}
