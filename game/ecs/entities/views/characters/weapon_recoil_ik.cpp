#include "game/ecs/entities/views/characters/weapon_recoil_ik.h"

#include "platform/animation/ik/aim_solver.h"
#include "platform/assets/registry.h"
#include "platform/base/clock.h"
#include "platform/base/random.h"

namespace GameLayer::GameEntities::Views::Components {

using namespace Engine;

REGISTER_TYPE(WeaponRecoilIk)

void WeaponRecoilIk::RecoilOffset::Start() {
    if (_additivity > 0) _additiveOffset = ClampLength(_lastOffset * _additivity, _maxAdditiveOffsetMag);
}

void WeaponRecoilIk::RecoilOffset::Apply(BipedSolver& solver, Quaternion look, float masterWeight, float remaining) {
    _additiveOffset *= Clamp01(remaining);
    _lastOffset = look * (offset * masterWeight) + look * _additiveOffset;
    for (const EffectorLink& link : _effectorLinks) {
        solver.Effector(link.Effector()).positionOffset += _lastOffset * link.Weight();
    }
}

void WeaponRecoilIk::RecoilOffset::Hold(float remaining) {
    _heldAdditiveOffset = _additiveOffset;
    _additiveOffset *= Clamp01(remaining);
}

bool WeaponRecoilIk::IsFinished() const { return Now() > _endTime; }

bool WeaponRecoilIk::IsRecoiling() const { return Now() < _endTime; }

float WeaponRecoilIk::Now() const { return _solvesHeld ? _held.now : _solvesRested ? _rested.now : Time::Now(); }

int WeaponRecoilIk::Frame() const {
    return _solvesHeld ? _held.frame : _solvesRested ? _rested.frame : OffsetModifier::Frame();
}

void WeaponRecoilIk::NoteRestedStep() { _rested = {Time::Now(), Time::Delta(), OffsetModifier::Frame()}; }

bool WeaponRecoilIk::MayHold() const { return _initiated && !_aimIkSolvedLast && !_handRotationsSet; }

// As OnModifyOffset, less what it works out from the pose.
void WeaponRecoilIk::Hold() {
    _held = {Time::Now(), Time::Delta(), Frame(),        LastFrame(), _modifiedFrame,
             _blendTime,  _blendWeight,  _currentWeight, _aimIkAxis};
    SetLastFrame(_held.frame);
    _modifiedFrame = _held.frame;
    if (_aimIK) _aimIkAxis = _aimIK->AimAxis();
    const float remaining = Advance();
    for (RecoilOffset& offset : _offsets) offset.Hold(remaining);
}

void WeaponRecoilIk::BeginHeldSolve() {
    SetLastFrame(_held.lastFrame);
    _modifiedFrame = _held.modifiedFrame;
    _blendTime = _held.blendTime;
    _blendWeight = _held.blendWeight;
    _currentWeight = _held.currentWeight;
    _aimIkAxis = _held.aimIkAxis;
    for (RecoilOffset& offset : _offsets) offset.Unhold();
    _solvesHeld = true;
}

void WeaponRecoilIk::Fire(float magnitude, float animationWeight, float blendTime, float duration) {
    _blendTime = blendTime;
    _currentWeight = animationWeight;
    _duration = duration;
    // From the match's stream, not that of what is shown: the kick turns the hands, from which the muzzle hangs, and
    // shots leave from the muzzle.
    _magnitudeMlp = magnitude + Random::Shared().Value() * magnitude * _magnitudeRandom;
    _randomRotation = Euler(_rotationRandom * Random::Shared().Value());
    for (RecoilOffset& offset : _offsets) offset.Start();
    _blendWeight = IsRecoiling() ? 0 : 1;
    _endTime = Now() + _duration;
}

void WeaponRecoilIk::SetHandRotations(Quaternion leftHandRotation, Quaternion rightHandRotation) {
    _primaryHandRotation = _handedness == Handedness::Left ? leftHandRotation : rightHandRotation;
    _handRotationsSet = true;
}

void WeaponRecoilIk::OnModifyOffset() {
    _modifiedFrame = Frame();
    if (_aimIK) _aimIkAxis = _aimIK->AimAxis();
    if (!std::exchange(_initiated, true)) {
        Ik()->PostUpdate.Add(this, &WeaponRecoilIk::AfterFullBody);
        if (_aimIK) _aimIK->PostUpdate.Add(this, &WeaponRecoilIk::AfterAim);
    }
    if (IsRecoiling()) return Recoil();
    _rotationOffset = {};
    if (_secondHandTarget)
        SecondaryHandEffector().positionOffset = _secondHandTarget->Position() - SecondaryHand().Position();
}

float WeaponRecoilIk::Advance() {
    const float delta = _solvesHeld ? _held.delta : _solvesRested ? _rested.delta : Time::Delta();
    _blendTime = std::max(_blendTime, 0.0f);
    _blendWeight = _blendTime > 0 ? std::min(_blendWeight + delta / _blendTime, 1.0f) : 1;
    const float remaining = (_endTime - Now()) / _duration;
    _currentWeight = Lerp(_currentWeight, _recoilWeight.Evaluate(remaining) * _magnitudeMlp, _blendWeight);
    return remaining;
}

void WeaponRecoilIk::Recoil() {
    const float remaining = Advance();
    const Quaternion look = _randomRotation * LookRotation();
    for (RecoilOffset& offset : _offsets) offset.Apply(*Ik(), look, _currentWeight, remaining);
    TurnPrimaryHand();
    if (_secondHandTarget) CarrySecondaryHand();
    if (_aimIK && _aimIkSolvedLast) {
        _aimIK->SetAimAxis(Inverse(Ik()->GetTransform().Rotation()) * Inverse(_rotationOffset) * _aimIkAxis);
    }
}

Quaternion WeaponRecoilIk::LookRotation() const {
    const Transform& root = Ik()->GetTransform();
    if (!_aimIK || !_aimIK->Aimed() || _aimIkSolvedLast) return root.Rotation();
    return Engine::LookRotation(_aimIK->IkPosition() - _aimIK->Aimed()->Position(), root.Up());
}

void WeaponRecoilIk::TurnPrimaryHand() {
    if (!std::exchange(_handRotationsSet, false)) _primaryHandRotation = PrimaryHand().Rotation();
    const Quaternion kicked = Euler(_randomRotation * _primaryHandRotation * _handRotationOffset);
    _rotationOffset = Lerp(Quaternion(), kicked, _currentWeight);
    _handRotation = _rotationOffset * _primaryHandRotation;
}

// The second hand goes where its grip will be once the primary hand has been kicked.
void WeaponRecoilIk::CarrySecondaryHand() {
    const Vector3 hand = PrimaryHand().Position();
    const Quaternion intoHand = Inverse(PrimaryHand().Rotation());
    const Vector3 grip = intoHand * (_secondHandTarget->Position() - hand);
    _secondaryHandRelativeRotation = intoHand * _secondHandTarget->Rotation();
    SecondaryHandEffector().positionOffset =
        hand + PrimaryHandEffector().positionOffset + _handRotation * grip - SecondaryHand().Position();
}

void WeaponRecoilIk::AfterFullBody() {
    // With no weight nothing was worked out for this pose, and the hands are the animation's.
    if (_modifiedFrame != Frame()) return;
    if (!IsRecoiling()) {
        if (_secondHandTarget) SecondaryHand().SetRotation(_secondHandTarget->Rotation());
        return;
    }
    PrimaryHand().SetRotation(_handRotation);
    if (_secondHandTarget) SecondaryHand().SetRotation(PrimaryHand().Rotation() * _secondaryHandRelativeRotation);
}

void WeaponRecoilIk::AfterAim() {
    if (_aimIkSolvedLast) _aimIK->SetAimAxis(_aimIkAxis);
}

IkEffector& WeaponRecoilIk::PrimaryHandEffector() const {
    return _handedness == Handedness::Left ? Ik()->LeftHandEffector() : Ik()->RightHandEffector();
}

IkEffector& WeaponRecoilIk::SecondaryHandEffector() const {
    return _handedness == Handedness::Left ? Ik()->RightHandEffector() : Ik()->LeftHandEffector();
}

}
