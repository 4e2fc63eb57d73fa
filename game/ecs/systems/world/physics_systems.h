#pragma once

#include "game/ecs/systems/system_bases.h"

// Keeps the physics world, and what follows from a velocity or a look, in step with the entities.
namespace Entities::EntitySystems {

// First in every physics step: notes the step's game time.
class FixedTimeSaveSystem final : public Ecs::IExecuteSystem {
public:
    FixedTimeSaveSystem(GameContext& gameContext, INetworkTimeManager& timeManager)
        : _gameContext(gameContext), _timeManager(timeManager) {}

    void Execute() override;

private:
    GameContext& _gameContext;
    INetworkTimeManager& _timeManager;
};

namespace Physics {

class SimulatePhysicsSystem final : public Ecs::IExecuteSystem {
public:
    void Execute() override;
};

class IsMovingCheckSystem final : public GameReactiveSystem {
public:
    explicit IsMovingCheckSystem(GameContext& context);

private:
    void Process(GameEntity& entity) override;
};

class FreezeVelocitySystem final : public GameHandleSystem {
public:
    explicit FreezeVelocitySystem(GameContext& context);

private:
    void Process(GameEntity& entity) override;
};

// So that this frame's shots meet the hit boxes where they are now.
class SyncTransformsSystem final : public GameReactiveSystem {
public:
    explicit SyncTransformsSystem(GameContext& context);

private:
    void Execute(const GameEntities& moved) override;
};

}

namespace Common {

// Views and the camera go by Rotation.
class DirectionToRotationConversionSystem final : public GameReactiveSystem {
public:
    explicit DirectionToRotationConversionSystem(GameContext& context);

private:
    void Process(GameEntity& entity) override;
};

}

}
