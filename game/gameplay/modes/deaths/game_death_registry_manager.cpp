/*
 * Listens to every entity death between Initialize and Dispose, and passes on those whose owner is
 * the local player.
 */
#include "game/gameplay/modes/deaths/game_death_registry_manager.h"

#include "game/network/session/session_controller.h"

namespace GameLayer::GameModes {

void GameDeathRegistryManager::Initialize() {
    _entityDeathRegistry.EntityDeath.Add(this, &GameDeathRegistryManager::OnEntityDeath);
    _localId = _sessionController.LocalPlayerId();
}

void GameDeathRegistryManager::Dispose() {
    _entityDeathRegistry.EntityDeath.Remove(this, &GameDeathRegistryManager::OnEntityDeath);
    _lastLocalDeathData.reset();
}

void GameDeathRegistryManager::OnEntityDeath(const GameCore::Entities::LifeCircle::EntityDeathData<GameEntity>& death) {
    if (death.DeathData.DeadEntityOwnerId != _localId) return;
    // Stored before the event is raised, so a listener that reads LastLocalDeathData already finds
    // this death.
    _lastLocalDeathData = death.DeathData;
    LocalDeath(death.DeathData);
}

}
