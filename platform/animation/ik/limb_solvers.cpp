/*
 * Bends arms and legs so that their ends reach goals in world space. Limb::Reach does the bending
 * for both solvers: ArmSolver calls it for one arm, BipedSolver for up to four limbs after
 * shifting the body, shoulders and thighs. An OffsetModifier registers with its BipedSolver on
 * waking and adds to the effector offsets at the start of a solve. Those offsets last for one
 * solve, so they have to be added again for the next.
 */
#include "platform/animation/ik/limb_solvers.h"

#include "platform/assets/registry.h"
#include "platform/base/clock.h"
#include "platform/base/prefetch.h"

namespace Engine {
namespace {

// In the figure's space: elbows go down and back, knees forward.
constexpr Vector3 ElbowHint{0, -1, -1};
constexpr Vector3 KneeHint{0, 0, 1};

// Turns the joint about its own position until the child lies in the direction of the point. The
// child's distance stays as it was, so only the direction of the point matters.
void PointChildAt(Transform& joint, const Transform& child, Vector3 point) {
    const Vector3 pivot = joint.Position();
    joint.SetRotation(Normalized(FromToRotation(child.Position() - pivot, point - pivot) * joint.Rotation()));
}

}

REGISTER_TYPE(ArmSolver)
REGISTER_TYPE(BipedSolver)

void Limb::Reach(Vector3 point, Vector3 bendHint) const {
    const Vector3 root = upper->Position();
    const Vector3 toMiddle = middle->Position() - root;
    const Vector3 toEnd = end->Position() - root;
    const Vector3 direction = Normalized(point - root);
    // Written as a negation so that a direction that is not a number is turned away too. An end
    // already at the point leaves the limb as it is.
    if (!(SqrLength(direction) > 0) || Near(root + toEnd, point)) return;

    const Vector3 bent = ProjectOnPlane(toMiddle, Normalized(toEnd));
    // The bend is the part of the upper bone square to the line from root to end. Turning it along
    // with that line keeps the limb bent to the same side; a nearly straight limb has no
    // dependable side, so the hint decides.
    const Vector3 side =
        Length(bent) > 1e-3f ? FromToRotation(toEnd, direction) * bent : ProjectOnPlane(bendHint, direction);

    // The law of cosines places the middle joint on the triangle of the two bones and the line to the point.
    const float first = Length(toMiddle);
    const float second = Distance(toMiddle, toEnd);
    // Keeps the triangle closable: a point out of reach straightens the limb, and the small margin
    // keeps the divisor below above zero when both bones are equally long. Bones of 5 and 5 with a
    // distance of 8 give along = 64 / 16 = 4 and across = 3.
    const float distance = Clamp(Distance(root, point), std::abs(first - second) + 1e-4f, first + second);
    const float along = (first * first - second * second + distance * distance) / (2 * distance);
    const float across = std::sqrt(std::max(first * first - along * along, 0.0f));
    // The upper joint goes first because turning it carries the middle and the end along; the
    // second call reads their new positions.
    PointChildAt(*upper, *middle, root + direction * along + Normalized(side) * across);
    PointChildAt(*middle, *end, point);
}

void ArmSolver::AskForOwnMemory() const { PrefetchBytes(this, sizeof(*this)); }

void ArmSolver::Solve() {
    if (!_arm.IsSet()) return;
    // Read before Reach, which turns the hand along with the bones above it.
    const Quaternion animated = _arm.end->Rotation();
    // At position weight 0 the goal is the hand's own position, so Reach changes nothing. The
    // rotation weight below still applies in full.
    _arm.Reach(Lerp(_arm.end->Position(), IkPosition(), PositionWeight()),
               GetTransform().TransformDirection(ElbowHint));
    _arm.end->SetRotation(Target() ? Slerp(animated, Target()->Rotation(), _rotationWeight) : animated);
}

void BipedSolver::OnLoaded() {
    // The order must match BipedEffector, whose values index the effectors.
    const Ref<Transform> joints[] = {_body,        _leftArm.upper, _rightArm.upper, _leftLeg.upper, _rightLeg.upper,
                                     _leftArm.end, _rightArm.end,  _leftLeg.end,    _rightLeg.end};
    for (size_t i = 0; i < _effectors.size(); ++i) _effectors[i].bone = joints[i];
}

void BipedSolver::AddModifier(OffsetModifier& modifier) {
    // The footprint is stored here so that AskForListed knows how much to ask for without reading
    // the modifier itself.
    _modifiers.push_back({&modifier, Owner(modifier), modifier.Footprint()});
}

// The effectors fill most of the solver, and a solve reads all of them.
void BipedSolver::AskForOwnMemory() const {
    PrefetchBytes(this, sizeof(*this));
    if (!_modifiers.empty()) PrefetchBytes(_modifiers.data(), _modifiers.size() * sizeof(Modifier));
}

void BipedSolver::AskForListed() const {
    for (const Modifier& modifier : _modifiers) {
        modifier.life.Prefetch();
        PrefetchBytes(modifier.modifier, modifier.bytes);
    }
}

// A modifier added meanwhile waits for the next solve.
void BipedSolver::ModifyOffsets() {
    for (size_t i = 0, count = _modifiers.size(); i < count; ++i) {
        if (const Modifier& entry = _modifiers[i]; entry.life.IsAlive()) entry.modifier->ModifyOffset();
    }
}

std::vector<Ref<Transform>> BipedSolver::Bones() const {
    // The middle joints have no effector, but Reach turns them, so they must be listed for their
    // pose to be undone before the next solve.
    std::vector<Ref<Transform>> bones{_leftArm.middle, _rightArm.middle, _leftLeg.middle, _rightLeg.middle};
    for (const IkEffector& effector : _effectors) bones.push_back(effector.bone);
    return bones;
}

Vector3 BipedSolver::Displacement(const IkEffector& effector) const {
    if (!effector.bone) return {};
    // The effector's weight scales only the pull, while the solver's weight scales pull and offset
    // together. A pull of 2 at weight 0.5 with an offset of 1 the same way makes 2, and a solver
    // weight of 0.5 halves that to 1.
    const Vector3 pull = (effector.position - effector.bone->Position()) * Clamp01(effector.positionWeight);
    return IsFinite(pull + effector.positionOffset) ? (pull + effector.positionOffset) * PositionWeight() : Vector3();
}

void BipedSolver::Solve() {
    ModifyOffsets();
    // Every goal is taken from the animated pose, before anything has moved. Only the ends of limbs have goals: the
    // body, shoulders and thighs are shifted.
    constexpr size_t FirstEnd = static_cast<size_t>(BipedEffector::LeftHand);
    std::array<Vector3, 9> shifts, goals;
    std::array<Quaternion, 9> rotations;
    for (size_t i = 0; i < _effectors.size(); ++i) {
        IkEffector& effector = _effectors[i];
        shifts[i] = Displacement(effector);
        // Cleared only after Displacement has used it, and even when the joint is missing, so
        // offsets never build up.
        effector.positionOffset = {};
        if (i < FirstEnd || !effector.bone) continue;
        goals[i] = effector.bone->Position() + shifts[i];
        rotations[i] = Slerp(effector.bone->Rotation(), effector.rotation, effector.rotationWeight * PositionWeight());
    }

    for (size_t i = 0; i < FirstEnd; ++i) {
        // The shift is added to where the joint is now, so a joint that hangs from the body moves
        // by the body's shift and its own. A missing joint has a zero shift and is never
        // dereferenced.
        if (SqrLength(shifts[i]) > 0) _effectors[i].bone->SetPosition(_effectors[i].bone->Position() + shifts[i]);
    }

    size_t end = FirstEnd;
    // Same order as the effectors from LeftHand on. The index advances past a limb that is not set
    // too, so the later limbs still get their own goals.
    for (const Limb* limb : {&_leftArm, &_rightArm, &_leftLeg, &_rightLeg}) {
        if (limb->IsSet()) {
            limb->Reach(goals[end], GetTransform().TransformDirection(end < FirstEnd + 2 ? ElbowHint : KneeHint));
            limb->end->SetRotation(rotations[end]);
        }
        ++end;
    }
}

void OffsetModifier::OnAwake() {
    // An assigned solver is kept; otherwise one is looked for among the parents. With neither, the
    // modifier is never registered.
    if (!_ik) _ik = GetComponentInParent<BipedSolver>();
    if (_ik) _ik->AddModifier(*this);
}

int OffsetModifier::Frame() const { return Time::FrameCount(); }

void OffsetModifier::ModifyOffset() {
    if (!WouldModify()) return;
    // Marks the frame as used, so a second solve in the same frame gets no offset from this
    // modifier.
    _lastFrame = Frame();
    OnModifyOffset();
}

}
