/*
 * Splits the building of map objects into a shared gate and one build step for each tag. The base
 * class resolves the object's data and tests its tag in a Process that is final, so a derived
 * class cannot skip those checks: it hands its tag to the constructor and supplies only the build
 * step. The systems in GameObjectives take over from there, working on the flags and views that an
 * entity holds and not on its tag.
 */
#pragma once

#include <span>
#include <string>

#include "game/ecs/systems/system_bases.h"

// A tagged object of the map arrives as an entity with little but its id. One system for each tag builds that tag's
// part of it, on every client.
namespace GameCore::GameObjectivesSystem {
// Declared and not included, as this header only holds a reference to it.
class GameObjectivesData;
}

namespace Entities::EntitySystems {

class SceneObjectBuildSystemBase : public GameReactiveSystem {
protected:
    SceneObjectBuildSystemBase(GameContext& context, ISceneObjectManager& sceneObjects,
                               const std::string& sceneObjectTag);

    // Called only when the entity holds SceneObjectData that lists this system's tag, so an
    // override may read the data without a test.
    virtual void BuildSceneObjectEntity(GameEntity& entity) = 0;

private:
    void Process(GameEntity& entity) final;
    // Const for the system but not for the entity, which may gain its SceneObjectData here.
    bool EnsureSceneObjectData(GameEntity& entity) const;
    bool ContainsSystemHash(std::span<const uint32_t> hashes) const;

    ISceneObjectManager& _sceneObjects;
    uint32_t _sceneObjectHash;
};

class CapturePointSceneObjectConstructSystem final : public SceneObjectBuildSystemBase {
public:
    CapturePointSceneObjectConstructSystem(GameContext& context, ISceneObjectManager& sceneObjects,
                                           IResourcesDataContext& dataCtx);

private:
    // Serves both as the scene object's tag and as the key for the objective's data, so the two
    // must use the same string. Being static, it can be passed to the base constructor before any
    // member exists.
    static constexpr const char* Tag = "capture_point";

    void BuildSceneObjectEntity(GameEntity& entity) override;

    // Fetched once in the constructor and held by reference, so the data must outlive the system.
    const GameCore::GameObjectivesSystem::GameObjectivesData& _gameObjectivesData;
};

class TriggerSceneObjectConstructSystem final : public SceneObjectBuildSystemBase {
public:
    TriggerSceneObjectConstructSystem(GameContext& context, ISceneObjectManager& sceneObjects)
        : SceneObjectBuildSystemBase(context, sceneObjects, "trigger") {}

private:
    void BuildSceneObjectEntity(GameEntity& entity) override;
};

class InteractiveViewObjectConstructSystem final : public SceneObjectBuildSystemBase {
public:
    InteractiveViewObjectConstructSystem(GameContext& context, ISceneObjectManager& sceneObjects)
        : SceneObjectBuildSystemBase(context, sceneObjects, "interactive_view") {}

private:
    void BuildSceneObjectEntity(GameEntity& entity) override;
};

namespace GameObjectives {

class CapturePointObjectiveCreationSystem final : public GameReactiveSystem {
public:
    CapturePointObjectiveCreationSystem(GameContext& context, ICapturePointManager<GameEntity>& capturePointManager);

private:
    void Process(GameEntity& point) override;

    ICapturePointManager<GameEntity>& _capturePointManager;
};

// An objective is active until it is finished.
class ObjectiveFinishActiveStateChangeSystem final : public GameReactiveSystem {
public:
    explicit ObjectiveFinishActiveStateChangeSystem(GameContext& context);

private:
    void Process(GameEntity& objective) override;
};

class ObjectiveActiveStateChangedSystem final : public GameReactiveSystem {
public:
    explicit ObjectiveActiveStateChangedSystem(GameContext& context);

private:
    void Process(GameEntity& objective) override;
};

}

}
