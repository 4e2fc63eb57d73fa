#pragma once

#include "platform/canvas/controls/button.h"

namespace Engine {

// A value in a range. `fill` is stretched, and `handle` moved, along their parents by their anchors.
class Slider : public Selectable, public IDragHandler {
public:
    Event<float> ValueChanged;

    float Value() const;
    void SetValue(float value);
    void SetValueSilently(float value);
    float NormalizedValue() const { return InverseLerp(_min, _max, Value()); }

    // A new range raises nothing, and a value that was set before it is clamped only as it is read.
    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

    STORED_FIELDS_WITH(Selectable, _value, _min, _max, _wholeNumbers, _direction, _fill, _handle)

protected:
    void OnEnable() override { Redraw(); }

private:
    void Redraw();

    float _value = 0, _min = 0, _max = 1;
    bool _wholeNumbers = false;
    UiDirection _direction = UiDirection::LeftToRight;
    Ref<RectTransform> _fill, _handle;
};

// A position from 0 to 1, shown by a handle that covers a part of its parent.
class ScrollBar : public Selectable, public IDragHandler {
public:
    Event<float> ValueChanged;

    float Value() const { return _value; }
    void SetValue(float value);
    void SetValueSilently(float value);
    UiDirection Direction() const { return _direction; }

    // At 1 there is nothing to scroll, and the handle is hidden.
    void SetHandleShare(float share);

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

    STORED_FIELDS_WITH(Selectable, _value, _share, _direction, _handle)

protected:
    void OnEnable() override { Redraw(); }

private:
    void Redraw();

    float _value = 0;
    float _share = 0.2f;
    UiDirection _direction = UiDirection::BottomToTop;
    Ref<RectTransform> _handle;
    float _grip = 0;  // where along the handle it was taken, as a share of the track
};

}
