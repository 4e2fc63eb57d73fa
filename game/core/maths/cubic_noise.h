// Smooth, seedable value noise in one and two dimensions: cubic interpolation over a hashed integer lattice.
#pragma once

#include <cstdint>

namespace Utility::Maths {

class CubicNoise {
public:
    // octave is the lattice spacing; the noise repeats after a period of lattice cells. All three are positive.
    CubicNoise(int seed, int octave, int periodX = INT32_MAX, int periodY = INT32_MAX);

    float Sample(float x) const;
    float Sample(float x, float y) const;

private:
    static constexpr uint32_t RndA = 134775813;
    static constexpr uint32_t RndB = 1103515245;

    static float Randomize(int seed, int x, int y);
    static int Tile(int64_t coordinate, int period) { return static_cast<int>(coordinate % period); }
    static float Interpolate(float a, float b, float c, float d, float x);

    float SampleRow(float x, int row) const;

    int _seed;
    int _octave;
    int _periodX;
    int _periodY;
};

}
