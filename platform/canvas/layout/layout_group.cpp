/*
 * Measures and places the children of rows, columns and grids, one axis at a time. Members picks
 * the children that take part; PreferredSize adds up what they need when a fitter or an outer
 * group asks, and Arrange gives each its inset and size in the room inside the padding. Layout
 * takes the horizontal axis through the whole tree before the vertical one, so heights can build
 * on the new widths.
 */
#include "platform/canvas/layout/layout_group.h"

#include "platform/assets/registry.h"

namespace Engine {
namespace {

struct Share {
    float Size = 0;
    float Flex = 0;
};

std::optional<float> GivenSize(const RectTransform& child, UiAxis axis) {
    const Ref<LayoutElement> element = child.GetComponent<LayoutElement>();
    if (element && element->PreferredSize(axis)) return element->PreferredSize(axis);
    // A wanted size of zero counts as none, whereas a zero from the layout element is taken as
    // given.
    return child.WantedSize()[axis] > 0 ? std::optional(child.WantedSize()[axis]) : std::nullopt;
}

std::optional<float> NaturalSize(const RectTransform& child, UiAxis axis) {
    const std::optional<float> given = GivenSize(child, axis);
    return given ? given : Layout::PreferredSize(child.GetNode(), axis);
}

// A child with a flex starts from nothing rather than from its content, so that long text cannot push others out.
Share ShareOf(const RectTransform& child, UiAxis axis) {
    const Ref<LayoutElement> element = child.GetComponent<LayoutElement>();
    const std::optional<float> flex = element ? element->Flex() : std::nullopt;
    if (flex > 0.0f) return {element->PreferredSize(axis).value_or(0), *flex};
    const std::optional<float> size = NaturalSize(child, axis);
    // A child with neither size nor flex gets a weight of 1; an explicit flex of 0 takes no share.
    return {size.value_or(0), size || flex ? 0.0f : 1.0f};
}

float GapsBetween(size_t count, float spacing) { return count > 1 ? spacing * float(count - 1) : 0; }

}

REGISTER_TYPE(Row)
REGISTER_TYPE(Column)
REGISTER_TYPE(Grid)

std::vector<RectTransform*> LayoutGroup::Members() const {
    std::vector<RectTransform*> members;
    for (const Node* child : GetNode().Children()) {
        if (!child->ActiveSelf()) continue;
        const Ref<LayoutElement> element = child->GetComponent<LayoutElement>();
        RectTransform* const rect = RectTransform::Of(*child);
        if (rect && !(element && element->Ignored())) members.push_back(rect);
    }
    return members;
}

float LayoutGroup::AlignedStart(UiAxis axis, float size) const {
    // Turns negative when the content is too large, which then sticks out on the side away from
    // the alignment, or on both when centred.
    const float spare = Room(axis) - size;
    return axis == Horizontal ? _padding.Left + spare * PointOf(_align).x
                              : _padding.Top + spare * (1 - PointOf(_align).y);
}

float LineLayout::PreferredSize(UiAxis axis) {
    const std::vector<RectTransform*> members = Members();
    float total = axis == _along ? GapsBetween(members.size(), _spacing) : 0;
    for (const RectTransform* child : members) {
        const float size = NaturalSize(*child, axis).value_or(0);
        total = axis == _along ? total + size : std::max(total, size);
    }
    return total + _padding.Sum()[axis];
}

void LineLayout::ArrangeAlong() {
    const std::vector<RectTransform*> members = Members();
    std::vector<Share> shares;
    Share total{GapsBetween(members.size(), _spacing), 0};
    for (const RectTransform* child : members) {
        const Share& share = shares.emplace_back(ShareOf(*child, _along));
        total = {total.Size + share.Size, total.Flex + share.Flex};
    }
    // With 300 of room, gaps of 20, one child of 100 and two with flex 1 and 2, 180 is spare and
    // they get 60 and 120. When the room is too small, nothing shrinks.
    const float spare = total.Flex > 0 ? std::max(Room(_along) - total.Size, 0.0f) : 0;
    float inset = AlignedStart(_along, total.Size + spare);
    for (size_t i = 0; i < members.size(); ++i) {
        const float size = shares[i].Size + (spare > 0 ? spare * shares[i].Flex / total.Flex : 0);
        members[i]->Place(_along, inset, size);
        inset += size + _spacing;
    }
}

void LineLayout::ArrangeAcross(UiAxis axis) {
    const float room = Room(axis);
    for (RectTransform* child : Members()) {
        const float open = _stretch ? room : std::min(NaturalSize(*child, axis).value_or(room), room);
        // A given size wins over stretching and, unlike a natural one, is not cut to the room.
        const float size = GivenSize(*child, axis).value_or(open);
        child->Place(axis, AlignedStart(axis, size), size);
    }
}

Vector2Int Grid::Shape(int count) const {
    if (count == 0) return Vector2Int(0);
    if (_rows > 0) return {(count + _rows - 1) / _rows, std::min(_rows, count)};
    // One more spacing is added because n columns have only n - 1 gaps: 320 of room with cells of
    // 100 and gaps of 10 gives 330 / 110 = 3. The 0.01 keeps a rounding error from losing the last
    // column.
    const int fitting = FloorToInt((Room(Horizontal) + _spacing.x + 0.01f) / (_cell.x + _spacing.x));
    const int columns = Clamp(_columns > 0 ? _columns : fitting, 1, count);
    return {columns, (count + columns - 1) / columns};
}

float Grid::PreferredSize(UiAxis axis) {
    const int lines = Shape(int(Members().size()))[axis];
    return float(lines) * _cell[axis] + GapsBetween(size_t(lines), _spacing[axis]) + _padding.Sum()[axis];
}

void Grid::Arrange(UiAxis axis) {
    const std::vector<RectTransform*> members = Members();
    const Vector2Int shape = Shape(int(members.size()));
    // The block is aligned as a whole, so an incomplete last line starts where the others do.
    const float start = AlignedStart(axis, PreferredSize(axis) - _padding.Sum()[axis]);
    for (int i = 0; i < int(members.size()); ++i) {
        const Vector2Int cell = _rows > 0 ? Vector2Int(i / shape.y, i % shape.y) : Vector2Int(i % shape.x, i / shape.x);
        members[size_t(i)]->Place(axis, start + float(cell[axis]) * (_cell + _spacing)[axis], _cell[axis]);
    }
}

}
