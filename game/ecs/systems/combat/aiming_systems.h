#pragma once

#include "game/ecs/systems/system_bases.h"

// Where a character points its weapon, and what picks its enemy.
namespace Entities::EntitySystems::Aiming {

// The view aims straight ahead, whatever the camera does.
class AimTargetSystem final : public GameReactiveSystem {
public:
    explicit AimTargetSystem(GameContext& context);

private:
    void Process(GameEntity& character) override;
};

// A character keeps its targeting manager for life: its interest group reports to that one.
class CharacterTargetingCreationSystem final : public GameReactiveSystem {
public:
    explicit CharacterTargetingCreationSystem(GameContext& context);

private:
    void Process(GameEntity& character) override;
};

}
