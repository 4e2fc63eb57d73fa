/*
 * Places styled characters on lines and measures the block. The constructor alternates two steps
 * until the text runs out: one sets the pen positions of a line and finds its end, the other
 * measures it and stacks it under the line before. Lines are index ranges into one character
 * array, so a later truncation can drop or shorten them without moving characters.
 */
#include "platform/canvas/text/text_layout.h"

#include <algorithm>

namespace Engine {
namespace {

// A box that was sized to its text must not wrap it over a rounding error.
constexpr float FitSlack = 0.01f;

bool IsInkless(const TextLayout::Placed& placed) {
    return placed.Character.Code == U' ' || placed.Character.Code == U'\n';
}

float AdvanceOf(const RichText::Character& character, float tracking) {
    return character.Code == U'\n' ? 0 : (Fonts::Advance(character.Face, character.Code) + tracking) * character.Size;
}

}

TextLayout::TextLayout(const std::vector<RichText::Character>& text, const Options& options) {
    _characters.reserve(text.size());
    for (const RichText::Character& character : text) {
        _characters.push_back({character, 0, AdvanceOf(character, options.Tracking)});
    }
    // Ends because PlaceLine returns at least first + 1: a character wider than the wrap width
    // still stays at the start of its line. A newline that closes the text opens no empty line
    // after it.
    for (size_t first = 0; first < _characters.size();) {
        const size_t end = PlaceLine(first, options);
        AddLine(first, end, options);
        first = end;
    }
}

// Lines break after a space, or inside a word that is too long for a line of its own.
size_t TextLayout::PlaceLine(size_t first, const Options& options) {
    size_t afterSpace = first;
    float pen = 0;
    for (size_t i = first; i < _characters.size(); ++i) {
        Placed& placed = _characters[i];
        const RichText::Character& character = placed.Character;
        if (i > first && _characters[i - 1].Character.Face == character.Face) {
            pen += Fonts::Kerning(character.Face, _characters[i - 1].Character.Code, character.Code) * character.Size;
        }
        placed.X = pen;
        pen += placed.Advance;
        if (character.Code == U'\n') return i + 1;
        // A space never wraps, however far it reaches. If "aa bb" gets too wide at its last
        // letter, the line ends at index 3 and the next call places both b's afresh from 0.
        if (character.Code == U' ') {
            afterSpace = i + 1;
        } else if (i > first && pen > options.WrapWidth + FitSlack) {
            return afterSpace > first ? afterSpace : i;
        }
    }
    return _characters.size();
}

void TextLayout::AddLine(size_t first, size_t end, const Options& options) {
    Line line{first, end};
    float size = 0;
    for (size_t i = first; i < end; ++i) {
        if (IsInkless(_characters[i])) continue;
        size = std::max(size, _characters[i].Character.Size);
        line.Width = _characters[i].X + _characters[i].Advance;
    }
    if (size == 0) size = options.Size;
    // The gap scales with this line's own largest character: size 20 at a spacing of 1.5 adds 10 *
    // (Ascent + Descent) above it.
    const float leading = (options.LineSpacing - 1) * size * (Fonts::Ascent + Fonts::Descent);
    const float top = _lines.empty() ? 0 : _lines.back().Bottom - leading;
    line.Baseline = top - size * Fonts::Ascent;
    line.Bottom = line.Baseline - size * Fonts::Descent;
    _lines.push_back(line);
}

void TextLayout::Truncate(glm::vec2 box) {
    const size_t lineCount = _lines.size();
    while (_lines.size() > 1 && -_lines.back().Bottom > box.y + FitSlack) _lines.pop_back();
    for (Line& line : _lines) {
        const bool lostItsSequel = &line == &_lines.back() && _lines.size() < lineCount;
        if (lostItsSequel || line.Width > box.x + FitSlack) EndInEllipsis(line, box.x);
    }
}

// Overwrites the last character at which an ellipsis still fits, or the line's first if there is
// none, and the ellipsis may then stick out of the box. With a width of 50 and an advance of 10,
// that is the last one starting at 40 or less. What follows stays in the array but belongs to no
// line.
void TextLayout::EndInEllipsis(Line& line, float width) {
    RichText::Character ellipsis = _characters[line.First].Character;
    ellipsis.Code = U'\u2026';
    if (ellipsis.Face == Fonts::Face::Icons) ellipsis.Face = Fonts::Face::Regular;
    const float advance = AdvanceOf(ellipsis, 0);

    size_t last = line.End - 1;
    while (last > line.First && _characters[last].X + advance > width) --last;
    ellipsis.Tint = _characters[last].Character.Tint;
    _characters[last] = {ellipsis, _characters[last].X, advance};
    line.End = last + 1;
    line.Width = _characters[last].X + advance;
}

glm::vec2 TextLayout::Size() const {
    glm::vec2 size(0, _lines.empty() ? 0 : -_lines.back().Bottom);
    for (const Line& line : _lines) size.x = std::max(size.x, line.Width);
    return size;
}

}
