/*
 * Finds the lattice cell that holds a point and sums what the three corners of the point's
 * triangle contribute. Each corner's gradient is hashed from its coordinates and the seed, so no
 * table is kept and equal inputs give equal results.
 */
#include "platform/base/noise.h"

#include "platform/base/maths.h"
#include "platform/base/random.h"

namespace Engine {
namespace {

constexpr float LatticeSkew = 0.36602540f;    // (sqrt(3) - 1) / 2
constexpr float LatticeUnskew = 0.21132487f;  // (3 - sqrt(3)) / 6
constexpr float NoiseNormalisation = 99.836854f;

// Sines of 7.5, 22.5 ... 82.5 degrees: with their signs, 24 directions that avoid the lattice's own.
constexpr float GradientSines[] = {0.13052619f, 0.38268343f, 0.60876143f, 0.79335334f, 0.92387953f, 0.99144486f};

}

float Noise2D::At(float x, float y) const {
    const float skew = (x + y) * _frequency * LatticeSkew;
    const float u = x * _frequency + skew, v = y * _frequency + skew;
    const int column = FloorToInt(u), row = FloorToInt(v);
    const float inU = u - static_cast<float>(column), inV = v - static_cast<float>(row);

    // The corner is added in 64 bits and cut back, so it wraps at the end of the int range instead
    // of overflowing.
    const auto corner = [&](int right, int up) {
        const float du = inU - static_cast<float>(right), dv = inV - static_cast<float>(up);
        const float unskew = (du + dv) * LatticeUnskew;
        return Contribution(static_cast<int>(int64_t{column} + right), static_cast<int>(int64_t{row} + up), du - unskew,
                            dv - unskew);
    };
    // The diagonal splits the cell in two: with inU 0.7 and inV 0.2 the third corner is (1, 0).
    const float sum = corner(0, 0) + corner(1, 1) + (inU > inV ? corner(1, 0) : corner(0, 1));
    return Clamp(sum * NoiseNormalisation, -1, 1);
}

float Noise2D::Contribution(int column, int row, float x, float y) const {
    const float falloff = 0.5f - x * x - y * y;
    if (falloff <= 0) return 0;

    const uint64_t place = uint64_t{static_cast<uint32_t>(column)} << 32 | static_cast<uint32_t>(row);
    const int direction = Random(static_cast<int64_t>(place ^ Random(_seed).NextBits())).Next(24);
    // Direction 13 takes sines 3 and 2, the second being the first one's cosine; its low bits give
    // plus x and minus y.
    const float alongX = GradientSines[direction / 4] * (direction & 1 ? x : -x);
    const float alongY = GradientSines[5 - direction / 4] * (direction & 2 ? y : -y);
    return falloff * falloff * falloff * falloff * (alongX + alongY);
}

}
