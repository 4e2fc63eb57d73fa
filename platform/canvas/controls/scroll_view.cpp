/*
 * Every way of scrolling ends in MoveBy, which finds the content with ContentBounds, keeps it
 * within its ends and writes its anchored position. Drags also add up how far the content really
 * went. The late update turns that into a velocity while the finger is down, and lets the velocity
 * run down once it is lifted. It then compares the rectangles with those last reported, and only
 * after a change sets the scroll bars and raises ValueChanged.
 */
#include "platform/canvas/controls/scroll_view.h"

#include "platform/assets/registry.h"
#include "platform/base/clock.h"
#include "platform/canvas/canvas.h"

namespace Engine {
namespace {

constexpr float UnitsPerWheelNotch = 90;
constexpr float RestingSpeed = 1;
constexpr float VelocityResponse = 20;  // per second: how fast the measured speed follows the finger
constexpr float EndTolerance = 0.01f;   // units from an end that count as resting at it

}

REGISTER_TYPE(ScrollView)

void ScrollView::OnAwake() {
    Viewport().GetNode().GetOrAddComponent<Mask>();
    if (_horizontalBar)
        _horizontalBar->ValueChanged.Add(this, [this](float x) { SetNormalizedPosition(Horizontal, x); });
    if (_verticalBar) _verticalBar->ValueChanged.Add(this, [this](float y) { SetNormalizedPosition(Vertical, y); });
}

// Without a drag point OnDrag does nothing, so a drag cut off here stays dead until the next
// OnBeginDrag.
void ScrollView::OnDisable() {
    _dragPoint.reset();
    StopMovement();
}

// Summed from local positions, which is exact whatever the scale of the canvas.
Rect ScrollView::ContentBounds() const {
    const RectTransform& viewport = Viewport();
    Rect bounds = _content->LocalRect();
    // Local rectangles are counted from their own pivot. A viewport 200 high with its pivot in the
    // middle has its minimum at -100, so adding 100 counts from its bottom edge instead.
    Vector2 offset = -viewport.LocalRect().Min();
    for (const Transform* step = _content.Get(); step && step != &viewport; step = step->Parent().Get()) {
        offset += Vector2(step->LocalPosition());
    }
    return {bounds.x + offset.x, bounds.y + offset.y, bounds.width, bounds.height};
}

Vector2 ScrollView::NormalizedPosition() const {
    Vector2 position(0, 1);
    if (!_content) return position;
    const Rect bounds = ContentBounds();
    const Vector2 hidden = bounds.Size() - Viewport().Size();
    for (const UiAxis axis : {Horizontal, Vertical}) {
        // Content that fits keeps the default of left and top, and nothing is divided by zero.
        if (hidden[axis] <= 0) continue;
        const float scrolled = -bounds.Min()[axis];
        // Content 500 high in a viewport of 200 hides 300: a bottom edge at -300 reads as 1, the
        // top, and one at 0 reads as 0.
        position[axis] = std::abs(scrolled) < EndTolerance ? 0 : scrolled / hidden[axis];
    }
    return position;
}

void ScrollView::SetNormalizedPosition(UiAxis axis, float position) {
    if (!_content) return;
    const Rect bounds = ContentBounds();
    Vector2 offset(0);
    // The inverse of NormalizedPosition. With 300 hidden and the edge at -300, a position of 0.25
    // wants the edge at -75, so the offset is 225.
    offset[axis] = -position * (bounds.Size() - Viewport().Size())[axis] - bounds.Min()[axis];
    _velocity[axis] = 0;
    MoveBy(offset);
}

void ScrollView::MoveBy(Vector2 offset) {
    const Rect bounds = ContentBounds();
    const Vector2 spare = Viewport().Size() - bounds.Size();
    Vector2 position = _content->AnchoredPosition();
    for (const UiAxis axis : {Horizontal, Vertical}) {
        if (!(axis == Horizontal ? _horizontal : _vertical)) continue;
        const float wanted = bounds.Min()[axis] + offset[axis];
        // Where content fits, the offset is ignored: 120 in a viewport of 200 with pivot 1 rests
        // at 80, against the top. Longer content may have its edge from the negative spare, say
        // -300, up to 0.
        const float allowed = spare[axis] >= 0 ? spare[axis] * _content->Pivot()[axis] : Clamp(wanted, spare[axis], 0);
        if (allowed != wanted) _velocity[axis] = 0;
        // Differences too small to see are dropped, so that rounding does not shift the content a
        // little each frame.
        if (std::abs(allowed - bounds.Min()[axis]) > EndTolerance / 2) position[axis] += allowed - bounds.Min()[axis];
    }
    _content->SetAnchoredPosition(position);
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
    // Starts from where the pointer was before this event's motion, so that motion is still part
    // of the next drag step.
    _dragPoint = Viewport().ScreenToLocal(event.Position - event.Delta, event.PressCamera.Get());
    StopMovement();
}

void ScrollView::OnDrag(const PointerEvent& event) {
    const std::optional<Vector2> point = Viewport().ScreenToLocal(event.Position, event.PressCamera.Get());
    if (!_content || !_dragPoint || !point) return;
    const Vector2 before = _content->AnchoredPosition();
    MoveBy(*point - *std::exchange(_dragPoint, point));
    // Counts what MoveBy allowed and not what the finger asked for, so pulling against an end
    // builds up no fling.
    _draggedThisFrame += _content->AnchoredPosition() - before;
}

void ScrollView::OnEndDrag(const PointerEvent& event) { _dragPoint.reset(); }

void ScrollView::OnScroll(const PointerEvent& event) {
    if (!_content) return;
    // A view that only scrolls sideways takes the ordinary wheel as well.
    const Vector2 notches = _vertical ? -event.ScrollDelta : Vector2(event.ScrollDelta.y - event.ScrollDelta.x, 0);
    StopMovement();
    MoveBy(notches * UnitsPerWheelNotch);
}

void ScrollView::OnLateUpdate() {
    if (!_content) return;
    const float delta = Time::UnscaledDelta();
    const Vector2 dragged = std::exchange(_draggedThisFrame, Vector2(0));
    if (_dragPoint) {
        // At 60 frames a second this goes a third of the way to the newest speed. A finger that
        // rests before it lifts therefore loses its fling.
        if (delta > 0) _velocity = Lerp(_velocity, dragged / delta, delta * VelocityResponse);
    } else {
        _velocity *= std::pow(_decelerationRate, delta);
        if (Length(_velocity) < RestingSpeed) StopMovement();
        // Runs at zero velocity too, which brings the content back within its ends after it or the
        // viewport changed size.
        MoveBy(_velocity * delta);
    }

    if (ContentBounds() == _reportedBounds && Viewport().Size() == _reportedViewSize) return;
    _reportedBounds = ContentBounds();
    _reportedViewSize = Viewport().Size();
    UpdateBar(_horizontalBar, Horizontal);
    UpdateBar(_verticalBar, Vertical);
    ValueChanged(NormalizedPosition());
}

void ScrollView::UpdateBar(const Ref<ScrollBar>& bar, UiAxis axis) {
    if (!bar) return;
    const float length = _reportedBounds.Size()[axis];
    bar->SetHandleShare(length > 0 ? _reportedViewSize[axis] / length : 1);
    // Silently, because the bar's event would come back through SetNormalizedPosition and stop a
    // fling.
    bar->SetValueSilently(NormalizedPosition()[axis]);
}

}
