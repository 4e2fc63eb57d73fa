#pragma once

#include "platform/base/enum_names.h"
#include "platform/base/maths.h"

namespace Engine {

class Data;

// Also the index of that coordinate in a vector.
enum UiAxis { Horizontal = 0, Vertical = 1 };

// A corner, the middle of an edge or the centre of a rectangle.
enum class Anchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
ENUM_NAMES(Anchor, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight)

// From (0, 0) at the bottom left to (1, 1) at the top right.
constexpr Vector2 PointOf(Anchor anchor) { return {float(int(anchor) % 3) / 2, 1 - float(int(anchor) / 3) / 2}; }

// The way in which a slider, a scroll bar or a fill grows.
enum class UiDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
ENUM_NAMES(UiDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

constexpr UiAxis AxisOf(UiDirection direction) { return direction < UiDirection::BottomToTop ? Horizontal : Vertical; }
constexpr bool IsReversed(UiDirection direction) {
    return direction == UiDirection::RightToLeft || direction == UiDirection::TopToBottom;
}

// Space inside the edges of a rectangle. In content: one number, [horizontal, vertical] or [left, top, right, bottom].
struct Insets {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;

    Vector2 Low() const { return {Left, Bottom}; }
    Vector2 High() const { return {Right, Top}; }
    Vector2 Sum() const { return Low() + High(); }
    Rect Inside(const Rect& rect) const { return Rect::FromMinMax(rect.Min() + Low(), rect.Max() - High()); }
    void Load(const Data& data);
};

// Whole units on each side, written in content as insets are: [left, top, right, bottom], or [sides, ends].
struct WholeInsets {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;

    Insets ToInsets() const {
        return {static_cast<float>(Left), static_cast<float>(Top), static_cast<float>(Right),
                static_cast<float>(Bottom)};
    }
    void Load(const Data& data);
};

}
