#pragma once

#include <cstdint>

namespace Engine {

// Smooth two-dimensional gradient noise on a triangular lattice (OpenSimplex2), in [-1, 1]. It uses only arithmetic
// that is exactly defined, so every client gets the same values.
class Noise2D {
public:
    explicit Noise2D(int32_t seed, float frequency = 0.01f)
        : _seed(static_cast<uint32_t>(seed)), _frequency(frequency) {}

    float At(float x, float y) const;

private:
    float Contribution(int column, int row, float x, float y) const;

    uint32_t _seed;
    float _frequency;
};

}
