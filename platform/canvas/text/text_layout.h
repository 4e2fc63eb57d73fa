#pragma once

#include <limits>
#include <vector>

#include "platform/canvas/text/rich_text.h"

namespace Engine {

// Characters broken into lines. The block's top-left corner is the origin and y points up, so baselines are negative.
class TextLayout {
public:
    static constexpr float Unbounded = std::numeric_limits<float>::infinity();

    struct Placed {
        RichText::Character Character;
        float X = 0;  // from the start of its line
        float Advance = 0;
    };

    struct Line {
        size_t First = 0, End = 0;  // into `Characters`
        float Width = 0;            // without trailing spaces
        float Baseline = 0;
        float Bottom = 0;
    };

    struct Options {
        float Size = 0;  // the height of an empty line comes from it
        float WrapWidth = Unbounded;
        float LineSpacing = 1;
        float Tracking = 0;  // ems added after each character
    };

    TextLayout() = default;
    TextLayout(const std::vector<RichText::Character>& text, const Options& options);

    // Drops what lies outside the box and ends each shortened line in an ellipsis. The first line always stays.
    void Truncate(glm::vec2 box);

    const std::vector<Placed>& Characters() const { return _characters; }
    const std::vector<Line>& Lines() const { return _lines; }
    glm::vec2 Size() const;

private:
    size_t PlaceLine(size_t first, const Options& options);
    void AddLine(size_t first, size_t end, const Options& options);
    void EndInEllipsis(Line& line, float width);

    std::vector<Placed> _characters;
    std::vector<Line> _lines;
};

}
