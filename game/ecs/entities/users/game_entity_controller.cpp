/*
 * Answers policy questions straight from an entity's components and keeps no state of its own. A
 * missing component gives a false return and a placeholder in the out parameter.
 */
#include "game/ecs/entities/users/game_entity_controller.h"

#include "game/ecs/model/game/game_entity.h"

namespace GameLayer::GameEntities::Avatars {

bool GameEntityController::IsAlive(GameEntity& entity) const { return !entity.isDied() && !entity.isDestroy(); }

bool GameEntityController::TryGetRespawnTime(GameEntity& entity, float& time) const {
    // NaN fails every ordered comparison, so test the returned bool before using the time.
    time = entity.hasRespawnTime() ? entity.respawnTime().Value : Engine::NaN;
    return entity.hasRespawnTime();
}

bool GameEntityController::TryGetOwner(GameEntity& entity, GameCore::Network::UserId& owner) const {
    owner = entity.hasOwner() ? entity.owner().Id : GameCore::Network::UserId();
    return entity.hasOwner();
}

void GameEntityController::SetDestroy(GameEntity& entity) { entity.SetIsDestroy(true); }

}
