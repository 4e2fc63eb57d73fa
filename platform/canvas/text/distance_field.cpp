/*
 * Computes a glyph's signed distance field from its coverage. Two grids hold squared distances,
 * one to the nearest ink and one to the nearest paper, both seeded from the coverage and then
 * spread over all cells. The difference of their roots is the depth inside the outline, which is
 * averaged over blocks of 2 by 2 pixels and packed into bytes.
 */
#include "platform/canvas/text/distance_field.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Stands in for infinity but stays finite, so that the difference of two such cells is 0 and not
// NaN.
constexpr float FarAway = 1e12f;

// Squared distances over a grid, by the lower envelope of parabolas (Felzenszwalb and Huttenlocher).
class DistanceGrid {
public:
    DistanceGrid(int width, int height, float initial)
        : _width(width), _height(height), _cells(size_t(width * height), initial) {
        const auto longest = size_t(std::max(width, height));
        _line.resize(longest);
        _roots.resize(longest);
        // One more than the roots, because the last parabola also needs an end border.
        _borders.resize(longest + 1);
    }

    float& At(int x, int y) { return _cells[size_t(y * _width + x)]; }

    void Spread() {
        // Squared distances split by axis: the columns give the vertical part, and the rows then
        // add the horizontal one to it.
        for (int x = 0; x < _width; ++x) SpreadAlong(&At(x, 0), _width, _height);
        for (int y = 0; y < _height; ++y) SpreadAlong(&At(0, y), 1, _width);
    }

private:
    void SpreadAlong(float* cells, int stride, int length) {
        float* line = _line.data();
        float* borders = _borders.data();
        int* roots = _roots.data();
        // Copied because the second pass overwrites the cells while still reading the old values.
        for (int i = 0; i < length; ++i) line[i] = cells[i * stride];

        roots[0] = 0;
        borders[0] = -FarAway;
        borders[1] = FarAway;
        for (int q = 1, top = 0; q < length; ++q) {
            float crossing = 0;
            do {
                const int root = roots[top];
                // Where the parabolas of two cells meet: equal values at 0 and 4 cross at 16 / 8 =
                // 2. If that is not beyond the start of the top parabola, the top one is nowhere
                // lowest and is dropped.
                crossing = (line[q] - line[root] + float(q * q - root * root)) / float(2 * (q - root));
            } while (crossing <= borders[top] && --top >= 0);
            roots[++top] = q;
            borders[top] = crossing;
            borders[top + 1] = FarAway;
        }
        for (int q = 0, k = 0; q < length; ++q) {
            while (borders[k + 1] < float(q)) ++k;
            cells[q * stride] = line[roots[k]] + float((q - roots[k]) * (q - roots[k]));
        }
    }

    int _width, _height;
    std::vector<float> _cells, _line, _borders;
    std::vector<int> _roots;
};

}

Fonts::Coverage MakeDistanceField(const Fonts::Coverage& glyph, int spread) {
    // An odd bearing is made up by one more pixel of margin, so that the field starts on a whole texel.
    const int marginX = 2 * spread + (glyph.Left & 1);
    const int marginY = 2 * spread + (glyph.Bottom & 1);
    // With a spread of 6, a left bearing of 3 and a width of 20, the margin is 13, the field is 17
    // + 6 = 23 texels wide and its bearing is -5.
    Fonts::Coverage field{(marginX + glyph.Width + 1) / 2 + spread,
                          (marginY + glyph.Height + 1) / 2 + spread,
                          (glyph.Left - marginX) / 2,
                          (glyph.Bottom - marginY) / 2,
                          {}};

    DistanceGrid toInk(field.Width * 2, field.Height * 2, FarAway);
    DistanceGrid toPaper(field.Width * 2, field.Height * 2, 0);
    for (int y = 0; y < glyph.Height; ++y) {
        for (int x = 0; x < glyph.Width; ++x) {
            const uint8_t covered = glyph.Pixels[size_t(y * glyph.Width + x)];
            if (covered == 0) continue;
            // Partial coverage places the edge within the pixel: a covered fifth puts it 0.3 away,
            // so the ink grid gets 0.09 and the paper grid 0.
            const float outside = 0.5f - float(covered) / 255;
            toInk.At(x + marginX, y + marginY) = outside > 0 ? outside * outside : 0;
            toPaper.At(x + marginX, y + marginY) = covered == 255 ? FarAway : outside < 0 ? outside * outside : 0;
        }
    }
    toInk.Spread();
    toPaper.Spread();

    const auto depth = [&](int x, int y) { return std::sqrt(toPaper.At(x, y)) - std::sqrt(toInk.At(x, y)); };
    field.Pixels.reserve(size_t(field.Width * field.Height));
    for (int y = 0; y < field.Height * 2; y += 2) {
        for (int x = 0; x < field.Width * 2; x += 2) {
            // The mean of four depths, halved once more to turn pixels into texels.
            const float texels = (depth(x, y) + depth(x + 1, y) + depth(x, y + 1) + depth(x + 1, y + 1)) / 8;
            // With a spread of 6, a depth of 3 texels gives 191. The clamp keeps the conversion to
            // a byte in range.
            field.Pixels.push_back(uint8_t(std::clamp(128 + 127.5f * texels / float(spread), 0.0f, 255.0f)));
        }
    }
    return field;
}

}
