// Where matchers of Game entities come from: one for each kind, as `GameMatcher::Position()`, and their combinations.
#pragma once

#include "game/ecs/model/game/game_components_lookup.h"
#include "game/ecs/model/matcher_table.h"

class GameEntity;

class GameMatcher final : public MatcherTable<GameEntity, GameComponentsLookup> {
public:
    GAME_KINDS(MATCHER)
};
