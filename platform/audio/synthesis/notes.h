// Note sequences as a recipe writes them: one word per step, such as "A2 - . C3+E3 G#3".
// A note is a letter, an optional # or b, and an octave; "+" joins a chord; "-" holds the step before for longer and
// "." rests; "x" sounds the voice at its own pitch and "o" does so softly; "|" only helps the eye.
#pragma once

#include <string_view>
#include <vector>

namespace Engine::Synthesis {

struct Note {
    int Step = 0;
    int Steps = 1;
    float Frequency = 0;  // 0: the voice's own pitch
    float Strength = 1;
};

struct Pattern {
    std::vector<Note> Notes;
    int Steps = 0;
};

// Fails with a format error that names the word it could not read.
Pattern ParsePattern(std::string_view text);

}
