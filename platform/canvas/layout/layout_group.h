#pragma once

#include "platform/canvas/layout/layout.h"

namespace Engine {

// The base of components that arrange their active children in sibling order.
class LayoutGroup : public LayoutController, public ILayoutContent {
public:
    STORED_FIELDS(_padding, _align)

protected:
    explicit LayoutGroup(Anchor align) : _align(align) {}

    std::vector<RectTransform*> Members() const;
    float Room(UiAxis axis) const { return GetRectTransform().Size()[axis] - _padding.Sum()[axis]; }
    // The inset from the left or the top at which something of that size is aligned.
    float AlignedStart(UiAxis axis, float size) const;

    Insets _padding;
    Anchor _align;
};

// Children in a line. Along it, each is as large as its `size` says, or else as its content prefers; those with a flex,
// and those with neither size nor content, share what is left. Across it, a child without a size fills the group,
// unless `stretch` is off.
class LineLayout : public LayoutGroup {
public:
    float PreferredSize(UiAxis axis) override;

    STORED_FIELDS_WITH(LayoutGroup, _spacing, _stretch)

protected:
    LineLayout(UiAxis along, Anchor align) : LayoutGroup(align), _along(along) {}

private:
    void Arrange(UiAxis axis) override { axis == _along ? ArrangeAlong() : ArrangeAcross(axis); }
    void ArrangeAlong();
    void ArrangeAcross(UiAxis axis);

    UiAxis _along;
    float _spacing = 0;
    bool _stretch = true;
};

class Row : public LineLayout {
public:
    Row() : LineLayout(Horizontal, Anchor::Left) {}
};

class Column : public LineLayout {
public:
    Column() : LineLayout(Vertical, Anchor::Top) {}
};

// Cells of one size, row by row, in as many columns as fit or as `columns` says. With `rows`, it grows sideways.
class Grid : public LayoutGroup {
public:
    Grid() : LayoutGroup(Anchor::TopLeft) {}
    float PreferredSize(UiAxis axis) override;

    STORED_FIELDS_WITH(LayoutGroup, _cell, _spacing, _columns, _rows)

private:
    void Arrange(UiAxis axis) override;
    Vector2Int Shape(int count) const;

    Vector2 _cell{100};
    Vector2 _spacing{0};
    int _columns = 0;
    int _rows = 0;
};

}
