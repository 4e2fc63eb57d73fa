#pragma once

#include "game/ecs/systems/system_bases.h"

// Starts effects and projectiles once their views are attached.
namespace Entities::EntitySystems::DynamicObjects {

class EffectParentingSystem final : public GameReactiveSystem {
public:
    explicit EffectParentingSystem(GameContext& context);

private:
    void Process(GameEntity& effect) override;
};

class ProjectileViewControlSystem final : public GameReactiveSystem {
public:
    explicit ProjectileViewControlSystem(GameContext& context);

private:
    void Process(GameEntity& projectile) override;
};

// An effect that was given no lifetime lasts as long as it plays.
class EffectExecuteSystem final : public GameReactiveSystem {
public:
    explicit EffectExecuteSystem(GameContext& context);

private:
    void Process(GameEntity& effect) override;
};

}
