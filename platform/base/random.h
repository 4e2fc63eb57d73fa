#pragma once

#include <cstdint>
#include <string>

#include "platform/base/maths.h"

namespace Engine {

// A seeded generator (SplitMix64) whose sequence is the same on every client. Copy it to save its state.
// Not for secrets: see RandomBytes in digest.h.
class Random {
public:
    explicit Random(int64_t seed = 0) : _state(static_cast<uint64_t>(seed)) {}

    // The match's generator, of everything that need not agree between clients but changes how a match goes: the
    // bots' choices, the spawn points, the places on the navigation mesh. Assign to it to seed a run.
    static Random& Shared();
    // The generator of what only shows or sounds: which footstep or hit is heard, where a damage figure drifts, a
    // colour. Where nothing is drawn or heard such a draw may be skipped, and that must never shift a draw of the
    // match, so none of them comes from Shared. It is one stream for all of them, rather than one for each owner as the
    // particle systems keep: these draws are made by services, records and free functions that have no identity to seed
    // from, and a skipped draw may change which sound or drift comes next, which is of no consequence where nothing is
    // seen.
    static Random& Shown();

    uint64_t NextBits();
    // In [min, end); min when the range is empty.
    int Next(int min, int end);
    int Next(int end = INT32_MAX) { return Next(0, end); }
    // In [0, 1).
    double NextDouble();

    // Both ends included.
    float Value();
    float Range(float min, float max) { return LerpUnclamped(min, max, Value()); }

    Vector2 InsideUnitCircle();
    Vector3 OnUnitSphere();
    Quaternion Rotation();

private:
    uint64_t _state;
};

// A new identifier that is unique in the world: 36 lower-case characters, or 32 without the dashes. In a run that was
// seeded with SeedRun the identifiers repeat too, since room names seed the bots.
std::string NewGuid(bool dashes = true);

// Makes everything random about this run repeatable.
void SeedRun(int64_t seed);

}
