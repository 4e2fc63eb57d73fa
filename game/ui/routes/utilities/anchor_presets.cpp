/*
 * Turns a named preset into anchor or pivot fractions and writes them to a rectangle, at once or
 * through tweens. The direct and the tweened anchor setter both look their preset up in AnchorsOf,
 * which borrows PivotOffset for the nine single points and keeps a table for the stretches. The
 * flips compute on the preset's number, so the order of the enum values is part of the logic.
 */
#include "game/ui/routes/utilities/anchor_presets.h"

#include "platform/canvas/rect_transform.h"

namespace Utility::UserInterface::AnchorPresets::RectTransformExtensions {
namespace {

using Engine::RectTransform;
using Engine::Vector2;

constexpr int GridSide = 3;

struct AnchorPair {
    Vector2 Min, Max;
};

std::optional<AnchorPair> AnchorsOf(AnchorPresets preset) {
    // The point presets share the numbers 0 to 8 with PivotPreset, so the cast finds them; a point
    // has equal min and max anchors.
    if (const auto point = static_cast<PivotPreset>(preset); Engine::IsDefined(point)) {
        return AnchorPair{PivotOffset(point), PivotOffset(point)};
    }
    switch (preset) {
        case AnchorPresets::VertStretchLeft: return AnchorPair{{0, 0}, {0, 1}};
        case AnchorPresets::VertStretchRight: return AnchorPair{{1, 0}, {1, 1}};
        case AnchorPresets::VertStretchCenter: return AnchorPair{{0.5f, 0}, {0.5f, 1}};
        case AnchorPresets::HorStretchTop: return AnchorPair{{0, 1}, {1, 1}};
        case AnchorPresets::HorStretchMiddle: return AnchorPair{{0, 0.5f}, {1, 0.5f}};
        case AnchorPresets::HorStretchBottom: return AnchorPair{{0, 0}, {1, 0}};
        case AnchorPresets::StretchAll: return AnchorPair{{0, 0}, {1, 1}};
        default: return std::nullopt;
    }
}

// `stride` is the distance between neighbours along the mirrored axis.
PivotPreset Mirrored(PivotPreset preset, int stride) {
    const int value = static_cast<int>(preset);
    // The quotient is the column for stride 1 and the row for stride 3, and the middle one stays
    // put. TopLeft (0) with stride 1 gives 0 + 2 = 2, TopRight; BottomLeft (6) with stride 3 gives
    // 6 - 6 = 0, TopLeft.
    return static_cast<PivotPreset>(value + 2 * stride * (1 - value / stride % GridSide));
}

}

Vector2 PivotOffset(PivotPreset preset) {
    if (!Engine::IsDefined(preset)) throw Engine::IndexOutOfRangeError();
    return Engine::PointOf(static_cast<Engine::Anchor>(preset));
}

void SetPivot(RectTransform& source, PivotPreset preset) { source.SetPivot(PivotOffset(preset)); }

void SetAnchor(RectTransform& source, AnchorPresets align, int offsetX, int offsetY) {
    // Set before the lookup, so a preset without anchors still moves the rectangle.
    source.SetAnchoredPosition(Vector2(offsetX, offsetY));
    const std::optional<AnchorPair> anchors = AnchorsOf(align);
    if (!anchors) return;
    source.SetAnchorMin(anchors->Min);
    source.SetAnchorMax(anchors->Max);
}

::Tweens::Tween SetTweenAnchor(RectTransform& source, AnchorPresets align, float offsetX, float offsetY, float duration,
                               ::Tweens::Ease ease) {
    const auto start = [&](auto get, auto set, Vector2 end) {
        return ::Tweens::To(source, get, set, end, duration).SetEase(ease);
    };
    const AnchorPair anchors = AnchorsOf(align).value_or(AnchorPair{{0, 0}, {0, 0}});
    // The two anchor tweens run beside the returned one, so what a caller sets on the result does
    // not reach them.
    start(&RectTransform::AnchorMin, &RectTransform::SetAnchorMin, anchors.Min);
    start(&RectTransform::AnchorMax, &RectTransform::SetAnchorMax, anchors.Max);
    return start(&RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition, {offsetX, offsetY});
}

::Tweens::Tween SetTweenPivot(RectTransform& source, PivotPreset preset, float duration, ::Tweens::Ease ease) {
    return ::Tweens::To(source, &RectTransform::Pivot, &RectTransform::SetPivot, PivotOffset(preset), duration)
        .SetEase(ease);
}

void FlipHorizontal(PivotPreset& preset, Vector2& offset) {
    offset.x = -offset.x;
    preset = Mirrored(preset, 1);
}

void FlipVertical(PivotPreset& preset, Vector2& offset) {
    offset.y = -offset.y;
    preset = Mirrored(preset, GridSide);
}

}
