// Where matchers of Input entities come from: one for each kind, as `InputMatcher::RotationForce()`, and their
// combinations.
#pragma once

#include "game/ecs/model/input/input_components_lookup.h"
#include "game/ecs/model/matcher_table.h"

class InputEntity;

class InputMatcher final : public MatcherTable<InputEntity, InputComponentsLookup> {
public:
    INPUT_KINDS(MATCHER)
};
