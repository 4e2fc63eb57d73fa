/*
 * Both controls turn a pointer into a share of a track, and a value back into the anchors of the
 * moving part. ShareAlongTrack measures along the part's parent, since the part itself shifts with
 * the value. Slider spreads that share over its range, while ScrollBar first takes off the point
 * at which the handle is held. The setters redraw through Span, and the events are raised only
 * when the value that can be read has changed.
 */
#include "platform/canvas/controls/slider.h"

#include "platform/assets/registry.h"

namespace Engine {
namespace {

constexpr float SmallestHandleShare = 0.08f;

// Anchors a rectangle to the stretch [from, to] of its parent, counted along the direction.
void Span(RectTransform& rect, UiDirection direction, float from, float to) {
    Vector2 min = rect.AnchorMin(), max = rect.AnchorMax();
    // Reversed, the stretch from 0 to 0.3 becomes 0.7 to 1. The other axis keeps its anchors.
    min[AxisOf(direction)] = IsReversed(direction) ? 1 - to : from;
    max[AxisOf(direction)] = IsReversed(direction) ? 1 - from : to;
    rect.SetAnchorMin(min);
    rect.SetAnchorMax(max);
}

// How far the pointer is along the parent of the moving part, or else along the control itself.
std::optional<float> ShareAlongTrack(const UiComponent& control, const Ref<RectTransform>& moving,
                                     UiDirection direction, const PointerEvent& event) {
    const RectTransform* parent = moving ? moving->Parent().As<RectTransform>().Get() : nullptr;
    const RectTransform& track = parent ? *parent : control.GetRectTransform();
    const std::optional<Vector2> local = track.ScreenToLocal(event.Position, event.PressCamera.Get());
    const Rect rect = track.LocalRect();
    const UiAxis axis = AxisOf(direction);
    // There is no share if the pointer has no point on the track or the track has no length.
    // Otherwise the share is not clamped: past the ends it is below 0 or above 1, and the controls
    // limit it.
    if (!local || !(rect.Size()[axis] > 0)) return std::nullopt;
    const float share = (*local - rect.Min())[axis] / rect.Size()[axis];
    return IsReversed(direction) ? 1 - share : share;
}

}

REGISTER_TYPE(Slider)
REGISTER_TYPE(ScrollBar)

float Slider::Value() const { return Clamp(_wholeNumbers ? std::round(_value) : _value, _min, _max); }

void Slider::SetValue(float value) {
    const float before = Value();
    SetValueSilently(value);
    // Compares values as read, so with whole numbers a step from 2.2 to 2.4 raises nothing.
    if (Value() != before) ValueChanged(Value());
}

void Slider::SetValueSilently(float value) {
    _value = value;
    Redraw();
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    OnDrag(event);
}

void Slider::OnDrag(const PointerEvent& event) {
    const std::optional<float> share = ShareAlongTrack(*this, _handle ? _handle : _fill, _direction, event);
    if (share && AcceptsInput()) SetValue(Lerp(_min, _max, *share));
}

void Slider::Redraw() {
    if (_fill) Span(*_fill, _direction, 0, NormalizedValue());
    // Both anchors meet in one point, so the handle moves without being stretched.
    if (_handle) Span(*_handle, _direction, NormalizedValue(), NormalizedValue());
}

void ScrollBar::SetValue(float value) {
    const float before = _value;
    SetValueSilently(value);
    if (_value != before) ValueChanged(_value);
}

void ScrollBar::SetValueSilently(float value) {
    _value = Clamp01(value);
    Redraw();
}

void ScrollBar::SetHandleShare(float share) {
    _share = Clamp(share, SmallestHandleShare, 1);
    Redraw();
}

// A press beside the handle takes it by its middle.
void ScrollBar::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    // With a share of 0.2 and a value of 0.5 the handle starts at 0.4, so a press at 0.45 grips it
    // at 0.05. A press at 0.9 gives 0.5, which is beyond the handle, and the grip becomes 0.1. A
    // missing share turns negative and ends the same way.
    _grip = ShareAlongTrack(*this, _handle, _direction, event).value_or(-1) - _value * (1 - _share);
    if (_grip < 0 || _grip > _share) _grip = _share / 2;
    OnDrag(event);
}

void ScrollBar::OnDrag(const PointerEvent& event) {
    const std::optional<float> share = ShareAlongTrack(*this, _handle, _direction, event);
    // The handle's start can travel only over 1 - share of the track. A full share leaves no
    // travel and would divide by zero.
    if (share && _share < 1 && AcceptsInput()) SetValue((*share - _grip) / (1 - _share));
}

void ScrollBar::Redraw() {
    if (!_handle) return;
    const float start = _value * (1 - _share);
    Span(*_handle, _direction, start, start + _share);
    _handle->GetNode().SetActive(_share < 1);
}

}
