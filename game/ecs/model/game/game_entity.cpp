/*
 * Expands the Game kind tables into the lookup arrays, the out-of-line accessor bodies and the
 * listener registration.
 */
#include "game/ecs/model/game/game_entity.h"

#include "game/ecs/model/game/bare_components.h"
#include "game/ecs/model/game/equipment_internal_data_component.h"
#include "game/ecs/model/observed_kind.h"
#include "platform/scene/cast.h"

const std::array<std::string_view, GameComponentsLookup::TotalComponents> GameComponentsLookup::componentNames{
    GAME_KINDS(NAME)};
// In the same row order as the index constants, so one index serves both arrays. typeid needs
// complete classes, hence the includes for the kinds that the table only declares.
const std::array<const std::type_info*, GameComponentsLookup::TotalComponents> GameComponentsLookup::componentTypes{
    GAME_KINDS(TYPE)};

// The body macros take their class name from this, so it must be defined when the table expands.
#define KIND_ENTITY GameEntity
GAME_KINDS(BODIES)
#undef KIND_ENTITY

GAME_OBSERVED_KINDS(OBSERVED_BODIES)

void GameEntityListenersExtensions::AddListener(GameEntity& entity, IEntityListener* listener) {
    GAME_OBSERVED_KINDS(OBSERVED_ADD_IF_IMPLEMENTED)
}

void GameEntityListenersExtensions::RemoveListener(GameEntity& entity, IEntityListener* listener) {
    GAME_OBSERVED_KINDS(OBSERVED_REMOVE_IF_IMPLEMENTED)
}
