#pragma once

#include "game/ecs/systems/system_bases.h"

// Bullets meet a character through its hit box: a pooled capsule that is linked to the entity and follows it for as
// long as it is not frozen.
namespace Entities::EntitySystems {

// Also resizes the hit box when the body's radius changes.
class HitBoxCreationSystem final : public GameReactiveSystem {
public:
    HitBoxCreationSystem(GameContext& context, CharacterHitBoxPool& pool);

private:
    void Process(GameEntity& character) override;
    void AddHitBox(GameEntity& character);

    CharacterHitBoxPool& _pool;
    int _layer;
    Engine::Ref<Engine::Transform> _rootTransform;
};

class CharacterHitBoxDestroySystem final : public GameReactiveSystem {
public:
    CharacterHitBoxDestroySystem(GameContext& context, CharacterHitBoxPool& characterHitBoxPool);

private:
    void Process(GameEntity& character) override;

    CharacterHitBoxPool& _characterHitBoxPool;
};

namespace Physics {

class HitBoxPositionUpdateSystem final : public GameReactiveSystem {
public:
    explicit HitBoxPositionUpdateSystem(GameContext& context);

private:
    void Execute(const GameEntities& characters) override;
    void Process(GameEntity& character) override;
};

}

}
