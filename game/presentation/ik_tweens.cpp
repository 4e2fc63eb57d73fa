/*
 * Builds tweens from a target's getter and setter, so that a blend starts from the value the
 * target has and ends at the one asked for. Solvers and modifiers are driven through their member
 * functions, effectors through their plain weight fields.
 */
#include "game/presentation/ik_tweens.h"

namespace Utility::Tweens::Qlimb {

using namespace Engine;
using ::Tweens::To;
using ::Tweens::Tween;

namespace {

// The lambdas hold the field by reference, so `weight` must be a member of `effector`, the tween's
// owner, and never a local copy. An end value of 1.5 is taken as 1.
Tween TweenWeight(IkEffector& effector, float& weight, float endValue, float duration) {
    return To(
        &effector, [&weight] { return weight; }, [&weight](float value) { weight = value; }, Clamp01(endValue),
        duration);
}

}

Tween GlidexModuleQlimb::DoWeight(OffsetModifier& target, float endValue, float duration) {
    return To(target, &OffsetModifier::Weight, &OffsetModifier::SetWeight, Clamp01(endValue), duration);
}

Tween GlidexModuleQlimb::DoPositionWeight(IkSolver& target, float endValue, float duration) {
    return To(target, &IkSolver::PositionWeight, &IkSolver::SetPositionWeight, Clamp01(endValue), duration);
}

Tween GlidexModuleQlimb::DoPositionWeight(IkEffector& target, float endValue, float duration) {
    return TweenWeight(target, target.positionWeight, endValue, duration);
}

Tween GlidexModuleQlimb::DoRotationWeight(ArmSolver& target, float endValue, float duration) {
    return To(target, &ArmSolver::RotationWeight, &ArmSolver::SetRotationWeight, Clamp01(endValue), duration);
}

Tween GlidexModuleQlimb::DoRotationWeight(IkEffector& target, float endValue, float duration) {
    return TweenWeight(target, target.rotationWeight, endValue, duration);
}

::Tweens::Sequence GlidexModuleQlimb::DoArmIkWeight(ArmSolver& target, float endValue, float duration) {
    return ::Tweens::Sequence(target)
        .Join(DoPositionWeight(target, endValue, duration).SetEase(::Tweens::Ease::Linear))
        .Join(DoRotationWeight(target, endValue, duration).SetEase(::Tweens::Ease::Linear));
}

// A position has no 0..1 range, so the end value goes in unclamped.
Tween GlidexModuleQlimb::DoPosition(IkSolver& target, Vector3 endValue, float duration) {
    return To(target, &IkSolver::IkPosition, &IkSolver::SetIkPosition, endValue, duration);
}

}
