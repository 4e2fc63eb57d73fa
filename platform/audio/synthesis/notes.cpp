/*
 * Turns the text of a pattern into notes with a step, a length in steps and a frequency. Words are
 * read in order, and each one except a bar line takes one step.
 */
#include "platform/audio/synthesis/notes.h"

#include <cmath>
#include <sstream>
#include <string>

#include "platform/base/errors.h"

namespace Engine::Synthesis {
namespace {

constexpr float SoftStrength = 0.45f;

float FrequencyOf(const std::string& name) {
    // A letter's position is its distance from C in semitones; the blanks stand for the black
    // keys.
    constexpr std::string_view Scale = "C D EF G A B";
    const bool altered = name.size() == 3 && (name[1] == '#' || name[1] == 'b');
    const size_t degree = name.empty() ? Scale.npos : Scale.find(name[0]);
    if (degree == Scale.npos || (name.size() != 2 && !altered) || name.back() < '0' || name.back() > '9') {
        throw FormatError("'" + name + "' is not a note");
    }
    const int alteration = !altered ? 0 : name[1] == '#' ? 1 : -1;
    // C#5 gives 12 + 0 + 1 - 9 = 4, about 554 Hz.
    const int semitonesAboveA4 = (name.back() - '4') * 12 + static_cast<int>(degree) + alteration - 9;
    return 440 * std::exp2(static_cast<float>(semitonesAboveA4) / 12);
}

void AddWord(Pattern& pattern, const std::string& word) {
    if (word == "-") {
        // Lengthens the notes that end exactly here, so a whole chord is held, and after a rest
        // nothing is.
        for (Note& note : pattern.Notes) note.Steps += note.Step + note.Steps == pattern.Steps;
    } else if (word == "x" || word == "o") {
        pattern.Notes.push_back({.Step = pattern.Steps, .Strength = word == "x" ? 1 : SoftStrength});
    } else if (word != ".") {
        std::istringstream chord(word);
        for (std::string name; std::getline(chord, name, '+');) {
            // An empty name, as in "C3++E3", is refused too.
            pattern.Notes.push_back({.Step = pattern.Steps, .Frequency = FrequencyOf(name)});
        }
    }
    ++pattern.Steps;
}

}

Pattern ParsePattern(std::string_view text) {
    Pattern pattern;
    std::istringstream words{std::string(text)};
    for (std::string word; words >> word;) {
        if (word != "|") AddWord(pattern, word);
    }
    return pattern;
}

}
