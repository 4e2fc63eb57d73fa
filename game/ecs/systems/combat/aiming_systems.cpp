/*
 * Points the weapon of each processed character along its look direction, and gives a targeting
 * manager to characters that lack one. The aiming side remembers the view component it found per
 * character and searches the view again only when that memory no longer holds.
 */
#include "game/ecs/systems/combat/aiming_systems.h"

#include "game/ecs/entities/views/characters/weapon_character_view.h"
#include "game/ecs/systems/system_helpers.h"
#include "game/gameplay/combat/interaction/targeting.h"

namespace Entities::EntitySystems::Aiming {

AimTargetSystem::AimTargetSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::Character, Kind::Position, Kind::LookRotation, Kind::EntityView)) {}

// Written out here rather than in a function of its own, which would lie outside the frame's laid-out code.
void AimTargetSystem::Process(GameEntity& character) {
    constexpr float AimDistance = 20;
    if (!character.hasEntityView()) return;
    const Engine::Ref<GameCore::Entities::Views::IView>& view = character.entityView().Value;
    auto hands = std::ranges::find(_hands, &character, &Hands::Character);
    // Reached only when the search ran to the end, so the new record is appended, still without
    // view or holder, and the next test fills it.
    if (hands == _hands.end()) hands = _hands.insert(hands, Hands{&character});
    if (!hands->View || !(hands->View == view) || !hands->Holder) {
        hands->Holder = ViewComponent<WeaponCharacterView>(character);
        hands->View = view;
    }
    // A view without the component leaves the holder empty; the character is then skipped and
    // searched again next time.
    if (hands->Holder)
        hands->Holder->SetAimTarget(character.position().Value + LookDirection(character) * AimDistance +
                                    Engine::Axis::Up);
}

CharacterTargetingCreationSystem::CharacterTargetingCreationSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::Character, Kind::TargetingAreaData).NoneOf(Kind::TargetingManager)) {}

// The new component takes the character out of the matcher, so one manager is made.
void CharacterTargetingCreationSystem::Process(GameEntity& character) {
    character.AddTargetingManager(std::make_shared<GameLayer::Interaction::EntityTargetingManager>());
}

}
