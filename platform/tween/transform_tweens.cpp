/*
 * Makes tweens that read and write one property of a transform through a getter and a setter. Most
 * of them run to a given end value, while the punch computes an offset from the starting rotation
 * and comes back to it.
 */
#include "platform/tween/transform_tweens.h"

#include "platform/scene/node.h"

namespace Tweens {

using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector3;

namespace {

// Adds `offsetAt(progress)` to the local rotation that the target had when the tween started.
Tween TurnFromStart(Transform& target, float duration, std::function<Vector3(float)> offsetAt) {
    // The empty end value is not used, as the blend works from the start and the progress alone.
    // The lambdas refer to the target directly, so it is also passed as the owner, without which a
    // tween is no longer active.
    return Custom<Quaternion>(
        &target, [&target] { return target.LocalRotation(); },
        [&target](const Quaternion& rotation) { target.SetLocalRotation(rotation); }, {}, duration,
        [offsetAt = std::move(offsetAt)](const Quaternion& start, const Quaternion&, float progress) {
            return start * Engine::Euler(offsetAt(progress));
        });
}

}  // namespace

Tween Move(Transform& target, Vector3 end, float duration) {
    return To(target, &Transform::Position, &Transform::SetPosition, end, duration);
}

Tween LocalMove(Transform& target, Vector3 end, float duration) {
    return To(target, &Transform::LocalPosition, &Transform::SetLocalPosition, end, duration);
}

Tween Scale(Transform& target, Vector3 end, float duration) {
    return To(target, &Transform::LocalScale, &Transform::SetLocalScale, end, duration);
}

Tween Rotate(Transform& target, Quaternion end, float duration) {
    return To(target, &Transform::Rotation, &Transform::SetRotation, end, duration);
}

// A quaternion holds no full turns, so an end of 370 degrees arrives at the same rotation as 10.
Tween Rotate(Transform& target, Vector3 end, float duration) { return Rotate(target, Engine::Euler(end), duration); }

Tween LocalRotate(Transform& target, Quaternion end, float duration) {
    return To(target, &Transform::LocalRotation, &Transform::SetLocalRotation, end, duration);
}

Tween LocalRotate(Transform& target, Vector3 end, float duration) {
    return LocalRotate(target, Engine::Euler(end), duration);
}

Tween PunchRotation(Transform& target, Vector3 punch, float duration, int vibrato, float elasticity) {
    // A whole number of half waves brings the sine back to 0 at the end: vibrato 10 over 0.55
    // seconds gives 5 swings.
    const float swings = std::max(2.0f, std::floor(static_cast<float>(vibrato) * duration));
    const auto offsetAt = [punch, swings, back = Engine::Clamp01(elasticity)](float progress) {
        const float swing = std::sin(progress * swings * Engine::Pi) * (1.0f - progress);
        // With an elasticity of 0.25, a swing of -0.4 to the other side becomes -0.1.
        return punch * (swing < 0.0f ? swing * back : swing);
    };
    // The offset fades out by itself; the default ease would also bunch the swings at the start.
    return TurnFromStart(target, duration, offsetAt).SetEase(Ease::Linear);
}

}  // namespace Tweens
