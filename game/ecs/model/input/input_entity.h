// An entity that carries the local player's input, with accessors for every kind in input_kinds.inc, as GameEntity has.
#pragma once

#include "game/ecs/model/game/game_entity.h"
#include "game/ecs/model/input/input_components_lookup.h"

INPUT_KINDS(STRUCT)

class InputEntity final : public Ecs::Entity {
public:
    using Lookup = InputComponentsLookup;

    INPUT_KINDS(ACCESSORS)
    INPUT_OBSERVED_KINDS(OBSERVED_ACCESSORS)
};

namespace InputEntityListenersExtensions {

void AddListener(InputEntity& entity, IEntityListener* listener);
void RemoveListener(InputEntity& entity, IEntityListener* listener);

}  // namespace InputEntityListenersExtensions
