// The regions of an item that a palette colours.
#pragma once

#include <cstdint>

namespace Common {

enum class RecolorTag : uint8_t { Body1, Body2, BodyDetail, Detail1, Detail2, Detail3, Detail4, Detail5 };

}
