/*
 * Lets a pointer drag move a window, and sets a scale from the screen's shape on enabling. The
 * drag handlers only record a resting place and an offset; each update writes their sum to the
 * rect.
 */
#include "game/ui/routes/views/window_control.h"

#include "platform/assets/registry.h"
#include "platform/canvas/events/pointer_relay.h"
#include "platform/render/screen.h"

namespace GameCore::UserInterfaceFramework::Controls {

void WindowControl::OnEnable() {
    using Engine::PointerEvent;
    using enum Engine::PointerMessage;

    // Updates overwrite the rect, so the resting place has to start from the layout's own
    // position.
    WindowPosition = GetRectTransform().AnchoredPosition();
    if (!_dragHandler) return;
    const auto on = [this](Engine::PointerMessage message, auto handler) {
        _dragSubscribes.Add(Engine::PointerRelay::On(*_dragHandler, message).Add(this, handler));
    };
    on(BeginDrag, [this](const PointerEvent& event) { _startDrag = Unscaled(event); });
    on(Drag, [this](const PointerEvent& event) { _currentDrag = Unscaled(event) - _startDrag; });
    on(EndDrag, [this](const PointerEvent& event) {
        // The drag moves into the resting place as the offset is zeroed, so it is not counted
        // twice: rest 100, start 40, end 65 gives 125.
        WindowPosition += Unscaled(event) - _startDrag;
        _currentDrag = {0, 0};
    });
}

void WindowControl::OnDisable() {
    WindowPosition = _currentDrag = {0, 0};
    _dragSubscribes.Clear();
}

void WindowControl::OnUpdate() { GetRectTransform().SetAnchoredPosition(WindowPosition + _currentDrag); }

Engine::Vector2 WindowControl::Unscaled(const Engine::PointerEvent& event) const {
    // At a total scale of 2, a pointer move of 100 is 50 in the window's units.
    return event.Position / Engine::Vector2(GetTransform().LossyScale());
}
REGISTER_TYPE(WindowControl)

void ReScaleControl::OnEnable() {
    const Engine::Vector2 screen(Engine::Screen::Size());
    // A 16:9 reference on a 20:9 screen gives 1.78 / 2.22 = 0.8.
    const float scale = (_refResolution.x / _refResolution.y) / (screen.x / screen.y);
    GetTransform().SetLocalScale({scale, scale, 0});
}
REGISTER_TYPE(ReScaleControl)

}
