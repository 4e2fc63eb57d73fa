/*
 * Keeps HighlightCategory on teammates' avatars and active objectives, and passes its changes on
 * to the highlight manager. Four systems only add or remove the component; the last two watch the
 * component itself, so they need not know who changed it or why. All of them react to component
 * changes, so a change elsewhere, such as in the session's teams, wakes none of them.
 */
#include "game/ecs/systems/world/highlight_systems.h"

#include "game/network/session/session_controller.h"
#include "game/presentation/entity_highlight_manager.h"

namespace Entities::EntitySystems::HighlightSystems {

using GameLayer::HighlightsManagement::HighlightCategory;

// Excluding HighlightCategory keeps AddHighlightCategory from meeting an avatar that already has
// one.
TeammateAvatarsHighlightSystem::TeammateAvatarsHighlightSystem(GameContext& context,
                                                               ISessionController& sessionController)
    : GameReactiveSystem(context, AllOf(Kind::Character, Kind::Owner)
                                      .NoneOf(Kind::HighlightCategory, Kind::LocallyOwned, Kind::Destroy, Kind::Died)),
      _sessionController(sessionController) {}

void TeammateAvatarsHighlightSystem::Process(GameEntity& character) {
    if (_sessionController.InOneTeam(_sessionController.LocalPlayerId(), character.owner().Id))
        character.AddHighlightCategory(HighlightCategory::Teammate);
}

// Requiring HighlightCategory makes the removal valid, and the removal itself ends the match.
TeammateAvatarsRemoveHighlightingSystem::TeammateAvatarsRemoveHighlightingSystem(GameContext& context)
    : GameReactiveSystem(
          context,
          AllOf(Kind::Character, Kind::HighlightCategory).AnyOf(Kind::Destroy, Kind::Died).NoneOf(Kind::LocallyOwned)) {
}

void TeammateAvatarsRemoveHighlightingSystem::Process(GameEntity& character) { character.RemoveHighlightCategory(); }

ObjectivesHighlightSystem::ObjectivesHighlightSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::Objective, Kind::Active)) {}

void ObjectivesHighlightSystem::Process(GameEntity& objective) {
    // The trigger does not exclude the category, so an objective that left and rejoined the group
    // may still carry one.
    if (!objective.hasHighlightCategory()) objective.AddHighlightCategory(HighlightCategory::Objective);
}

// Marking an active objective changes nothing in the first group, hence the second.
ObjectiveRemoveHighlightsSystem::ObjectiveRemoveHighlightsSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::Objective, Kind::HighlightCategory, Kind::Active).Removed(),
                         AllOf(Kind::Objective, Kind::HighlightCategory, Kind::Destroy),
                         AllOf(Kind::Objective, Kind::HighlightCategory)) {}

void ObjectiveRemoveHighlightsSystem::Process(GameEntity& objective) {
    // The state is read again here because it may have changed since the collection: an objective
    // switched off and on again before the run is active, unmarked, and keeps its highlight.
    if (objective.isDestroy() || !objective.isActive()) objective.RemoveHighlightCategory();
}

// A replaced category is collected too, and registers the entity again under the new value. One
// marked with Destroy before the run is not registered.
HighlightedEntityRegisterSystem::HighlightedEntityRegisterSystem(GameContext& context,
                                                                 EntityHighlightManager& highlightManager)
    : GameReactiveSystem(context, AllOf(Kind::HighlightCategory), AllOf(Kind::HighlightCategory).NoneOf(Kind::Destroy)),
      _highlightManager(highlightManager) {}

void HighlightedEntityRegisterSystem::Process(GameEntity& entity) {
    _highlightManager.RegisterHighlightEntity(entity.highlightCategory().Value, entity);
}

// This system's own filter asks only that the category is still absent, so one taken and given
// back before the run leaves the registration standing.
HighlightedEntityUnRegisterSystem::HighlightedEntityUnRegisterSystem(GameContext& context,
                                                                     EntityHighlightManager& highlightManager)
    : GameReactiveSystem(context, AllOf(Kind::HighlightCategory).Removed()), _highlightManager(highlightManager) {}

void HighlightedEntityUnRegisterSystem::Process(GameEntity& entity) { _highlightManager.RemoveHighlightEntity(entity); }

}
