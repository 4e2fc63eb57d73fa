// How a sound is made: voices, each an oscillator through a filter and an envelope, added together.
// Times are in seconds and frequencies in hertz.
#pragma once

#include <string>
#include <vector>

#include "platform/base/enum_names.h"
#include "platform/base/stored.h"

namespace Engine::Synthesis {

enum class Wave { Sine, Triangle, Saw, Square, Noise };
ENUM_NAMES(Wave, Sine, Triangle, Saw, Square, Noise)

// Which frequencies pass.
enum class Filter { Low, Band, High };
ENUM_NAMES(Filter, Low, Band, High)

struct Voice {
    Wave wave = Wave::Sine;
    std::vector<float> pitch{440};  // one value, or where a sweep starts and ends
    float sweep = 0;                // how long pitch and cutoff take to sweep; 0: as long as the voice sounds
    float detune = 0;               // cents; adds one oscillator this much sharper and one flatter
    std::vector<float> fm;          // [ratio, depth] of a sine that bends the phase: bells and metal

    Filter filter = Filter::Low;
    std::vector<float> cutoff;  // like `pitch`; without it nothing is filtered
    float resonance = 0.7f;

    float start = 0;
    float attack = 0.002f;
    float decay = 0.2f;  // to silence, or to the sustain
    float sustain = 0;   // the level kept while the voice is held
    float hold = 0;      // for a voice without notes
    float release = 0.1f;

    std::string notes;   // see notes.h; in a loop they repeat
    float step = 0.25f;  // beats
    float until = 0;     // when the notes stop; 0: at the sound's end

    float drive = 0;  // distortion
    float gain = 1;
    float pan = 0;            // -1 left to 1 right. Any pan makes the sound stereo, and so not placeable
    std::vector<float> echo;  // [delay, feedback]
    float reverb = 0;

    STORED_FIELDS(wave, pitch, sweep, detune, fm, filter, cutoff, resonance, start, attack, decay, sustain, hold,
                  release, notes, step, until, drive, gain, pan, echo, reverb)
};

struct Recipe {
    float length = 1;
    bool loop = false;    // its end runs into its start without a seam
    float peak = 0.8f;    // the loudest sample is scaled to this, so nothing clips
    float tempo = 120;    // beats a minute
    float transpose = 0;  // semitones
    float room = 0.9f;    // how long the reverb rings
    int seed = 1;         // of the noise
    std::vector<Voice> voices;

    STORED_FIELDS(length, loop, peak, tempo, transpose, room, seed, voices)
};

}
