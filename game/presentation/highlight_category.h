// Which marker the HUD draws over an entity.
#pragma once

#include <cstdint>

#include "platform/base/enum_names.h"

namespace GameLayer::HighlightsManagement {

enum class HighlightCategory : uint16_t { None, Teammate, Enemy, Objective };
ENUM_NAMES(HighlightCategory, None, Teammate, Enemy, Objective)

}
