/*
 * Paints a picture texel by texel: each stroke and its repeats are laid over the point in order,
 * weighted by how far they cover it. Colours stay multiplied by their opacity while they are
 * mixed, and are divided by it at the end.
 */
#include "platform/render/modelling/painting.h"

#include "platform/render/property_block.h"

namespace Engine::Modelling {
namespace {

// From 0 to 1 around the circle, differently for each place.
float Wander(Vector2 direction, Vector2 place) {
    float angle = std::atan2(direction.y, direction.x);
    float seed = place.x * 37 + place.y * 59;
    // The three amplitudes add up to 0.5, which keeps the sum within 0 and 1. Whole multiples of
    // the angle let the edge close where the angle wraps.
    return 0.5f + 0.22f * std::sin(5 * angle + seed) + 0.16f * std::sin(9 * angle + 2 * seed) +
           0.12f * std::sin(17 * angle + 3 * seed);
}

float CoverAt(const Stroke& stroke, Vector2 center, Vector2 point, Vector2 textureSize) {
    Vector2 halfSize = stroke.size * textureSize / 2.0f;
    // Turned in texels, so that a stroke keeps its shape on a texture that is not square. After
    // the division its edge lies at 1.
    Vector2 local = Vector2(Euler(0, 0, -stroke.turn) * Vector3((point - center) * textureSize, 0)) / halfSize;
    float radius = stroke.shape == StrokeShape::Box ? std::max(std::abs(local.x), std::abs(local.y)) : Length(local);
    if (radius >= 1) return 0;
    // This can only draw the edge inwards: with ragged 0.2 and a wander of 0.5, a radius of 0.9
    // becomes 1.
    if (stroke.ragged > 0) radius /= 1 - stroke.ragged * Wander(local, center);
    float oneTexel = 1 / std::min(halfSize.x, halfSize.y);
    return glm::smoothstep(0.0f, std::max(stroke.soft, oneTexel), 1 - radius);
}

}

Bitmap Paint(Vector2Int size, const std::vector<Stroke>& strokes) {
    Bitmap picture(size, TextureFormat::Rgba8);
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            Vector2 point = (Vector2(x, y) + 0.5f) / Vector2(size);
            Vector4 premultiplied{};
            for (const Stroke& stroke : strokes) {
                for (int copy = 0; copy < stroke.repeat; ++copy) {
                    Vector2 center = stroke.at + stroke.step * static_cast<float>(copy);
                    float cover = CoverAt(stroke, center, point, size) * stroke.color.a;
                    // Colour and opacity move together: two covers of 0.5 give an opacity of 0.5,
                    // then 0.75.
                    premultiplied = glm::mix(premultiplied, ToVector(stroke.color.WithAlpha(1)), cover);
                }
            }
            // Clear texels take the first stroke's colour, so that filtering gives its edge no fringe.
            Vector3 color = premultiplied.a > 0 ? Vector3(premultiplied) / premultiplied.a
                                                : Vector3(strokes.empty() ? Vector4() : ToVector(strokes[0].color));
            picture.Set(x, y, {color, premultiplied.a});
        }
    }
    return picture;
}

}
