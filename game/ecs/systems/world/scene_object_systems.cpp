/*
 * Turns tagged map objects into working entities, then keeps the state of objectives in step with
 * their views. The base system waits until an entity has both its scene object id and its network
 * id, finds the object's data and calls the derived builder if the object carries that builder's
 * tag. The data stays on the entity, so the first system to need it looks it up and the others
 * reuse it. The objective systems react to components such as those the builders add: they
 * register capture points, carry Finished over to Active, and Active over to the interaction view.
 */
#include "game/ecs/systems/world/scene_object_systems.h"

#include "game/ecs/entities/interaction/game_triggers.h"
#include "game/ecs/entities/scene_objects/scene_object_manager.h"
#include "game/ecs/systems/system_helpers.h"
#include "game/gameplay/combat/interaction/triggers/user_time_recorder.h"
#include "game/gameplay/combat/interaction/views/interactive_views.h"
#include "game/gameplay/modes/objectives/game_objectives_data.h"
#include "game/gameplay/modes/objectives/objective_manager.h"
#include "game/settings/data/resources_data_context.h"

namespace Entities::EntitySystems {

// The tag is hashed once, here, because the object's data lists hashes and not names.
SceneObjectBuildSystemBase::SceneObjectBuildSystemBase(GameContext& context, ISceneObjectManager& sceneObjects,
                                                       const std::string& sceneObjectTag)
    : GameReactiveSystem(context, AllOf(Kind::SceneObjectId, Kind::UniqueNetworkId)),
      _sceneObjects(sceneObjects),
      _sceneObjectHash(sceneObjects.TagToHash(sceneObjectTag)) {}

void SceneObjectBuildSystemBase::Process(GameEntity& entity) {
    // The order matters: Hashes can be read only after the first call has made sure that the
    // component is there. An object with several tags passes this test in the system of each, so
    // more than one builder may add to the same entity.
    if (EnsureSceneObjectData(entity) && ContainsSystemHash(entity.sceneObjectData().Value.Hashes))
        BuildSceneObjectEntity(entity);
}

// Only the id travels, so every client but the one that made the entity looks the object up in its own map.
bool SceneObjectBuildSystemBase::EnsureSceneObjectData(GameEntity& entity) const {
    if (entity.hasSceneObjectData()) return true;
    GameCore::SceneObjects::SceneObjectData data;
    // An id that is not found leaves the entity as it was, and nothing is built for it in this
    // run.
    if (!_sceneObjects.TryGetSceneObjectById(entity.sceneObjectId().Value, data)) return false;
    entity.AddSceneObjectData(std::move(data));
    return true;
}

bool SceneObjectBuildSystemBase::ContainsSystemHash(std::span<const uint32_t> hashes) const {
    // Only presence counts, so a hash listed twice still builds the entity once in a run.
    return std::ranges::count(hashes, _sceneObjectHash) > 0;
}

CapturePointSceneObjectConstructSystem::CapturePointSceneObjectConstructSystem(GameContext& context,
                                                                               ISceneObjectManager& sceneObjects,
                                                                               IResourcesDataContext& dataCtx)
    : SceneObjectBuildSystemBase(context, sceneObjects, Tag),
      _gameObjectivesData(dataCtx.GetData<GameCore::GameObjectivesSystem::GameObjectivesData>()) {}

void CapturePointSceneObjectConstructSystem::BuildSceneObjectEntity(GameEntity& entity) {
    const auto* info = _gameObjectivesData.Find(Tag);
    // Leaves before the first flag is set, so an entity without objective data does not become
    // half a capture point.
    if (!info) return;
    entity.SetIsObjective(true);
    // Together with Objective this completes what CapturePointObjectiveCreationSystem waits for.
    entity.SetIsCapturePoint(true);
    entity.SetIsActive(true);
    entity.AddObjectiveValue(0);
    // The capture time is filled from the data's maximum objective value, while the value itself
    // starts at 0.
    entity.AddObjectiveCaptureTime(info->MaxObjectiveValue());
    entity.AddObjectiveIncrementPerSecond(info->ValueIncrementPerSecond());
    entity.AddObjectiveDecrementPerSecond(info->ValueDecrementPerSecond());
    entity.AddMinPlayersForActivate(info->MinPlayersForActivate());
    entity.AddPointsPerValue(info->PointsPerValue());
}

void TriggerSceneObjectConstructSystem::BuildSceneObjectEntity(GameEntity& entity) {
    using namespace GameCore::InteractionSystem::EntitiesInteraction::Triggers;
    const Engine::Node& object = *entity.sceneObjectData().Value.SceneObject;
    const auto handler = object.GetComponent<TriggerHandler>();
    if (!handler) return DebugLog::WarningFormat(LogCtg::Entities, "Trigger {0} has no TriggerHandler", object.Path());

    const auto collector = std::make_shared<GameLayer::GameEntities::Interaction::GameTriggerEntriesCollector>(entity);
    // The collector gets its trigger before it is put on the entity, so whoever reads the
    // component finds it already connected.
    collector->AddTrigger(*handler);
    entity.AddTriggerEntriesCollector(collector);
    entity.AddTriggerUserTimeRecorder(std::make_shared<UserTimeRecorder::UserTimeTriggerRecorder>());
}

void InteractiveViewObjectConstructSystem::BuildSceneObjectEntity(GameEntity& entity) {
    const Engine::Node& object = *entity.sceneObjectData().Value.SceneObject;
    const auto view = object.GetComponent<IView>();
    if (!view)
        return DebugLog::Warning(LogCtg::Entities,
                                 "Interaction game module cant create interaction object without view");

    // The object already stands in the map, so its view is taken from the node instead of being
    // created, and the entity's position is read from that view.
    view->Attach(entity);
    entity.AddEntityView(view);
    entity.AddPosition(view->Position());
    // Optional: without this component the entity still has its view, but
    // ObjectiveActiveStateChangedSystem passes it over.
    if (const auto interactive = object.GetComponent<GameLayer::Interaction::GameInteractiveView>())
        entity.AddInteractionView(interactive);
}

namespace GameObjectives {

CapturePointObjectiveCreationSystem::CapturePointObjectiveCreationSystem(
    GameContext& context, ICapturePointManager<GameEntity>& capturePointManager)
    : GameReactiveSystem(context, AllOf(Kind::Objective, Kind::CapturePoint)),
      _capturePointManager(capturePointManager) {}

void CapturePointObjectiveCreationSystem::Process(GameEntity& point) { _capturePointManager.RegisterPoint(point); }

// The removal of Finished has to trigger as well, or an objective that is reopened would stay
// inactive. The filter takes any entity, since one that has just lost Finished could not pass a
// filter that asks for it.
ObjectiveFinishActiveStateChangeSystem::ObjectiveFinishActiveStateChangeSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::Finished).AddedOrRemoved(), AnyEntity()) {}

void ObjectiveFinishActiveStateChangeSystem::Process(GameEntity& objective) {
    objective.SetIsActive(!objective.isFinished());
}

// InteractionView is in the trigger so that a view that arrives after Active still learns the
// state. The filter asks for InteractionView, which Process dereferences, but not for Active,
// whose loss must reach the view as false.
ObjectiveActiveStateChangedSystem::ObjectiveActiveStateChangedSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::InteractionView, Kind::Active).AddedOrRemoved(),
                         AllOf(Kind::InteractionView)) {}

void ObjectiveActiveStateChangedSystem::Process(GameEntity& objective) {
    objective.interactionView().Value->SetActiveInteraction(objective.isActive());
}

}

}
