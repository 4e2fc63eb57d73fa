/*
 * Expands the Input kind tables into the same definitions that game_entity.cpp makes for Game
 * kinds.
 */
#include "game/ecs/model/input/input_entity.h"

#include "game/ecs/model/observed_kind.h"
#include "platform/scene/cast.h"

// Names follow the table's row order, so reordering rows moves the index constants and both arrays
// together.
const std::array<std::string_view, InputComponentsLookup::TotalComponents> InputComponentsLookup::componentNames{
    INPUT_KINDS(NAME)};
const std::array<const std::type_info*, InputComponentsLookup::TotalComponents> InputComponentsLookup::componentTypes{
    INPUT_KINDS(TYPE)};

// The shared body macros would otherwise have no class to define their members on.
#define KIND_ENTITY InputEntity
INPUT_KINDS(BODIES)
#undef KIND_ENTITY

INPUT_OBSERVED_KINDS(OBSERVED_BODIES)

void InputEntityListenersExtensions::AddListener(InputEntity& entity, IEntityListener* listener) {
    INPUT_OBSERVED_KINDS(OBSERVED_ADD_IF_IMPLEMENTED)
}

void InputEntityListenersExtensions::RemoveListener(InputEntity& entity, IEntityListener* listener) {
    INPUT_OBSERVED_KINDS(OBSERVED_REMOVE_IF_IMPLEMENTED)
}
