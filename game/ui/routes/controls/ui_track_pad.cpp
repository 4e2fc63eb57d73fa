/*
 * Splits a drag into recording and reporting: the pointer handlers store the latest position and
 * scaled delta, and the late update raises the events from them.
 */
#include "game/ui/routes/controls/ui_track_pad.h"

#include "platform/assets/registry.h"

namespace GameCore::UserInterfaceFramework::UserControls {

REGISTER_TYPE(UiTrackPad)
REGISTER_TYPE(UiTrackPadWithButton)

void UiTrackPadBase::OnPointerDown(const Engine::PointerEvent& event) {
    _currentDragPosition = event.Position;
    BeginDrag(*this);
    BeginDragPosition(*this, event.Position);
}

void UiTrackPadBase::OnDrag(const Engine::PointerEvent& event) {
    _currentDragPosition = event.Position;
    _isStopped = false;
    // With 250 pixels to a unit, a delta of 50 pixels becomes 0.2.
    _lastValue = ValueOf(event.Delta);
}

void UiTrackPadBase::OnPointerUp(const Engine::PointerEvent&) {
    EndDrag(*this);
    _currentDragPosition = {0, 0};
}

void UiTrackPadBase::OnLateUpdate() {
    if (Engine::Near(_lastValue, Engine::Vector2(0))) {
        // The flag starts true, so an untouched pad stays silent; after movement, the first still
        // frame sends one near-zero value.
        if (!std::exchange(_isStopped, true)) Drag(*this, _lastValue);
        return;
    }
    CurrentDragPosition(*this, _currentDragPosition);
    Drag(*this, _lastValue);
    // Clearing the value makes a following frame without a drag event count as still.
    _lastValue = _currentDragPosition = {0, 0};
}

void UiTrackPadWithButton::OnPointerDown(const Engine::PointerEvent& event) {
    if (_buttonRect->ContainsScreenPoint(event.Position)) ButtonPress(*this);
    UiTrackPadBase::OnPointerDown(event);
}

}
