/*
 * Drives a character's animator from its velocity, view and death. While it moves, the root takes
 * the view's rotation at once; while it stands, the root lags behind and catches up through a turn
 * animation. The change handlers mostly record what is due, and DoAnimate then settles the
 * movement blend, considers a turn and advances the animator, in that order. OnAnimatorMove
 * carries the clip's motion back to the root.
 */
#include "game/ecs/entities/views/characters/locomotion_character_view.h"

#include "platform/animation/animator.h"
#include "platform/assets/registry.h"
#include "platform/base/clock.h"

namespace GameLayer::GameEntities::Views::Components {

using namespace Engine;

namespace {

constexpr AnimatorKey ForwardMovement = "ForwardMovement";
constexpr AnimatorKey StrafeMovement = "StrafeMovement";
constexpr AnimatorKey IsMoving = "IsMoving";
constexpr AnimatorKey MovingAnimationSpeed = "MovingAnimationSpeed";
constexpr AnimatorKey Rotate = "Rotate";
constexpr AnimatorKey RotateAngle = "RotateAngle";
constexpr AnimatorKey RotateSpeed = "RotateSpeed";
constexpr AnimatorKey Died = "Died";

constexpr float StandingSpeed = 0.01f;
constexpr float BlendPerSpeed = 0.25f;  // full strength at 4 m/s
constexpr float TurnWindowSeconds = 1;

}

REGISTER_TYPE(LocomotionCharacterView)

void LocomotionCharacterView::OnAwake() {
    AnimateComponentBase::OnAwake();
    if (!_rootTransform) _rootTransform = GetTransform();
    _rootTransform->SetRotation({});
    if (!_animator) return;
    _animator->SetApplyRootMotion(true);
    _animator->Moved.Add(this, &LocomotionCharacterView::OnAnimatorMove);
}

void LocomotionCharacterView::ResetState() {
    AnimateComponentBase::ResetState();
    _isDead = _isMoving = false;
    ResetRotationLerp();
}

void LocomotionCharacterView::ResetRotationLerp() {
    _animateRotationDirty = _rotationIsAnimate = false;
    // NaN stands for no turn and no pending change. Comparisons with it are false, so the tests
    // for a lerp below 1 fail until StartTurn sets it to 0.
    _animateTime = _rotationChangeTime = _rotationLerp = _startRotateTime = NaN;
    _rootTransform->SetRotation(_targetRotation);
}

void LocomotionCharacterView::OnRotationChanged(Quaternion value) {
    // A figure that stands takes a new view for its blend only with its next velocity: a blend still due is the one of
    // the view before this one.
    if (!_isMoving) SettleMovement();
    _viewForward = value * Axis::Forward;
    _viewUp = value * Axis::Up;
    _viewRight = value * Axis::Right;
    _targetRotation = value;
    if (_isMoving) {
        ResetRotationLerp();
        return MovementDue();
    }
    // Only the first change after a reset moves the root at once. Later ones leave a gap for
    // TurnInPlace to close.
    if (std::isnan(_rotationChangeTime)) _rootTransform->SetRotation(value);
    // Each change restarts the delay, so while the view keeps changing it is the safe zones that
    // bring on a turn.
    _rotationChangeTime = Time::Now();
    _animateRotationDirty = true;
}

void LocomotionCharacterView::OnVelocityChanged(Vector3 value) {
    _velocity = value;
    MovementDue();
}

void LocomotionCharacterView::OnMovingChanged(bool isMoving) {
    if (isMoving == _isMoving) return;
    _isMoving = isMoving;
    if (isMoving) {
        ResetRotationLerp();
        MovementDue();
    }
    _animator->SetBool(IsMoving, isMoving);
}

void LocomotionCharacterView::OnDiedChanged(bool isDied) {
    if (isDied) {
        _isDead = true;
        _animator->SetTrigger(Died);
    } else if (_isDead) {
        throw NotImplementedError("Resurrection is not working");
    }
}

void LocomotionCharacterView::MovementDue() {
    _movementDue = true;
    // Remembers the animator's reset count, so that SettleMovement can tell whether a reset came
    // in between.
    _movementDueSince = _animator->Resets();
}

void LocomotionCharacterView::SettleMovement() {
    // The flag is cleared either way. A blend noted before a reset is dropped, so it does not
    // overwrite the state that the reset left.
    if (std::exchange(_movementDue, false) && _movementDueSince == _animator->Resets()) RecalculateMovement();
}

void LocomotionCharacterView::RecalculateMovement() {
    const float speed = Length(_velocity);
    // The threshold also keeps a zero speed out of the division. Height is left out of the
    // heading.
    const Vector3 heading = speed > StandingSpeed ? Vector3(_velocity.x / speed, 0, _velocity.z / speed) : Vector3();
    const Vector2 alongView = Normalized(Vector2(Dot(heading, _viewRight), Dot(heading, _viewForward)));
    // Moving at 2 m/s to the view's right gives (0.5, 0).
    const Vector2 direction = ClampLength(alongView * speed * BlendPerSpeed, 1);
    _animator->SetFloat(MovingAnimationSpeed, speed);
    _animator->SetFloat(ForwardMovement, Clamp(direction.y, -1, 1));
    _animator->SetFloat(StrafeMovement, Clamp(direction.x, -1, 1));
}

void LocomotionCharacterView::DoAnimate(float deltaTime) {
    // Comes before the base call, or the animator would advance this frame with the old blend.
    SettleMovement();
    if (!_isMoving && !_isDead) TurnInPlace();
    AnimateComponentBase::DoAnimate(deltaTime);
}

void LocomotionCharacterView::TurnInPlace() {
    if (_rotationLerp < 1) {
        // Reaches 1 after _animateTime seconds, which ends the window in which OnAnimatorMove
        // takes the clip's rotation for a turn.
        _rotationLerp = (Time::Now() - _startRotateTime) / _animateTime;
        if (_rotationLerp >= 1) _rotationIsAnimate = false;
    }
    if (!_animateRotationDirty) return;
    _animateAngle = AngleToView(_rootTransform->RotationAlone() * Axis::Forward);
    // The dirty flag stays set, so the angle is measured again on the next call.
    if (std::abs(_animateAngle) < _rotationDeadZone) return;
    SnapToHardLimit();
    if (IsTurnDue()) StartTurn();
}

void LocomotionCharacterView::SnapToHardLimit() {
    // With a right limit of 90, an angle of 120 has an excess of 30: the root turns by 30 at once
    // and 90 is left for the animation.
    const float excess = _animateAngle - Clamp(_animateAngle, -_leftAngleHardLimit, _rightAngleHardLimit);
    if (excess == 0) return;
    TurnRoot(AngleAxis(excess, _viewUp));
    _animateAngle -= excess;
}

bool LocomotionCharacterView::IsTurnDue() const {
    if (Time::Now() - _rotationChangeTime >= _delayBeforeRotate) return true;
    // During a turn the root is still on its way, so the gap is measured from where that turn will
    // end. Measuring from the root would start a turn again for an angle already being covered.
    const float missing = _rotationIsAnimate ? AngleToView(_animateRotationTo * Axis::Forward) : _animateAngle;
    return missing > _rotationRightSafeZone || missing < -_rotationLeftSafeZone;
}

void LocomotionCharacterView::StartTurn() {
    _animator->SetFloat(RotateAngle, _animateAngle);
    _animator->SetTrigger(Rotate);
    // Larger angles play slower: an angle equal to AnglePerSecond gives 1, twice that gives 0.8,
    // and a very small one nearly 1.33.
    _animator->SetFloat(RotateSpeed, 1 / (0.75f + std::abs(_animateAngle) / AnglePerSecond * 0.25f));
    _animateTime = TurnWindowSeconds;
    _rotationIsAnimate = true;
    _rotationLerp = 0;
    _startRotateTime = Time::Now();
    // A later view change sets it again, so a new turn can start before this one ends.
    _animateRotationDirty = false;
    _animateRotationTo = _targetRotation;
}

void LocomotionCharacterView::OnAnimatorMove() {
    if (!_applyAnimationMotion) return;
    if (_rotationLerp < 1) TurnRoot(_animator->DeltaRotation());
    // The clip changes the root's position only for a dead figure.
    if (!_isDead) return;
    _rootTransform->SetPosition(_rootTransform->Position() + _animator->DeltaPosition());
    TurnRoot(_animator->DeltaRotation());
}

}
