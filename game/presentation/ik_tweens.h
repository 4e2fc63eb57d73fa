// Tweens that blend inverse-kinematics poses in and out. Each belongs to its target; end weights are clamped to 0..1.
#pragma once

#include "platform/animation/ik/limb_solvers.h"
#include "platform/tween/tween.h"

namespace Utility::Tweens::Qlimb {

class GlidexModuleQlimb {
public:
    using Tween = ::Tweens::Tween;

    static Tween DoWeight(Engine::OffsetModifier& target, float endValue, float duration);
    static Tween DoPositionWeight(Engine::IkSolver& target, float endValue, float duration);
    static Tween DoPositionWeight(Engine::IkEffector& target, float endValue, float duration);
    static Tween DoRotationWeight(Engine::ArmSolver& target, float endValue, float duration);
    static Tween DoRotationWeight(Engine::IkEffector& target, float endValue, float duration);
    // Both weights together, linearly.
    static ::Tweens::Sequence DoArmIkWeight(Engine::ArmSolver& target, float endValue, float duration);
    static Tween DoPosition(Engine::IkSolver& target, Engine::Vector3 endValue, float duration);
};

}
