// The regions of an item that a palette colours.
#pragma once

#include <cstdint>

#include "platform/base/enum_names.h"

namespace Common {

enum class RecolorTag : uint8_t { Body1, Body2, BodyDetail, Detail1, Detail2, Detail3, Detail4, Detail5 };
ENUM_NAMES(RecolorTag, Body1, Body2, BodyDetail, Detail1, Detail2, Detail3, Detail4, Detail5)

}
