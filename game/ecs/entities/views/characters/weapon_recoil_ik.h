// Kicks a character's hands and arms after each shot, and between shots keeps its second hand on the weapon.
#pragma once

#include <vector>

#include "platform/animation/curve.h"
#include "platform/animation/ik/limb_solvers.h"

namespace Engine {
class AimSolver;
}

namespace GameLayer::GameEntities::Views::Components {

class WeaponRecoilIk : public Engine::OffsetModifier {
public:
    enum class Handedness { Right, Left };

    // One push, shared among effectors. What is left of it at the next shot adds to that one's.
    class RecoilOffset {
    public:
        class EffectorLink {
        public:
            Engine::BipedEffector Effector() const { return _effector; }
            float Weight() const { return _weight; }

            STORED_FIELDS(_effector, _weight)

        private:
            Engine::BipedEffector _effector = Engine::BipedEffector::Body;
            float _weight = 0;
        };

        void Start();
        // `remaining` runs from 1 at the shot to 0.
        void Apply(Engine::BipedSolver& solver, Engine::Quaternion look, float masterWeight, float remaining);
        // What Apply keeps of a step whose solve is put off, and going back to before it, for that solve.
        void Hold(float remaining);
        void Unhold() { _additiveOffset = _heldAdditiveOffset; }

        Engine::Vector3 offset;  // at full weight, in the space of the look

        STORED_FIELDS(offset, _additivity, _maxAdditiveOffsetMag, _effectorLinks)

    private:
        float _additivity = 1;
        float _maxAdditiveOffsetMag = 0.2f;
        std::vector<EffectorLink> _effectorLinks;
        Engine::Vector3 _additiveOffset;
        Engine::Vector3 _lastOffset;
        Engine::Vector3 _heldAdditiveOffset;
    };

    bool IsFinished() const;
    const Engine::Ref<Engine::Transform>& SecondHandTarget() const { return _secondHandTarget; }
    void SetSecondHandTarget(Engine::Ref<Engine::Transform> target) { _secondHandTarget = std::move(target); }

    void Fire(float magnitude, float animationWeight, float blendTime, float duration);
    // The rotation that the primary hand recoils from, for the next update only.
    void SetHandRotations(Engine::Quaternion leftHandRotation, Engine::Quaternion rightHandRotation);

    // Where nothing is drawn, a figure may put off the solves of the steps in which this kicks. Of a kick, only its
    // weights and its fading push go from one solve to the next, and they go by the clock alone; what else it works
    // out comes from the pose, and only the last solve before a read counts. Holding a step keeps up the first, and
    // the step's solve, put off, runs by that step's clock and from where the kick stood before it, so that it comes
    // out to the bit as it would have then. Holding asks that nothing else of the kick be carried from step to step:
    // no aim axis turned and no hand rotations given, and that its first solve, which hooks it to the solvers, has been
    // run. The second hand is carried from the pose of each solve alone.
    bool MayHold() const;
    // Whether this step's solve would kick.
    bool Kicks() const { return WouldModify() && IsRecoiling(); }
    // Keeps up a step that Kicks, whose solve is put off.
    void Hold();
    // Around the put-off solve of the last step held.
    void BeginHeldSolve();
    void EndHeldSolve() { _solvesHeld = false; }
    // A step in which this does not kick may have its solve put off as well: this notes the step's clock, and the
    // solve, between the two calls after it, runs by that clock, as the step's own would have, second hand and all.
    void NoteRestedStep();
    void BeginRestedSolve() { _solvesRested = true; }
    void EndRestedSolve() { _solvesRested = false; }

    STORED_FIELDS_WITH(OffsetModifier, _offsets, _aimIK, _aimIkSolvedLast, _handedness, _secondHandTarget,
                       _recoilWeight, _magnitudeRandom, _rotationRandom, _handRotationOffset, _duration, _blendTime)

private:
    void OnModifyOffset() override;
    size_t Footprint() const override { return sizeof(*this); }
    int Frame() const override;
    void AfterFullBody();
    void AfterAim();

    bool IsRecoiling() const;
    float Now() const;
    // Carries the kick's weights on by a step, and gives how much of it remains.
    float Advance();
    void Recoil();
    Engine::Quaternion LookRotation() const;
    void TurnPrimaryHand();
    void CarrySecondaryHand();

    Engine::IkEffector& PrimaryHandEffector() const;
    Engine::IkEffector& SecondaryHandEffector() const;
    Engine::Transform& PrimaryHand() const { return *PrimaryHandEffector().bone; }
    Engine::Transform& SecondaryHand() const { return *SecondaryHandEffector().bone; }

    std::vector<RecoilOffset> _offsets;
    Engine::Ref<Engine::AimSolver> _aimIK;
    bool _aimIkSolvedLast = false;
    Handedness _handedness = Handedness::Right;
    Engine::Ref<Engine::Transform> _secondHandTarget;
    Engine::Curve _recoilWeight;  // read from 1, at the shot, down to 0
    float _magnitudeRandom = 0.1f;
    Engine::Vector3 _rotationRandom;
    Engine::Vector3 _handRotationOffset;
    float _duration = 0.2f;
    float _blendTime = 0;

    bool _initiated = false;
    float _endTime = -1;
    float _blendWeight = 0;
    float _currentWeight = 0;
    float _magnitudeMlp = 1;
    bool _handRotationsSet = false;
    int _modifiedFrame = -1;
    Engine::Vector3 _aimIkAxis;
    Engine::Quaternion _randomRotation;
    Engine::Quaternion _primaryHandRotation;
    Engine::Quaternion _rotationOffset;
    Engine::Quaternion _handRotation;
    Engine::Quaternion _secondaryHandRelativeRotation;

    // The last step held: its clock, and what a solve carries on, as they stood before it.
    struct HeldStep {
        float now = 0;
        float delta = 0;
        int frame = -1;
        int lastFrame = -1;
        int modifiedFrame = -1;
        float blendTime = 0;
        float blendWeight = 0;
        float currentWeight = 0;
        Engine::Vector3 aimIkAxis;
    };
    HeldStep _held;
    // The clock of the last step rested without a kick.
    struct RestedStep {
        float now = 0;
        float delta = 0;
        int frame = -1;
    };
    RestedStep _rested;
    bool _solvesRested = false;
    bool _solvesHeld = false;
};

ENUM_NAMES(WeaponRecoilIk::Handedness, Right, Left)

}
