/*
 * Reads metrics, bitmaps and icon names from three font files through FreeType. The faces are
 * opened together on first use and stay open, while advances and icon names are cached in function
 * statics. Metrics are loaded in font units and divided by the units per em, so they do not depend
 * on the pixel size that rasterising sets. Each load reuses the face's glyph slot, so results are
 * copied out at once.
 */
#include "platform/canvas/text/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "font_files.h"
#include "platform/base/errors.h"

namespace Engine::Fonts {
namespace {

class Typefaces {
public:
    Typefaces() {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0) throw InvalidOperationError("The font library did not start");
        // Handed over before the faces are opened, so that a throw below still frees the library.
        _library.reset(library);
        // The order has to match the values of Face, which index the array.
        const std::array paths{RegularFile, BoldFile, IconFile};
        for (size_t i = 0; i < paths.size(); ++i) {
            if (FT_New_Face(library, paths[i], 0, &_faces[i]) != 0) {
                throw InvalidDataError(std::string("Cannot read the font ") + paths[i]);
            }
        }
    }

    FT_Face operator[](Face face) const { return _faces[static_cast<size_t>(face)]; }

private:
    // The library frees its faces with itself.
    std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> _library{nullptr, &FT_Done_FreeType};
    std::array<FT_Face, 3> _faces{};
};

FT_Face OpenFace(Face face) {
    // Constructed by the first call; if that throws, the next call tries again.
    static const Typefaces faces;
    return faces[face];
}

// Each entry of the font's list is a line of the form `"name": e951,`.
std::map<std::string, char32_t, std::less<>> ReadIconNames() {
    std::ifstream file(IconNamesFile);
    if (!file) throw InvalidDataError(std::string("Cannot read the icon names ") + IconNamesFile);
    std::map<std::string, char32_t, std::less<>> icons;
    for (std::string line; std::getline(file, line);) {
        const size_t open = line.find('"');
        // For the line shown above, the name runs up to index 5 and the code starts at index 8,
        // where parsing stops at the comma with 0xe951.
        const size_t close = line.find("\": ");
        if (close == std::string::npos || close <= open) continue;
        uint32_t code = 0;
        std::from_chars(line.data() + close + 3, line.data() + line.size(), code, 16);
        // A code that could not be read is still 0 and is skipped. Of two equal names the first
        // stays.
        if (code != 0) icons.emplace(line.substr(open + 1, close - open - 1), code);
    }
    return icons;
}

}

float Advance(Face face, char32_t code) {
    static std::array<std::unordered_map<char32_t, float>, 3> known;
    // The entry is made with 0 before loading, so a character that fails to load is remembered
    // with no advance and not tried again.
    const auto [entry, isNew] = known[static_cast<size_t>(face)].try_emplace(code, 0.0f);
    if (!isNew) return entry->second;
    const FT_Face font = OpenFace(face);
    if (FT_Load_Char(font, code, FT_LOAD_NO_SCALE) == 0) {
        entry->second = float(font->glyph->metrics.horiAdvance) / float(font->units_per_EM);
    }
    return entry->second;
}

// Zero when the face has no kerning data; otherwise the horizontal shift to add between the two
// characters.
float Kerning(Face face, char32_t left, char32_t right) {
    const FT_Face font = OpenFace(face);
    if (!FT_HAS_KERNING(font)) return 0;
    FT_Vector shift{};
    FT_Get_Kerning(font, FT_Get_Char_Index(font, left), FT_Get_Char_Index(font, right), FT_KERNING_UNSCALED, &shift);
    return float(shift.x) / float(font->units_per_EM);
}

Coverage Rasterise(Face face, char32_t code, int pixelsPerEm) {
    const FT_Face font = OpenFace(face);
    FT_Set_Pixel_Sizes(font, 0, static_cast<FT_UInt>(pixelsPerEm));
    // A failed load gives an empty coverage, which looks the same to a caller as a character
    // without ink.
    if (FT_Load_Char(font, code, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) return {};

    const FT_Bitmap& bitmap = font->glyph->bitmap;
    // FreeType gives the top edge above the baseline, so the bottom is that less the rows: a top
    // of 30 with 40 rows gives -10.
    Coverage coverage{
        int(bitmap.width), int(bitmap.rows), font->glyph->bitmap_left, font->glyph->bitmap_top - int(bitmap.rows), {}};
    coverage.Pixels.reserve(size_t(bitmap.width) * bitmap.rows);
    // The bitmap starts with its top row, so the rows are copied in reverse. The pitch can exceed
    // the width, and that padding is left out.
    for (int row = coverage.Height - 1; row >= 0; --row) {
        const uint8_t* first = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
        coverage.Pixels.insert(coverage.Pixels.end(), first, first + coverage.Width);
    }
    return coverage;
}

std::optional<char32_t> FindIcon(std::string_view name) {
    // Read once, at the first lookup; an unknown name gives nothing.
    static const auto icons = ReadIconNames();
    const auto found = icons.find(name);
    return found == icons.end() ? std::nullopt : std::optional(found->second);
}

}
