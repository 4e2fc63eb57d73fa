/*
 * Turns the Died flag into its consequences through three independent reactive systems: the death
 * is reported, a character is frozen, and the player's control is released. They share no state
 * beyond the entity's components and don't call each other.
 */
#include "game/ecs/systems/combat/death_systems.h"

#include "game/gameplay/modes/deaths/i_entity_death_registry.h"

namespace Entities::EntitySystems::Health {

EntityDeathRegistrationSystem::EntityDeathRegistrationSystem(GameContext& context,
                                                             IEntityDeathRegistry<GameEntity>& deathRegistry)
    : GameReactiveSystem(context, AllOf(Kind::Owner, Kind::DamageRecorder, Kind::Died)),
      _deathRegistry(deathRegistry) {}

void EntityDeathRegistrationSystem::Process(GameEntity& entity) {
    _deathRegistry.RegisterEntityDeath(entity);
    // Must follow the registration, which gets the entity with its record still on it. Without the
    // recorder the entity no longer matches, so the death isn't reported again.
    entity.RemoveDamageRecorder();
}

OnDiedCharacterFreezeSystem::OnDiedCharacterFreezeSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::Character, Kind::Died).NoneOf(Kind::Frozen)) {}

DropControlAvatarSystem::DropControlAvatarSystem(GameContext& context, InputContext& inputContext)
    : GameReactiveSystem(context, AllOf(Kind::Character, Kind::Died)), _inputContext(inputContext) {}

void DropControlAvatarSystem::Process(GameEntity& character) {
    // Compares addresses, so another character's death leaves the player's control alone.
    if (_inputContext.hasControllableAvatar() && _inputContext.controllableAvatar().Value == &character)
        _inputContext.RemoveControllableAvatar();
}

}
