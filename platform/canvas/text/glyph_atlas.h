#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/canvas/text/font.h"

namespace Engine {

// One sheet of distance fields for every letter and icon shown so far, at whatever size.
class GlyphAtlas {
public:
    static constexpr int Side = 2048;

    // The quad to draw, in ems from the pen. It is empty for a character without ink.
    struct Glyph {
        glm::vec2 Min{}, Max{};
        glm::vec2 UvMin{}, UvMax{};
    };

    static GlyphAtlas& Shared();

    Glyph Find(Fonts::Face face, char32_t code);

    // A full sheet starts afresh; meshes made under an earlier generation have to be made again.
    int Generation() const { return _generation; }

    // One byte a texel, from the bottom row up.
    std::span<const uint8_t> Texels() const { return _texels; }

    // The rows [first, end) written since the last call.
    std::pair<int, int> TakeChangedRows();
    void MarkAllChanged() { _changedRows = {0, Side}; }

private:
    GlyphAtlas();
    void StartAfresh();
    glm::ivec2 Reserve(glm::ivec2 size);
    Glyph Add(Fonts::Face face, char32_t code);

    std::vector<uint8_t> _texels;
    std::unordered_map<uint64_t, Glyph> _glyphs;
    glm::ivec2 _cursor{};
    int _shelfHeight = 0;
    int _generation = 0;
    std::pair<int, int> _changedRows;
};

}
