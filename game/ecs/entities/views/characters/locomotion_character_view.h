// Makes a character walk, strafe, turn and die. A moving one faces where its entity does; a standing one keeps its feet
// planted until it has to step round.
#pragma once

#include "game/ecs/entities/views/characters/animate_component.h"
#include "game/ecs/model/listeners.h"

namespace GameLayer::GameEntities::Views::Components {

class LocomotionCharacterView : public AnimateComponentBase,
                                public IPositionListener,
                                public IRotationListener,
                                public IVelocityListener,
                                public IMovingListener,
                                public IDiedListener {
public:
    static constexpr float AnglePerSecond = 90;

    bool RotationIsAnimate() const { return _rotationIsAnimate; }

    void OnPositionChanged(Engine::Vector3 value) override { _rootTransform->SetPosition(value); }
    void OnRotationChanged(Engine::Quaternion value) override;
    void OnVelocityChanged(Engine::Vector3 value) override;
    void OnMovingChanged(bool isMoving) override;
    void OnDiedChanged(bool isDied) override;

    void DoAnimate(float deltaTime) override;
    void ResetState() override;

    STORED_FIELDS_WITH(AnimateComponentBase, _rootTransform, _rotationRightSafeZone, _rotationLeftSafeZone,
                       _leftAngleHardLimit, _rightAngleHardLimit, _delayBeforeRotate, _rotationDeadZone,
                       _applyAnimationMotion)

private:
    void OnAwake() override;
    void OnAnimatorMove();

    void ResetRotationLerp();
    void MovementDue();
    void SettleMovement();
    void RecalculateMovement();
    void TurnInPlace();
    void SnapToHardLimit();
    bool IsTurnDue() const;
    void StartTurn();
    float AngleToView(Engine::Vector3 from) const { return Engine::SignedAngle(from, _viewForward, _viewUp); }
    void TurnRoot(Engine::Quaternion by) { _rootTransform->SetRotation(_rootTransform->Rotation() * by); }

    Engine::Ref<Engine::Transform> _rootTransform;
    // Degrees. Within the safe zones a turn waits for the delay; past a hard limit the root is dragged along.
    float _rotationRightSafeZone = 5;
    float _rotationLeftSafeZone = 5;
    float _leftAngleHardLimit = 45;
    float _rightAngleHardLimit = 45;
    float _delayBeforeRotate = 3;
    float _rotationDeadZone = 2.5f;
    bool _applyAnimationMotion = true;

    bool _isDead = false;
    bool _isMoving = false;
    // The velocity and the view change several times a step, and only the step reads the blend that they give, so it
    // is worked out once, as the step begins, or before a view that would not have changed it comes in. An animator
    // that went back to its defaults meanwhile forgets it, as it would have forgotten the values set.
    bool _movementDue = false;
    uint32_t _movementDueSince = 0;
    Engine::Vector3 _velocity;
    Engine::Quaternion _targetRotation;
    Engine::Vector3 _viewForward;
    Engine::Vector3 _viewRight;
    Engine::Vector3 _viewUp;

    // The turn in place. Its times are NaN while there has been none, which fails every comparison.
    bool _animateRotationDirty = false;
    bool _rotationIsAnimate = false;
    float _animateAngle = 0;
    Engine::Quaternion _animateRotationTo;
    float _animateTime = 0;
    float _rotationChangeTime = -Engine::FloatMax;
    float _rotationLerp = 1;
    float _startRotateTime = 0;
};

}
