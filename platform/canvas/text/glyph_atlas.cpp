/*
 * Finds glyphs in a shared sheet and adds missing ones on demand. A new glyph is rasterised,
 * turned into a distance field, given a place on a shelf and copied in, which widens the range of
 * changed rows. When no room is left the sheet is wiped and the generation rises, so places handed
 * out before no longer hold.
 */
#include "platform/canvas/text/glyph_atlas.h"

#include <algorithm>

#include "platform/canvas/text/distance_field.h"

namespace Engine {
namespace {

constexpr int LetterTexelsPerEm = 48;
constexpr int IconTexelsPerEm = 96;  // icons are shown far larger than letters
constexpr int SpreadTexels = 6;      // content/shaders/canvas.glsl counts on it

}

GlyphAtlas& GlyphAtlas::Shared() {
    static GlyphAtlas atlas;
    return atlas;
}

GlyphAtlas::GlyphAtlas() { StartAfresh(); }

void GlyphAtlas::StartAfresh() {
    _texels.assign(size_t(Side) * Side, 0);
    _glyphs.clear();
    _cursor = {};
    _shelfHeight = 0;
    MarkAllChanged();
    ++_generation;
}

GlyphAtlas::Glyph GlyphAtlas::Find(Fonts::Face face, char32_t code) {
    const uint64_t key = uint64_t(face) << 32 | code;
    if (const auto found = _glyphs.find(key); found != _glyphs.end()) return found->second;
    const Glyph glyph = Add(face, code);
    // Stored only after Add, which may wipe the sheet and the map with it.
    return _glyphs[key] = glyph;
}

// Fills shelves from left to right, each as high as its tallest glyph, with one free texel between
// neighbours.
glm::ivec2 GlyphAtlas::Reserve(glm::ivec2 size) {
    if (_cursor.x + size.x > Side) {
        _cursor = {0, _cursor.y + _shelfHeight + 1};
        _shelfHeight = 0;
    }
    if (_cursor.y + size.y > Side) StartAfresh();
    // Read after the possible wipe, which moves the cursor back to the origin.
    const glm::ivec2 corner = _cursor;
    _cursor.x += size.x + 1;
    _shelfHeight = std::max(_shelfHeight, size.y);
    _changedRows = {std::min(_changedRows.first, corner.y), std::max(_changedRows.second, corner.y + size.y)};
    return corner;
}

GlyphAtlas::Glyph GlyphAtlas::Add(Fonts::Face face, char32_t code) {
    const int texelsPerEm = face == Fonts::Face::Icons ? IconTexelsPerEm : LetterTexelsPerEm;
    // Twice the resolution, because the distance field halves it.
    const Fonts::Coverage coverage = Fonts::Rasterise(face, code, texelsPerEm * 2);
    // An empty glyph is still remembered by Find, so the character is not rasterised again.
    if (coverage.Pixels.empty()) return {};

    const Fonts::Coverage field = MakeDistanceField(coverage, SpreadTexels);
    const glm::ivec2 size(field.Width, field.Height);
    const glm::ivec2 corner = Reserve(size);
    for (int y = 0; y < size.y; ++y) {
        std::copy_n(field.Pixels.begin() + y * size.x, size.x, _texels.begin() + (corner.y + y) * Side + corner.x);
    }
    const glm::vec2 bearing(field.Left, field.Bottom);
    return {bearing / float(texelsPerEm), (bearing + glm::vec2(size)) / float(texelsPerEm),
            glm::vec2(corner) / float(Side), glm::vec2(corner + size) / float(Side)};
}

// The range left behind is empty, and the minimum and maximum in Reserve widen it correctly from
// there.
std::pair<int, int> GlyphAtlas::TakeChangedRows() { return std::exchange(_changedRows, {Side, 0}); }

}
