#pragma once

#include "platform/canvas/controls/slider.h"

namespace Engine {

// Moves a content rectangle inside a viewport by drag, fling, wheel or scroll bar. The viewport masks the content and
// is by default the view's own rectangle. Content smaller than the viewport rests where its pivot says.
class ScrollView : public UiComponent,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    // With the normalised position, in the late update of a frame in which the content moved or changed its size.
    Event<Vector2> ValueChanged;

    const Ref<RectTransform>& Content() const { return _content; }
    void SetContent(Ref<RectTransform> content) { _content = std::move(content); }
    RectTransform& Viewport() const { return _viewport ? *_viewport : GetRectTransform(); }

    // 0 shows the left or the bottom end, 1 the right or the top. Content that fits reads as left and top.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(UiAxis axis, float position);

    // In units a second; it is multiplied by the deceleration rate each second.
    Vector2 Velocity() const { return _velocity; }
    float DecelerationRate() const { return _decelerationRate; }
    void StopMovement() { _velocity = Vector2(0); }

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnScroll(const PointerEvent& event) override;

    STORED_FIELDS(_content, _viewport, _horizontal, _vertical, _decelerationRate, _horizontalBar, _verticalBar)

protected:
    void OnAwake() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    // The content's rectangle, from the viewport's bottom-left corner.
    Rect ContentBounds() const;
    void MoveBy(Vector2 offset);
    void UpdateBar(const Ref<ScrollBar>& bar, UiAxis axis);

    Ref<RectTransform> _content, _viewport;
    bool _horizontal = false;
    bool _vertical = true;
    float _decelerationRate = 0.135f;
    Ref<ScrollBar> _horizontalBar, _verticalBar;

    Vector2 _velocity{0};
    std::optional<Vector2> _dragPoint;  // in the viewport's space, while dragging
    Vector2 _draggedThisFrame{0};
    Rect _reportedBounds;
    Vector2 _reportedViewSize{0};
};

}
