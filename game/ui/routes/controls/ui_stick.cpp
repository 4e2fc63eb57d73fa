/*
 * Turns touches or keyboard axes into drag events, and moves the base and knob to match. A press
 * places the base and turns the keyboard off, drags are measured from the stored press point, and
 * the release restores both. Finger and base are compared in the zone's local coordinates.
 */
#include "game/ui/routes/controls/ui_stick.h"

#include "game/ui/routes/utilities/rect_transform_utils.h"
#include "platform/assets/registry.h"
#include "platform/input/input.h"

namespace GameCore::UserInterfaceFramework::UserControls::UiInputStick {

using Engine::Vector2;
using Utility::UserInterface::RectTransformUtils::ConvertPointerPosition;

REGISTER_TYPE(UiStick)

void UiStick::OnAwake() {
    _beginPointerPosition = _startStickPosition = _stickAnchor->AnchoredPosition();
    _currentEnableKeyboard = _useKeyboardInputs;
    // OnDrag divides by the radius. Written as a negation, the test also rejects NaN.
    if (!(_stickMoveRadius > 0))
        throw Engine::ArgumentOutOfRangeError("A stick needs a positive radius", "_stickMoveRadius");
}

void UiStick::OnStart() {
    if (_autoHideStick) Hide();
}

void UiStick::OnUpdate() {
    if (!_currentEnableKeyboard) return;
    const Vector2 axes(Engine::Input::Axis("Horizontal"), Engine::Input::Axis("Vertical"));
    // Only the knob is clamped: with a radius of 100, axes of (1, 1) put it near (71, 71), while
    // the event carries (1, 1).
    _stickVisual->SetAnchoredPosition(Engine::ClampLength(axes * _stickMoveRadius, _stickMoveRadius));
    Drag(*this, axes);
}

void UiStick::OnPointerDown(const Engine::PointerEvent& event) {
    BeginDrag(*this);
    _beginPointerPosition = ConvertPointerPosition(*_stickAvailableZone, event);
    Show(_beginPointerPosition);
    // Otherwise OnUpdate would move the knob back to the axes while the finger holds it.
    _currentEnableKeyboard = false;
}

void UiStick::OnDrag(const Engine::PointerEvent& event) {
    const Vector2 reach = ConvertPointerPosition(*_stickAvailableZone, event) - _beginPointerPosition;
    const Vector2 knob = Engine::ClampLength(reach, _stickMoveRadius);
    if (Engine::Length(reach) > _stickMoveRadius && !_fixedDragPoint) {
        // The base follows by the excess. With a radius of 100 and a reach of (150, 0) it moves
        // 50, and the same finger position then measures exactly 100.
        _beginPointerPosition = _stickAnchor->AnchoredPosition() + (reach - knob);
        _stickAnchor->SetAnchoredPosition(_beginPointerPosition);
    }
    _stickVisual->SetAnchoredPosition(knob);
    _value = knob / _stickMoveRadius;
    Drag(*this, _value);
}

void UiStick::OnPointerUp(const Engine::PointerEvent&) {
    _stickVisual->SetAnchoredPosition({0, 0});
    // A base that stays visible may have followed the finger, so it returns to its place from
    // OnAwake.
    _autoHideStick ? Hide() : _stickAnchor->SetAnchoredPosition(_startStickPosition);
    EndDrag(*this);
    _currentEnableKeyboard = _useKeyboardInputs;
}

void UiStick::Show(Vector2 position) {
    _stickAnchor->SetAnchoredPosition(position);
    _stickAnchor->GetNode().SetActive(true);
}

void UiStick::Hide() {
    // Also called from OnDisable, when the base may already be gone.
    if (_stickAnchor) _stickAnchor->GetNode().SetActive(false);
}

}
