// The index of each Input component kind, by the kind's name, and the kinds' class names and classes by index.
#pragma once

#include <array>
#include <string_view>
#include <typeinfo>

#include "game/ecs/model/input/input_kinds.inc"
#include "game/ecs/model/kind_macros.h"

struct InputComponentsLookup {
    enum : int { INPUT_KINDS(INDEX) TotalComponents };

    static const std::array<std::string_view, TotalComponents> componentNames;
    static const std::array<const std::type_info*, TotalComponents> componentTypes;
};
