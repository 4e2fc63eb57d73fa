// The index of each Game component kind, by the kind's name, and the kinds' class names and classes by index.
#pragma once

#include <array>
#include <string_view>
#include <typeinfo>

#include "game/ecs/model/game/game_kinds.inc"
#include "game/ecs/model/kind_macros.h"

struct GameComponentsLookup {
    enum : int { GAME_KINDS(INDEX) TotalComponents };

    static const std::array<std::string_view, TotalComponents> componentNames;
    static const std::array<const std::type_info*, TotalComponents> componentTypes;
};
