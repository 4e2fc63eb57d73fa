/*
 * Finishes entities marked with Destroy in two steps: those with a network id are reported to the
 * entity factory, and marked entities are destroyed once their user retain count falls below one.
 * The report must come first, because its filter passes over an entity that is no longer enabled.
 */
#include "game/ecs/systems/world/destruction_systems.h"

#include "game/ecs/entities/factory/i_entity_factory.h"
#include "game/ecs/model/systems/debug_log_entity.h"
#include "game/ecs/systems/system_helpers.h"
#include "game/network/session/session_controller.h"

namespace Entities::EntitySystems::Characters {

MarkAsDestroySystem::MarkAsDestroySystem(GameContext& context, ISessionController& sessionController,
                                         IEntityFactory<GameEntity>& entityFactory)
    : GameReactiveSystem(context, AllOf(Kind::UniqueNetworkId, Kind::Destroy)),
      _sessionController(sessionController),
      _entityFactory(entityFactory) {}

void MarkAsDestroySystem::Process(GameEntity& entity) {
    const uint16_t id = entity.uniqueNetworkId().Value;
    // The flag is true when this client manages the entity or may act for its owner. A refusal is
    // logged and not tried again here.
    if (!_entityFactory.DestroyProduct(id, entity.isLocallyManaged() || CheckManagePermission(entity)))
        DebugLog::WarningFormat(LogCtg::Entities, "Mark as destroyed avatar {0} failed", id);
}

// The master stands in for an owner who has gone offline.
bool MarkAsDestroySystem::CheckManagePermission(GameEntity& entity) const {
    // The Owner component wins over the registry; if neither names an owner, permission is
    // refused.
    UserId owner;
    if (entity.hasOwner())
        owner = entity.owner().Id;
    else if (!_entityFactory.Registry().TryGetOwner(entity.uniqueNetworkId().Value, owner))
        return false;

    // An owner whose state is unknown also gives false, even on the master.
    GameCore::Network::UserState state;
    return _sessionController.TryGetUserState(owner, state) && !state.IsOnline() && _sessionController.IsMasterClient();
}

}

namespace Entities::EntitySystems::LifeCircle {

DestroyGameEntitySystem::DestroyGameEntitySystem(GameContext& context)
    : GameHandleSystem(context, AllOf(Kind::Destroy).AddedOrRemoved()) {}

// Others destroy their entities as often as they like, and what is still held then is usually theirs too.
void DestroyGameEntitySystem::Process(GameEntity& entity) {
    // A held entity stays with this handle system, so each run tries again and warns again until
    // the count reaches 0.
    if (entity.UserRetainCount() < 1) return entity.Destroy();
    const GameCore::Logging::CausedByOthers othersDestroyed;
    GameCore::Logging::EcsaraLogger::DebugLogEntity::Warning(
        LogCtg::Entities, "Entity has retain but was marked as destroyed, " + entity.FullName(), entity);
}

}
