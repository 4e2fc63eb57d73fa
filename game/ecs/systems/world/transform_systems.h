#pragma once

#include "game/ecs/systems/system_bases.h"

// A character's transform on its way from the client that manages it to the others, which show it a moment late,
// between two of the samples that they have.
namespace Entities::EntitySystems::Characters {

namespace Remote {

class SetPositionToRemoteSystem final : public GameReactiveSystem {
public:
    explicit SetPositionToRemoteSystem(GameContext& context);

private:
    void Execute(const GameEntities& entities) override;
    void Process(GameEntity& entity) override;
};

// Leaves the replicated velocity alone while it hardly changes.
class SetLocalVelocityToRemoteSystem final : public GameReactiveSystem {
public:
    explicit SetLocalVelocityToRemoteSystem(GameContext& context);

private:
    void Execute(const GameEntities& entities) override;
    void Process(GameEntity& entity) override;
};

class SetLookDirectionToRemoteSystem final : public GameReactiveSystem {
public:
    explicit SetLookDirectionToRemoteSystem(GameContext& context);

private:
    void Execute(const GameEntities& entities) override;
    void Process(GameEntity& entity) override;
};

// Stamps the transform in every physics step, which is what makes a snapshot go out that often.
class SyncTransformTimeSystem final : public GameGroupSystem {
public:
    SyncTransformTimeSystem(GameContext& context, INetworkTimeManager& timeManager);

private:
    void Process(GameEntity& entity) override;

    INetworkTimeManager& _timeManager;
};

// Keeps a managed character's own history, from which it goes on if it passes to another client.
class SaveLocalInterpolatorState final : public GameGroupSystem {
public:
    SaveLocalInterpolatorState(GameContext& context, INetworkTimeManager& timeManager);

private:
    void Execute(const GameEntities& entities) override;
    void Process(GameEntity& entity) override;

    INetworkTimeManager& _timeManager;
};

}

// Feeds what was received to the interpolator.
class TransformSnapshotApplySystem final : public GameReactiveSystem {
public:
    TransformSnapshotApplySystem(GameContext& context, INetworkTimeManager& timeManager);

private:
    void Process(GameEntity& entity) override;

    INetworkTimeManager& _timeManager;
};

class InterpolateSystem final : public GameGroupSystem {
public:
    InterpolateSystem(GameContext& context, INetworkTimeManager& timeManager);

private:
    void Process(GameEntity& entity) override;

    INetworkTimeManager& _timeManager;
};

// Draws where characters walk and look. For developers; no group runs it.
class TransformDebugSystem final : public GameReactiveSystem {
public:
    explicit TransformDebugSystem(GameContext& context);

private:
    void Process(GameEntity& entity) override;
};

}
