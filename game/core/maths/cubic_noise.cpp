/*
 * Makes repeatable noise by hashing lattice points into values and blending four neighbours with a
 * cubic. The one-dimensional sample reads row 0 alone. The two-dimensional one samples four rows
 * at x and blends their results once more along y.
 */
#include "game/core/maths/cubic_noise.h"

#include "platform/base/errors.h"
#include "platform/base/maths.h"

namespace Utility::Maths {

CubicNoise::CubicNoise(int seed, int octave, int periodX, int periodY)
    : _seed(seed), _octave(octave), _periodX(periodX), _periodY(periodY) {
    if (octave <= 0) throw Engine::ArgumentOutOfRangeError("The octave must be positive.", "octave");
    if (periodX <= 0 || periodY <= 0) throw Engine::ArgumentOutOfRangeError("A period must be positive.", "period");
}

float CubicNoise::Sample(float x) const { return SampleRow(x, 0) * 0.666666f + 0.166666f; }

float CubicNoise::Sample(float x, float y) const {
    const float scaled = y / static_cast<float>(_octave);
    // Held in 64 bits so that adding an offset cannot overflow at the ends of the int range.
    const int64_t cell = Engine::FloorToInt(scaled);
    const auto row = [&](int offset) { return SampleRow(x, Tile(cell + offset, _periodY)); };
    return Interpolate(row(-1), row(0), row(1), row(2), scaled - static_cast<float>(cell)) * 0.5f + 0.25f;
}

float CubicNoise::SampleRow(float x, int row) const {
    const float scaled = x / static_cast<float>(_octave);
    const int64_t cell = Engine::FloorToInt(scaled);
    const auto point = [&](int offset) { return Randomize(_seed, Tile(cell + offset, _periodX), row); };
    return Interpolate(point(-1), point(0), point(1), point(2), scaled - static_cast<float>(cell));
}

float CubicNoise::Randomize(int seed, int x, int y) {
    // Unsigned, because the products below may wrap, which is undefined for signed numbers.
    const auto ux = static_cast<uint32_t>(x);
    const auto uy = static_cast<uint32_t>(y);
    const uint32_t hash =
        (((ux ^ uy) * RndA) ^ (static_cast<uint32_t>(seed) + ux)) * (((RndB * ux) << 16) ^ (RndB * uy - RndA));
    // Read as signed and divided by 2^31, the hash falls between -1 and 1: 0x80000000 gives -1.
    return static_cast<float>(static_cast<int32_t>(hash)) * 0x1p-31f;
}

// The cubic through four consecutive values, between b (x = 0) and c (x = 1).
float CubicNoise::Interpolate(float a, float b, float c, float d, float x) {
    // Evenly spaced values stay on their line: 0, 1, 2, 3 give p = 2, and x = 0.5 yields 1.5.
    const float p = (d - c) - (a - b);
    return x * (x * (x * p + ((a - b) - p)) + (c - a)) + b;
}

}
