// An entity of the match world, with accessors for every kind in game_kinds.inc:
//
//     entity.AddPosition(at);  entity.hasPosition();  entity.position().Value;  entity.ReplacePosition(to);
//     entity.RemovePosition();  entity.isDied();  entity.SetIsDied(true);  entity.AddDiedListener(this);
//
// Add fails on a kind that is present, reading and Remove on one that is absent; Replace does for both.
#pragma once

#include "game/ecs/model/game/component_field_types.h"
#include "game/ecs/model/game/game_components_lookup.h"
#include "game/ecs/model/observed_kinds.inc"
#include "platform/ecs/entity.h"

GAME_KINDS(STRUCT)

class GameEntity final : public Ecs::Entity {
public:
    using Lookup = GameComponentsLookup;

    GAME_KINDS(ACCESSORS)
    GAME_OBSERVED_KINDS(OBSERVED_ACCESSORS)
};

// Register and unregister an object for every observed kind whose listener interface it implements.
namespace GameEntityListenersExtensions {

void AddListener(GameEntity& entity, IEntityListener* listener);
void RemoveListener(GameEntity& entity, IEntityListener* listener);

}  // namespace GameEntityListenersExtensions
