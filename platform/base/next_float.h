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

// The nearest float, or where that lies above the value, the float below it, as `NextBelow` gives it; NaN stays NaN.
// A float that lies above is neither a NaN nor the negative infinity, so the step is one in its bits: away from
// nothing for a negative float, a negative zero included, and towards it for a positive one. Without branches, since
// code that rounds boxes outwards rounds six numbers a box, and its branches are guessed wrong in a cold frame.
inline float FloatAtOrBelow(double value) {
    const float rounded = static_cast<float>(value);
    const uint32_t bits = std::bit_cast<uint32_t>(rounded);
    const uint32_t above = static_cast<double>(rounded) > value;
    return std::bit_cast<float>(bits + above * (2 * (bits >> 31) - 1));
}

// The nearest float, or where that lies below the value, the float above it.
inline float FloatAtOrAbove(double value) {
    const float rounded = static_cast<float>(value);
    const uint32_t bits = std::bit_cast<uint32_t>(rounded);
    const uint32_t below = static_cast<double>(rounded) < value;
    return std::bit_cast<float>(bits + below * (1 - 2 * (bits >> 31)));
}

}
