// A character's capsules. Both stand upright on their node's origin, which is the character's feet.
#pragma once

#include <memory>

#include "game/core/config/game_config_base.h"
#include "game/core/pooling/component_pool.h"
#include "platform/di/life_cycle.h"
#include "platform/physics/capsule_mover.h"

namespace GameCore::Entities::Characters::Physic {

// It adds the capsule to its node when there is none.
template <class TCapsule>
class StandingCapsule : public Engine::Component {
public:
    Engine::Vector3 Position() const { return GetTransform().Position(); }
    void SetPosition(Engine::Vector3 position) { GetTransform().SetPosition(position); }
    Engine::Vector3 Forward() const { return GetTransform().Forward(); }
    void SetForward(Engine::Vector3 direction) { GetTransform().SetForward(direction); }
    Engine::Quaternion Rotation() const { return GetTransform().Rotation(); }
    void SetRotation(Engine::Quaternion rotation) { GetTransform().SetRotation(rotation); }

    float BodyRadius() const { return _capsule->Radius(); }
    void SetBodyRadius(float radius) { _capsule->SetRadius(radius); }
    float BodyHeight() const { return _capsule->Height(); }
    // Height and centre change together, so the capsule grows upwards and its foot stays at the
    // node's origin: a height of 1.8 puts the centre at 0.9, and the capsule reaches from 0 to
    // 1.8.
    void SetBodyHeight(float height) {
        _capsule->SetHeight(height);
        _capsule->SetCenter(Engine::Axis::Up * (height * 0.5f));
    }

protected:
    // Set in OnAwake; the body accessors go straight through it, so they need a component that is
    // awake.
    Engine::Ref<TCapsule> _capsule;

private:
    void OnAwake() override {
        _capsule = GetNode().template GetOrAddComponent<TCapsule>();
        // Setting the height to what it already is looks idle, but it moves the centre: a capsule
        // found on the node or newly added may have its centre elsewhere.
        SetBodyHeight(BodyHeight());
    }
};

// What bullets hit.
class EntityHitBox : public StandingCapsule<Engine::CapsuleCollider> {};

// One for each match.
class CharacterHitBoxPool : public Di::IInitializable {
public:
    void Initialize() override { InitializeOriginal(); }

    // A rented box is the caller's to hand back through Release.
    Engine::Ref<EntityHitBox> CreateHitBox();
    // False for one that is missing or destroyed.
    bool Release(const Engine::Ref<EntityHitBox>& hitBox);

private:
    void InitializeOriginal();
    Utility::Pooling::VessinComponentPool<EntityHitBox>& Pool() const;

    // Empty until Initialize, and replaced if that is called again.
    std::unique_ptr<Utility::Pooling::VessinComponentPool<EntityHitBox>> _pool;
};

// Moves a character through the scenery.
class CharacterMotor : public StandingCapsule<Engine::CapsuleMover> {
public:
    Engine::Vector3 LocalVelocity() const { return _capsule->Velocity(); }
    Engine::Vector3 WorldVelocity() const { return GetTransform().TransformDirection(LocalVelocity()); }
    // The squared length spares a root. There is no threshold, so the slightest velocity counts as
    // moving.
    bool IsMoving() const { return Engine::SqrLength(WorldVelocity()) > 0; }

    void DoMove(Engine::Vector3 moveVector) { _capsule->Move(moveVector); }
    // Turns a vector given in the node's own axes into world axes first; DoMove passes its vector
    // on untouched.
    void DoMoveLocal(Engine::Vector3 moveVector) { DoMove(GetTransform().TransformDirection(moveVector)); }
};

}

namespace GameCore::Entities::Characters::AI {

class AvatarPhysicsConfig : public Configuration::GameConfigBase {
public:
    const Engine::Ref<Engine::Node>& AvatarPhysics() const { return _avatarPhysics; }

    STORED_FIELDS(_avatarPhysics)

private:
    Engine::Ref<Engine::Node> _avatarPhysics;
};

}
