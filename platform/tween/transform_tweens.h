// Tweens of a transform, which owns them. Rotations are Euler degrees and take the shortest way.
#pragma once

#include "platform/tween/tween.h"

namespace Engine {
class Transform;
}

namespace Tweens {

Tween Move(Engine::Transform& target, Engine::Vector3 end, float duration);
Tween LocalMove(Engine::Transform& target, Engine::Vector3 end, float duration);
Tween Scale(Engine::Transform& target, Engine::Vector3 end, float duration);
Tween Rotate(Engine::Transform& target, Engine::Quaternion end, float duration);
Tween Rotate(Engine::Transform& target, Engine::Vector3 end, float duration);
Tween LocalRotate(Engine::Transform& target, Engine::Quaternion end, float duration);
Tween LocalRotate(Engine::Transform& target, Engine::Vector3 end, float duration);

// Turns by these degrees from where it stands, however many turns that is.

// Swings out by `punch` and settles back, `vibrato` swings a second. `elasticity` (0..1) is how far the swings reach
// to the other side.
Tween PunchRotation(Engine::Transform& target, Engine::Vector3 punch, float duration, int vibrato, float elasticity);

}  // namespace Tweens
