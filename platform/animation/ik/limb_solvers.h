// The solvers that bend two-bone limbs: one arm, or all the limbs of a figure.
#pragma once

#include <array>
#include <functional>

#include "platform/animation/ik/ik_solver.h"
#include "platform/base/enum_names.h"

namespace Engine {

// Three joints, each below the one before. In content: {upper: LeftArm, middle: LeftForearm, end: LeftHand}.
struct Limb {
    Ref<Transform> upper, middle, end;

    bool IsSet() const { return upper && middle && end; }
    // Puts the end as near to the point as it reaches. The middle joint keeps the side it is bent to; a straight limb
    // bends towards `bendHint`.
    void Reach(Vector3 point, Vector3 bendHint) const;

    STORED_FIELDS(upper, middle, end)
};

class ArmSolver : public IkSolver {
public:
    // How much the hand takes on the target's rotation.
    float RotationWeight() const { return _rotationWeight; }
    void SetRotationWeight(float weight) { _rotationWeight = Clamp01(weight); }

    STORED_FIELDS_WITH(IkSolver, _arm, _rotationWeight)

private:
    void AskForOwnMemory() const override;
    std::vector<Ref<Transform>> Bones() const override { return {_arm.upper, _arm.middle, _arm.end}; }
    void Solve() override;

    Limb _arm;
    float _rotationWeight = 0;
};

enum class BipedEffector {
    Body,
    LeftShoulder,
    RightShoulder,
    LeftThigh,
    RightThigh,
    LeftHand,
    RightHand,
    LeftFoot,
    RightFoot
};
ENUM_NAMES(BipedEffector, Body, LeftShoulder, RightShoulder, LeftThigh, RightThigh, LeftHand, RightHand, LeftFoot,
           RightFoot)

// A handle on one joint of a figure. Everything is in world space.
struct IkEffector : Tracked {
    Ref<Transform> bone;
    // Where the joint is pulled, and how it is turned, as far as the weights say.
    Vector3 position;
    Quaternion rotation;
    float positionWeight = 0;
    float rotationWeight = 0;
    // Added on top, and cleared by every solve.
    Vector3 positionOffset;
};

class OffsetModifier;

// Moves the body, shoulders and thighs to their effectors, then bends the limbs until hands and feet are at theirs.
// Hands and feet keep their rotation in the world. Any limb may be left out.
class BipedSolver : public IkSolver {
public:
    IkEffector& Effector(BipedEffector which) { return _effectors.at(static_cast<size_t>(which)); }
    IkEffector& LeftHandEffector() { return Effector(BipedEffector::LeftHand); }
    IkEffector& RightHandEffector() { return Effector(BipedEffector::RightHand); }

    // Each solve first lets the modifiers add their offsets, in the order they were added; one that is gone is passed
    // over.
    void AddModifier(OffsetModifier& modifier);

    STORED_FIELDS_WITH(IkSolver, _body, _leftArm, _rightArm, _leftLeg, _rightLeg)
    void OnLoaded() override;

private:
    void AskForOwnMemory() const override;
    void AskForListed() const override;
    std::vector<Ref<Transform>> Bones() const override;
    void Solve() override;
    void ModifyOffsets();
    Vector3 Displacement(const IkEffector& effector) const;

    Ref<Transform> _body;
    Limb _leftArm, _rightArm, _leftLeg, _rightLeg;
    std::array<IkEffector, 9> _effectors;
    // Each with its life apart, so that both can be asked for at once.
    struct Modifier {
        OffsetModifier* modifier;
        Owner life;
        size_t bytes;
    };
    std::vector<Modifier> _modifiers;
};

// A component that adds to a figure's effector offsets just before it is solved: at most once a frame, and only while
// it is enabled and has weight. A subclass that overrides OnAwake calls this one's.
class OffsetModifier : public Component {
public:
    float Weight() const { return _weight; }
    void SetWeight(float weight) { _weight = Clamp01(weight); }
    const Ref<BipedSolver>& Ik() const { return _ik; }

    STORED_FIELDS(_weight, _ik)

protected:
    void OnAwake() override;
    virtual void OnModifyOffset() = 0;
    // How much of the object a modification reads, from its start, for the solver to ask for ahead.
    virtual size_t Footprint() const { return sizeof(OffsetModifier); }
    // The frame that a solve belongs to: the clock's, unless a subclass solves a step of an earlier frame again.
    virtual int Frame() const;
    // Whether a solve in this frame would let it modify the offsets.
    bool WouldModify() const { return Enabled() && !(_weight <= 0) && _lastFrame != Frame(); }
    // The frame of the last modification, for a subclass that keeps up what a solve put off would have done.
    int LastFrame() const { return _lastFrame; }
    void SetLastFrame(int frame) { _lastFrame = frame; }

private:
    friend class BipedSolver;

    void ModifyOffset();

    float _weight = 1;
    Ref<BipedSolver> _ik;
    int _lastFrame = -1;
};

}
