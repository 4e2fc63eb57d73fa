/*
 * Keeps one pool of capsule hit boxes: Initialize builds it around a hidden box and a shelf node,
 * CreateHitBox rents from it and Release gives back. Initialize has to come first, since Pool
 * throws as long as there is no pool.
 */
#include "game/ecs/entities/views/physics/character_physics.h"

#include "platform/assets/registry.h"

namespace GameCore::Entities::Characters::Physic {

REGISTER_TYPE(EntityHitBox)
REGISTER_TYPE(CharacterMotor)

void CharacterHitBoxPool::InitializeOriginal() {
    const Engine::Ref<Engine::Node> node = Engine::Node::Create("CharacterHitBox");
    node->SetHidden(true);
    // A root that the pool made for itself would outlive the match, with every idle hit box under it.
    const Engine::Ref<Engine::Node> shelf = Engine::Node::Create("CharacterHitBoxes");
    _pool = std::make_unique<Utility::Pooling::VessinComponentPool<EntityHitBox>>(node->AddComponent<EntityHitBox>(),
                                                                                  nullptr, shelf->GetTransform());
}

Utility::Pooling::VessinComponentPool<EntityHitBox>& CharacterHitBoxPool::Pool() const {
    if (!_pool) throw Engine::NullReferenceError("_pool");
    return *_pool;
}

Engine::Ref<EntityHitBox> CharacterHitBoxPool::CreateHitBox() { return Pool().Rent(); }

bool CharacterHitBoxPool::Release(const Engine::Ref<EntityHitBox>& hitBox) {
    // Tested before Pool() is called, so an empty reference is answered with false even when
    // Initialize has not run.
    if (!hitBox) return false;
    Pool().Return(hitBox);
    return true;
}

}

namespace GameCore::Entities::Characters::AI {

REGISTER_TYPE(AvatarPhysicsConfig)

}
