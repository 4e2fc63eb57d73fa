/*
 * Reports when locally managed characters start or stop shooting, as edges stamped with network
 * time and filed under the character's network id. The Shooting flag is the shared state:
 * automatic fire sets it, death or freezing clears it, and the begin and end systems react to a
 * character entering or leaving the set of active shooters.
 */
#include "game/ecs/systems/combat/shooting_systems.h"

#include "game/ecs/entities/shooting/i_shooting_manager.h"
#include "game/ecs/systems/system_helpers.h"
#include "game/gameplay/combat/interaction/targeting.h"
#include "game/settings/local/game_settings.h"

namespace Entities::EntitySystems {

namespace {

// Losing one of the required components, such as the weapon in use, ends the shooting just as
// letting go of the trigger does.
Ecs::Matcher<GameEntity> ActiveShooters() {
    return AllOf(Kind::Shooting, Kind::UsedWeaponEquipment, Kind::UniqueNetworkId, Kind::LocallyManaged)
        .NoneOf(Kind::Died, Kind::Destroy, Kind::Frozen);
}

Ecs::Matcher<GameEntity> DisabledShooters() {
    return AllOf(Kind::LocallyManaged, Kind::Character, Kind::Shooting).AnyOf(Kind::Died, Kind::Frozen);
}

}

void ShootingEdgeSystem::RecordEdge(const GameEntity& character, bool isShooting) const {
    // The id may be the very component whose loss ended the shooting, and without it there is no
    // key to record under.
    if (character.hasUniqueNetworkId())
        _shootingManager.SetShootingState(character.uniqueNetworkId().Value, GameTime(_timeManager), isShooting);
}

namespace Aiming {

ShootingBeginSystem::ShootingBeginSystem(GameContext& context, INetworkTimeManager& timeManager,
                                         IShootingManager& shootingManager)
    : ShootingEdgeSystem(context, ActiveShooters(), ActiveShooters(), shootingManager, timeManager) {}

// By now the entity has left the matcher, so filtering by the same matcher would drop it; hence
// AnyEntity.
ShootingEndSystem::ShootingEndSystem(GameContext& context, INetworkTimeManager& networkTimeManager,
                                     IShootingManager& shootingManager)
    : ShootingEdgeSystem(context, ActiveShooters().Removed(), AnyEntity(), shootingManager, networkTimeManager) {}

void ShootingEndSystem::Process(GameEntity& character) {
    // A character that stopped and started again before this ran is still shooting, and gets no
    // stop.
    if (!ActiveShooters().Matches(character)) RecordEdge(character, false);
}

WeaponReplacedSystem::WeaponReplacedSystem(GameContext& context, IShootingManager& shootingManager,
                                           INetworkTimeManager& timeManager)
    : ShootingEdgeSystem(context, AllOf(Kind::UsedWeaponEquipment).AddedOrRemoved(),
                         AllOf(Kind::LocallyManaged).NoneOf(Kind::Died, Kind::Frozen), shootingManager, timeManager) {}

AutoShootingSystem::AutoShootingSystem(GameContext& context, IGameSettingsManager& gameSettingsManager)
    : GameHandleSystem(context, AllOf(Kind::Character, Kind::LocallyOwned, Kind::LocallyManaged, Kind::TargetingManager,
                                      Kind::UsedWeaponEquipment)),
      _gameSettingsManager(gameSettingsManager) {}

// A dead avatar stays in the buffer, and a trigger pressed for it would be let go, and a stop sent, in every frame.
void AutoShootingSystem::Process(GameEntity& avatar) {
    // With other input types the flag is left to whoever else sets it.
    if (_gameSettingsManager.CurrentInputType() != GameCore::GameSettings::GameQuality::InputType::Auto) return;
    if (avatar.isDied() || avatar.isFrozen()) return;
    // Written in both directions, so losing the target also releases the trigger.
    avatar.SetIsShooting(avatar.targetingManager().Value->HasHighPriorityTarget());
}

}

namespace Characters {

DiedAvatarRemoveShootingSystem::DiedAvatarRemoveShootingSystem(GameContext& context, IShootingManager& shootingManager,
                                                               INetworkTimeManager& timeManager)
    : ShootingEdgeSystem(context, DisabledShooters(), DisabledShooters(), shootingManager, timeManager) {}

void DiedAvatarRemoveShootingSystem::Process(GameEntity& character) {
    // Takes the character out of DisabledShooters, so the stop isn't repeated while it stays dead
    // or frozen.
    character.SetIsShooting(false);
    RecordEdge(character, false);
}

}

}
