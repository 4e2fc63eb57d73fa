#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The three typefaces of the interface. All lengths are in ems, so they hold at any size.
namespace Engine::Fonts {

enum class Face : uint8_t { Regular, Bold, Icons };

// The line box. Capitals sit in the middle of it, so a centred label looks centred.
constexpr float Ascent = 0.92f;
constexpr float Descent = 0.28f;

// How much of each pixel a glyph covers; rows run from the bottom up.
struct Coverage {
    int Width = 0, Height = 0;
    int Left = 0, Bottom = 0;  // pixels from the pen to the first one
    std::vector<uint8_t> Pixels;
};

float Advance(Face face, char32_t code);
float Kerning(Face face, char32_t left, char32_t right);
Coverage Rasterise(Face face, char32_t code, int pixelsPerEm);

// The character of the icon face with a name such as "arrow_back". An icon fills the em square above the baseline.
std::optional<char32_t> FindIcon(std::string_view name);

}
