// The aiming surfaces. A pad reports, late in each frame, how far the finger moved in it; and zero once when it stops.
#pragma once

#include "platform/base/event.h"
#include "platform/canvas/events/pointer_event.h"
#include "platform/canvas/rect_transform.h"

namespace GameCore::UserInterfaceFramework::UserControls {

// What the two pads share. Neither is a kind of the other, so that each binder finds only its own.
class UiTrackPadBase : public Engine::Component,
                       public Engine::IPointerDownHandler,
                       public Engine::IPointerUpHandler,
                       public Engine::IDragHandler {
public:
    using TrackPadDragEvent = Engine::Event<UiTrackPadBase&, Engine::Vector2>;
    using TrackPadEvent = Engine::Event<UiTrackPadBase&>;

    STORED_FIELDS(_pixelMapping)

    void OnPointerDown(const Engine::PointerEvent& event) override;
    void OnPointerUp(const Engine::PointerEvent& event) override;
    void OnDrag(const Engine::PointerEvent& event) override;

    TrackPadDragEvent Drag;
    // Both in screen pixels.
    TrackPadDragEvent BeginDragPosition;
    TrackPadDragEvent CurrentDragPosition;
    TrackPadEvent BeginDrag;
    TrackPadEvent EndDrag;

protected:
    explicit UiTrackPadBase(float pixelMapping) : _pixelMapping(pixelMapping) {}

    virtual Engine::Vector2 ValueOf(Engine::Vector2 pixels) const { return pixels / _pixelMapping; }

private:
    void OnLateUpdate() override;

    float _pixelMapping;  // pixels of movement to a unit of value
    Engine::Vector2 _currentDragPosition{0};
    bool _isStopped = true;
    Engine::Vector2 _lastValue{0};
};

class UiTrackPad final : public UiTrackPadBase {
public:
    UiTrackPad() : UiTrackPadBase(250) {}
};

// A press inside the button area also raises ButtonPress, and then drags like any other. For overlay canvases only.
class UiTrackPadWithButton final : public UiTrackPadBase {
public:
    STORED_FIELDS_WITH(UiTrackPadBase, _sensitivity, _buttonRect)

    UiTrackPadWithButton() : UiTrackPadBase(150) {}

    void SetSensitivity(float value) { _sensitivity = value; }
    void OnPointerDown(const Engine::PointerEvent& event) override;

    TrackPadEvent ButtonPress;

private:
    Engine::Vector2 ValueOf(Engine::Vector2 pixels) const override {
        return UiTrackPadBase::ValueOf(pixels) * _sensitivity;
    }

    float _sensitivity = 0.5f;
    Engine::Ref<Engine::RectTransform> _buttonRect;
};

}
