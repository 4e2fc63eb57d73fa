#pragma once

#include "game/ecs/systems/system_bases.h"

// Every character that this client manages, the player's too, moves as an agent of the navigation crowd. Within a frame
// the brains think, the agents are told where to go, the crowd steps, and its results are written back.
namespace Entities::EntitySystems {

// Rents a character's agent, and keeps its size and speed current.
class NavigationAgentCreationSystem final : public GameReactiveSystem {
public:
    explicit NavigationAgentCreationSystem(GameContext& context);

private:
    void Process(GameEntity& character) override;
};

// Returns the agent of a character that is destroyed, frozen or handed to another client.
class CharacterPhysicsDestroySystem final : public GameReactiveSystem {
public:
    explicit CharacterPhysicsDestroySystem(GameContext& context);

private:
    void Process(GameEntity& character) override;
};

namespace AI {

class AiBrainCreationSystem final : public GameReactiveSystem {
public:
    AiBrainCreationSystem(GameContext& context, IAiManager<GameEntity>& aiManager,
                          IBrainProvider<GameEntity>& brainProvider);

private:
    void Process(GameEntity& bot) override;

    IAiManager<GameEntity>& _aiManager;
    IBrainProvider<GameEntity>& _brainProvider;
};

class AiBrainRemoveSystem final : public GameReactiveSystem {
public:
    AiBrainRemoveSystem(GameContext& context, IAiManager<GameEntity>& aiManager);

private:
    void Process(GameEntity& bot) override;

    IAiManager<GameEntity>& _aiManager;
};

class AiBrainServiceSystem final : public Ecs::IExecuteSystem {
public:
    AiBrainServiceSystem(IAiManager<GameEntity>& aiManager, INetworkTimeManager& timeManager)
        : _aiManager(aiManager), _timeManager(timeManager) {}

    void Execute() override;

private:
    IAiManager<GameEntity>& _aiManager;
    INetworkTimeManager& _timeManager;
};

}

namespace Navigation {

// Sends a bot along a path to its target, and stops it when the target is taken away.
class AiMoveRequestSystem final : public GameReactiveSystem {
public:
    explicit AiMoveRequestSystem(GameContext& context);

private:
    void Process(GameEntity& bot) override;
};

}

namespace Physics {

// Steers a character that has a direction to walk in, and no target.
class AgentVelocitySystem final : public GameReactiveSystem {
public:
    explicit AgentVelocitySystem(GameContext& context);

private:
    void Execute(const GameEntities& characters) override;
    void Process(GameEntity& character) override;
};

class CrowdUpdateSystem final : public Ecs::IExecuteSystem, public Ecs::ITearDownSystem {
public:
    explicit CrowdUpdateSystem(INetworkTimeManager& timeManager) : _timeManager(timeManager) {}

    void Execute() override;
    void TearDown() override;

private:
    INetworkTimeManager& _timeManager;
};

class RefreshCrowdBasedDataSystem final : public GameGroupSystem {
public:
    explicit RefreshCrowdBasedDataSystem(GameContext& context);

private:
    void Execute(const GameEntities& characters) override;
    void Process(GameEntity& character) override;
};

}

}
