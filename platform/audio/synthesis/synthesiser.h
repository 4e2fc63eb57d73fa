// Turns a recipe into samples. The same recipe always gives the same samples.
#pragma once

#include <vector>

#include "platform/audio/synthesis/recipe.h"

namespace Engine::Synthesis {

inline constexpr int SampleRate = 44100;

struct Samples {
    int Channels = 1;
    std::vector<float> Values;  // interleaved, within -1..1
};

// Fails with a format or data error when the recipe cannot be played.
void Check(const Recipe& recipe);

// Touches nothing shared, so it may run on any thread.
Samples Synthesise(const Recipe& recipe);

}
