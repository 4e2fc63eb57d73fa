#pragma once

#include <vector>

#include "platform/base/enum_names.h"
#include "platform/base/maths.h"
#include "platform/base/stored.h"
#include "platform/render/bitmap.h"

namespace Engine::Modelling {

enum class StrokeShape { Ellipse, Box };
ENUM_NAMES(StrokeShape, Ellipse, Box)

// One shape laid over a painted texture. Places and sizes are fractions of the texture, from its bottom-left corner.
struct Stroke {
    StrokeShape shape = StrokeShape::Ellipse;
    Vector2 at{0.5f, 0.5f};
    Vector2 size{1, 1};
    float turn = 0;
    Color color = Color::White();
    float soft = 0;    // the share of the radius over which it fades out
    float ragged = 0;  // the share of the radius that its edge wanders by
    int repeat = 1;
    Vector2 step{};

    STORED_FIELDS(shape, at, size, turn, color, soft, ragged, repeat, step)
};

// Lays the strokes, in order, over a transparent picture.
Bitmap Paint(Vector2Int size, const std::vector<Stroke>& strokes);

}
