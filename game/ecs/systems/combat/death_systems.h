#pragma once

#include "game/ecs/systems/system_bases.h"

// What follows when the damage manager sets Died. A respawn is a new entity, so nothing here is ever undone.
namespace Entities::EntitySystems::Health {

// Reports the death with the damage record that decides who gets the credit, and so only once.
class EntityDeathRegistrationSystem final : public GameReactiveSystem {
public:
    EntityDeathRegistrationSystem(GameContext& context, IEntityDeathRegistry<GameEntity>& deathRegistry);

private:
    void Process(GameEntity& entity) override;

    IEntityDeathRegistry<GameEntity>& _deathRegistry;
};

// Freezing takes the weapon, the hit box and the crowd agent away.
class OnDiedCharacterFreezeSystem final : public GameReactiveSystem {
public:
    explicit OnDiedCharacterFreezeSystem(GameContext& context);

private:
    void Process(GameEntity& character) override { character.SetIsFrozen(true); }
};

class DropControlAvatarSystem final : public GameReactiveSystem {
public:
    DropControlAvatarSystem(GameContext& context, InputContext& inputContext);

private:
    void Process(GameEntity& character) override;

    InputContext& _inputContext;
};

}
