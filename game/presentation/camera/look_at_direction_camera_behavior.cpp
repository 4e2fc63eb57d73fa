/*
 * Places the camera each frame on the line between a near and a far point, both laid out in the
 * target's own frame. Update smooths the target's position, shifts the far point by a damped lag
 * and lets a sphere cast decide how far along the line the camera may stand. Position and rotation
 * then come from that same fraction. The smoothed position, the lag and the fraction carry over
 * between frames; Reset clears the lag and makes the next Update take the target's position
 * unsmoothed.
 */
#include "game/presentation/camera/look_at_direction_camera_behavior.h"

#include "platform/assets/registry.h"
#include "platform/base/clock.h"
#include "platform/physics/physics.h"

namespace GameCore::Cameras::Configurations {

REGISTER_TYPE(CameraDirectionConfiguration)
REGISTER_TYPE(AvatarVisibilityConfiguration)

}

namespace GameCore::Cameras::Behaviors {

using namespace Engine;

void DirectionFollower::Update(const Interfaces::ICameraTarget& target, Interfaces::ICameraTransform& camera) {
    Vector3 position, forward, up;
    target.GetTransform(position, forward, up);
    // Otherwise each frame covers a share of the remaining distance: with a Delta of 0.02 and a
    // Smoothing of 5, a tenth of it.
    const bool smoothed = _config.Smoothing > 0 && !_wantReset;
    _targetPosition = smoothed ? Lerp(_targetPosition, position, Time::Delta() * _config.Smoothing) : position;

    const Quaternion frame = LookRotation(forward, up);
    const Vector3 nearPoint = _targetPosition + frame * Vector3(0, _config.MinCameraHeight, _config.MinCameraFwdOffset);
    Vector3 farPoint = _targetPosition + frame * Vector3(0, _config.MaxCameraHeight, _config.MaxCameraFwdOffset);
    if (_config.DampingEnabled) {
        UpdateLag(frame, forward, up);
        farPoint += frame * _localDumpOffset;
    }
    // Has to come before the pose is set, because it settles the _directionLerp that both the
    // position and LocalRotation read.
    UpdateOcclusion(nearPoint, farPoint);

    camera.SetPosition(Lerp(nearPoint, farPoint, _directionLerp));
    camera.SetRotation(frame * LocalRotation(camera.HalfFov()));
    // Cleared last, since UpdateLag reads it too.
    _wantReset = false;
}

void DirectionFollower::Reset() {
    _dampVelocity = _localDumpOffset = {};
    _wantReset = true;
}

void DirectionFollower::UpdateLag(Quaternion frame, Vector3 forward, Vector3 up) {
    // After a reset the cached position and direction date from before it, so the first frame
    // skips the comparison and only records new ones.
    if (!_wantReset) {
        // A turn leans the camera to the other side, one unit for half a turn.
        Vector3 lag = Inverse(frame) * (_cachedPosition - _targetPosition);
        // A signed angle of 90 degrees takes 0.5 from x.
        lag.x -= SignedAngle(_oldFwd, forward, up) * DegreesToRadians / Pi;
        _localDumpOffset += lag * _config.OffsetMultiplier;
    }
    for (int axis = 0; axis < 3; ++axis) {
        _localDumpOffset[axis] = SmoothDamp(_localDumpOffset[axis], 0, _dampVelocity[axis], _config.DumpTime[axis],
                                            _config.DumpMaxSpeed[axis], Time::Delta());
    }
    _oldFwd = forward;
    _cachedPosition = _targetPosition;
}

// In at once, so that no frame shows the inside of a wall; out gently.
void DirectionFollower::UpdateOcclusion(Vector3 nearPoint, Vector3 farPoint) {
    const float length = Distance(nearPoint, farPoint);
    RaycastHit hit;
    if (Physics::SphereCast(nearPoint, _config.OcclusionRadius, farPoint - nearPoint, hit, length,
                            _config.CollisionLayerMask)) {
        // A hit at 2 on a line of 8 puts the camera at 0.25.
        _directionLerp = hit.distance / length;
    } else {
        // From 0.25, with a Delta of 0.02 and a MovementSpeed of 5, this frame reaches 0.325.
        _directionLerp = Lerp(_directionLerp, MaxDirectionLerp, Time::Delta() * _config.MovementSpeed);
    }
}

Quaternion DirectionFollower::LocalRotation(float halfFov) const {
    // Tilts until the upper edge of the view points at the ground ahead.
    const auto pitch = [&](float forwardOffset, float height) {
        // With no lag, a height of 3, an offset of 1 and a range of 2 give 45 degrees; half a view
        // of 30 makes the pitch 75.
        const float down = std::atan2(_localDumpOffset.y + height, forwardOffset + _config.VisibilityRange);
        return AngleAxis(halfFov + down * RadiansToDegrees, Axis::Right);
    };
    const float aside = std::atan2(std::abs(_localDumpOffset.x), _config.VisibilityRange);
    const Quaternion lean = AngleAxis(aside * RadiansToDegrees * Sign(_localDumpOffset.x), Axis::Up);
    const Quaternion nearPitch = pitch(_config.MinCameraFwdOffset, _config.MinCameraHeight);
    // Only the far rotation leans, so the lean fades as the camera is pushed towards the near
    // point.
    const Quaternion farRotation = lean * pitch(_config.MaxCameraFwdOffset, _config.MaxCameraHeight);
    return Lerp(nearPitch, farRotation, _directionLerp);
}

}
