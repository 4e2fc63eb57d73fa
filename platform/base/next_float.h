// The floats next to a float, for code that rounds outwards: a few instructions, where the standard library's step
// is a call.
#pragma once

#include <bit>
#include <cstdint>
#include <limits>

namespace Engine {

// As the standard library's step towards the negative infinity gives it, to the bit.
inline float NextBelow(float value) {
    if (value != value || value == -std::numeric_limits<float>::infinity()) return value;
    if (value == 0) return -std::numeric_limits<float>::denorm_min();
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    return std::bit_cast<float>(value > 0 ? bits - 1 : bits + 1);
}

// As the step towards the positive infinity gives it.
inline float NextAbove(float value) { return -NextBelow(-value); }

}
