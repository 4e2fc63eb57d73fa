// The movement stick: turns a finger held in its zone into a direction of length at most 1. The base appears under the
// finger, and its anchored position must have its origin at the zone's pivot; the knob is the base's child.
#pragma once

#include "platform/base/event.h"
#include "platform/canvas/events/pointer_event.h"
#include "platform/canvas/rect_transform.h"

namespace GameCore::UserInterfaceFramework::UserControls::UiInputStick {

class UiStick final : public Engine::Component,
                      public Engine::IPointerDownHandler,
                      public Engine::IPointerUpHandler,
                      public Engine::IDragHandler {
public:
    using StickDragEvent = Engine::Event<UiStick&, Engine::Vector2>;
    using StickEvent = Engine::Event<UiStick&>;

    STORED_FIELDS(_stickAvailableZone, _stickAnchor, _stickVisual, _autoHideStick, _stickMoveRadius, _useKeyboardInputs,
                  _fixedDragPoint)

    // Of the last drag; lifting the finger does not reset it.
    Engine::Vector2 Value() const { return _value; }
    void SetFixedDragPointState(bool state) { _fixedDragPoint = state; }

    void OnPointerDown(const Engine::PointerEvent& event) override;
    void OnPointerUp(const Engine::PointerEvent& event) override;
    void OnDrag(const Engine::PointerEvent& event) override;

    // Also every frame while the keyboard drives the stick, then with the raw axes.
    StickDragEvent Drag;
    StickEvent BeginDrag;
    StickEvent EndDrag;

private:
    void OnAwake() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override { Hide(); }

    void Show(Engine::Vector2 position);
    void Hide();

    Engine::Ref<Engine::RectTransform> _stickAvailableZone, _stickAnchor, _stickVisual;
    bool _autoHideStick = true;
    float _stickMoveRadius = 0;
    bool _useKeyboardInputs = false;
    bool _fixedDragPoint = false;  // the base does not follow a finger beyond the radius

    Engine::Vector2 _beginPointerPosition{0};
    bool _currentEnableKeyboard = false;
    Engine::Vector2 _startStickPosition{0};
    Engine::Vector2 _value{0};
};

}
