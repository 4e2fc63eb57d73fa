/*
 * Declares two reactive systems that mark characters by who owns them, and one executed system
 * that turns those marks and the distances between characters into NotVisible.
 */
#pragma once

#include "game/ecs/systems/system_bases.h"
#include "game/presentation/camera/camera_configurations.h"

// The player's characters observe, all others are observed, and one that no observer is near is NotVisible.
namespace Entities::EntitySystems::Visibility {

using GameCore::Cameras::Configurations::AvatarVisibilityConfiguration;

class VisibilityObservableMarkerSystem final : public GameReactiveSystem {
public:
    explicit VisibilityObservableMarkerSystem(GameContext& context);

private:
    void Process(GameEntity& character) override;
};

class VisibilityObserverMarkerSystem final : public GameReactiveSystem {
public:
    explicit VisibilityObserverMarkerSystem(GameContext& context);

private:
    void Process(GameEntity& character) override;
};

class VisibilityRecognizedMarkerSystem final : public Ecs::IExecuteSystem {
public:
    VisibilityRecognizedMarkerSystem(GameContext& context, Config<AvatarVisibilityConfiguration> visibilityConfig);

    void Execute() override;

private:
    Ecs::Group<GameEntity>& _observerGroup;
    Ecs::Group<GameEntity>& _observableGroup;
    // Members and not locals, so that their storage can be reused from one run to the next.
    GameEntities _observersBuffer;
    GameEntities _observablesBuffer;
    // The range times itself, computed once at construction, so compare it with squared lengths
    // only. A later change of the configuration does not reach it.
    float _visibilitySqrRange;
};

}
