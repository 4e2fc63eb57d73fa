#include "game/ecs/systems/combat/aiming_systems.h"

#include "game/ecs/entities/views/characters/weapon_character_view.h"
#include "game/ecs/systems/system_helpers.h"
#include "game/gameplay/combat/interaction/targeting.h"

namespace Entities::EntitySystems::Aiming {

AimTargetSystem::AimTargetSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::Character, Kind::Position, Kind::LookRotation, Kind::EntityView)) {}

void AimTargetSystem::Process(GameEntity& character) {
    constexpr float AimDistance = 20;
    if (const auto view = ViewComponent<GameLayer::GameEntities::Views::Components::WeaponCharacterView>(character))
        view->SetAimTarget(character.position().Value + LookDirection(character) * AimDistance + Engine::Axis::Up);
}

CharacterTargetingCreationSystem::CharacterTargetingCreationSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::Character, Kind::TargetingAreaData).NoneOf(Kind::TargetingManager)) {}

void CharacterTargetingCreationSystem::Process(GameEntity& character) {
    character.AddTargetingManager(std::make_shared<GameLayer::Interaction::EntityTargetingManager>());
}

}
