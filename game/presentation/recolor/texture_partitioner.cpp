/*
 * Packs rectangles into a texture by cutting free regions in two until one piece fits exactly.
 * Filling and cleaning walk down from the root, change one leaf, and correct the free area of that
 * leaf and its ancestors, which later searches use to skip subtrees. Cleaning also rejoins empty
 * pairs on the way back up, and expansion hangs the whole old tree inside a larger one.
 */
#include "game/presentation/recolor/texture_partitioner.h"

namespace Utility::Graphics::Recolor {

using Engine::RectInt;
using Engine::Vector2Int;

PartitionerTreeNode::PartitionerTreeNode(RectInt rect, PartitionerTreeNode* parent)
    : _rect(rect), _freeArea(Area()), _nodeType(parent ? None : Root), _parent(parent) {}

// Expects area to be size.x times size.y. Each cut removes the spare of one axis, the larger
// first, so a block needs at most two: 4 by 2 in a free 8 by 8 has spare (4, 6), is cut to 8 by 2,
// then to 4 by 2.
bool PartitionerTreeNode::TryFillBlock(Vector2Int size, int area, RectInt& result) {
    result = {};
    const Vector2Int spare = Vector2Int(_rect.width, _rect.height) - size;
    if (_freeArea < area || _nodeType & Filled || spare.x < 0 || spare.y < 0) return false;
    if (_nodeType & Split) {
        // The fuller side first, which keeps large regions whole.
        const bool leftFirst = _left->_freeArea < _right->_freeArea;
        return (leftFirst ? _left : _right)->TryFillBlock(size, area, result) ||
               (leftFirst ? _right : _left)->TryFillBlock(size, area, result);
    }
    if (spare == Vector2Int()) {
        _nodeType |= Filled;
        AddAreaHierarchy(-area);
        result = _rect;
        return true;
    }
    spare.y < spare.x ? SplitNodeVertical(size.x) : SplitNodeHorizontal(size.y);
    return _left->TryFillBlock(size, area, result);
}

bool PartitionerTreeNode::TryCleanBlock(RectInt rect, int area) {
    if (Area() - _freeArea < area || !_rect.Overlaps(rect)) return false;
    if (_nodeType & Split) {
        if (!_left->TryCleanBlock(rect, area) && !_right->TryCleanBlock(rect, area)) return false;
        // The leaf has already updated the free areas above it, so this test sees the new counts
        // and the joining can go on up to the root.
        if (_left->IsEmpty() && _right->IsEmpty()) Merge();
        return true;
    }
    if (_rect != rect || !(_nodeType & Filled)) return false;
    _nodeType &= ~Filled;
    AddAreaHierarchy(area);
    return true;
}

// Neither axis may be smaller than before, or the cuts give negative sizes.
void PartitionerTreeNode::ExpandToNewRect(Vector2Int newSize) {
    auto old = std::make_unique<PartitionerTreeNode>(_rect, this);
    old->_freeArea = _freeArea;
    old->_nodeType = _nodeType & ~Root;
    old->_left = std::move(_left);
    old->_right = std::move(_right);
    // The moved children still point at this node; without this, area changes would pass old by.
    old->ReparentChild();

    _rect = {0, 0, newSize.x, newSize.y};
    _freeArea = Area();
    _nodeType = Root;
    if (old->IsEmpty()) return;

    SplitNodeVertical(old->_rect.width);
    PartitionerTreeNode& column = *_left;
    column.SplitNodeHorizontal(old->_rect.height);
    // old already counts its own blocks, so only the new nodes are corrected: with 8 of 64 taken,
    // 56 - 64 takes 8 from the column and from the root.
    column.AddAreaHierarchy(old->_freeArea - old->Area());
    column._left = std::move(old);
    column.ReparentChild();
}

void PartitionerTreeNode::SplitNodeVertical(int horizontalOffset) {
    const auto [x, y, width, height] = _rect;
    _left = std::make_unique<PartitionerTreeNode>(RectInt{x, y, horizontalOffset, height}, this);
    _right =
        std::make_unique<PartitionerTreeNode>(RectInt{x + horizontalOffset, y, width - horizontalOffset, height}, this);
    _nodeType |= Vertical;
}

void PartitionerTreeNode::SplitNodeHorizontal(int verticalOffset) {
    const auto [x, y, width, height] = _rect;
    _left = std::make_unique<PartitionerTreeNode>(RectInt{x, y, width, verticalOffset}, this);
    _right =
        std::make_unique<PartitionerTreeNode>(RectInt{x, y + verticalOffset, width, height - verticalOffset}, this);
    _nodeType |= Horizontal;
}

void PartitionerTreeNode::Merge() {
    _left.reset();
    _right.reset();
    _nodeType &= ~Split;
}

void PartitionerTreeNode::AddAreaHierarchy(int area) {
    for (PartitionerTreeNode* node = this; node; node = node->_parent) node->_freeArea += area;
}

void PartitionerTreeNode::ReparentChild() {
    if (_nodeType & Split) _left->_parent = _right->_parent = this;
}

}
