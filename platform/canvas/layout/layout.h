#pragma once

#include <optional>

#include "platform/canvas/rect_transform.h"

// Automatic layout. It runs once a frame, after the late updates, for whatever has changed: first all widths, then all
// heights, so that wrapped text knows its width when it is asked for its height.
namespace Engine {

// Knows how large its content would like to be.
class ILayoutContent {
public:
    virtual ~ILayoutContent() = default;
    virtual float PreferredSize(UiAxis axis) = 0;
};

// Tells a layout group how to treat this child.
class LayoutElement : public UiComponent {
public:
    // Comes before the rectangle's own size and before what its content prefers.
    std::optional<float> PreferredSize(UiAxis axis) const { return axis == Horizontal ? _width : _height; }
    void SetPreferredSize(UiAxis axis, std::optional<float> size);

    // Its share of the space left over along a row or column.
    std::optional<float> Flex() const { return _flex; }
    void SetFlex(std::optional<float> flex);

    bool Ignored() const { return _ignore; }

    STORED_FIELDS(_width, _height, _flex, _ignore)

private:
    std::optional<float> _width, _height, _flex;
    bool _ignore = false;
};

// The base of components that size their own rectangle or arrange its children.
class LayoutController : public UiComponent {
public:
    void MarkDirty() { _dirty = true; }
    bool NeedsRebuild() const { return _dirty || GetRectTransform().Size() != _arrangedSize; }
    // Asks for what NeedsRebuild reads of the controller itself, ahead of it.
    void AskForCheck() const {
        PrefetchBytes(this, static_cast<size_t>(reinterpret_cast<const char*>(&_dirty + 1) -
                                                reinterpret_cast<const char*>(this)));
    }
    void Run(UiAxis axis);

protected:
    virtual void Arrange(UiAxis axis) = 0;
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 _arrangedSize{0};
    bool _dirty = true;
};

// Makes its rectangle as wide or as tall as its content prefers, about its pivot.
class SizeFitter : public LayoutController {
public:
    STORED_FIELDS(_width, _height)

private:
    void Arrange(UiAxis axis) override;

    bool _width = false;
    bool _height = false;
};

namespace Layout {

// What the node's layout element says, or else its content; nothing when it has neither.
std::optional<float> PreferredSize(const Node& node, UiAxis axis);

// Something changed that the layout of this node or of its parent depends on.
void MarkDirty(const Node& node);

// Lays out everything at and below the node without waiting for the frame's end.
void RebuildNow(const Node& node);

}

}
