/*
 * Each component drives a PointerTrack of its own, so the control under it receives the same
 * messages as from a touch. IsReachable tests whether a touch on the middle would get through.
 * KeyPointer presses and releases with its keys, while MousePointer keeps its finger down for
 * exactly as long as it holds the cursor captured.
 */
#include "platform/canvas/events/desktop_pointers.h"

#include "platform/assets/registry.h"
#include "platform/canvas/events/event_system.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"

namespace Engine {
namespace {

// The world position serves as a screen point, so the canvas must have screen pixels as its world
// units.
Vector2 MiddleOf(const RectTransform& rect) { return rect.TransformPoint(Vector3(rect.LocalRect().Center(), 0)); }

bool FillsHalfTheScreen(const Node& node) {
    const std::array<Vector3, 4> corners = RectTransform::Of(node)->WorldCorners();
    const Vector3 size = corners[2] - corners[0];
    return 2 * std::abs(size.x * size.y) >= float(Screen::Width() * Screen::Height());
}

}

REGISTER_TYPE(KeyPointer)
REGISTER_TYPE(MousePointer)

// Fingers count up from zero and the mouse is -1.
DesktopPointer::DesktopPointer() : _finger(Pointer::MouseId - std::abs(InstanceId()), 0) {}

bool DesktopPointer::IsReachable() const {
    if (Input::TextEntryActive()) return false;
    // Asked every frame while the mouse is captured, so the list is kept, and emptied after each use.
    static std::vector<Ref<Node>> hits;
    EventSystem::Raycast(MiddleOf(GetRectTransform()), hits);
    bool reachable = false;
    for (const Ref<Node>& hit : hits) {
        // Kinship is tested before size, so a control that itself fills the screen does not block
        // its own finger. Smaller strangers on top are passed over.
        if (hit->IsDescendantOf(GetNode()) || GetNode().IsDescendantOf(*hit)) {
            reachable = true;
            break;
        }
        if (FillsHalfTheScreen(*hit)) break;
    }
    hits.clear();
    return reachable;
}

void DesktopPointer::Press(Vector2 swipe) {
    const Vector2 middle = MiddleOf(GetRectTransform());
    _finger.Press(middle, &GetNode());
    if (swipe != Vector2(0)) _finger.Move(middle + swipe, swipe, &GetNode());
}

void KeyPointer::OnUpdate() {
    // Relies on the order of Key, in which the mouse buttons start at MouseLeft.
    const auto starts = [](Key key) { return Input::Pressed(key) && (key < Key::MouseLeft || Input::CursorLocked()); };
    if (!_finger.IsDown() && std::ranges::any_of(_keys, starts) && IsReachable()) Press(_swipe);
    // With several keys the finger lifts only when the last of them is let go.
    if (!_finger.IsDown() || std::ranges::any_of(_keys, Input::Held)) return;
    _finger.Release();
    _finger.Cancel();
}

void MousePointer::OnUpdate() {
    if (Input::Pressed(Key::Escape)) _freed = true;
    // Capture returns on the button's release, and only if this control is then the topmost thing
    // under the cursor.
    if (_freed && Input::Released(Key::MouseLeft)) {
        const Node* const hit = EventSystem::TopHit(Input::MousePosition());
        _freed = !hit || !hit->IsDescendantOf(GetNode());
    }
    const Vector2 motion = Input::MouseMotion();
    const bool wanted = !_freed && !Input::Held(Key::Alt) && (_finger.IsDown() || motion != Vector2(0));
    SetCaptured(wanted && IsReachable());
    // The position stays where it was and only the motion is passed on, so a long turn never
    // carries the finger off the control.
    if (_finger.IsDown()) _finger.Move(_finger.Position(), motion * _speed, &GetNode());
}

void MousePointer::SetCaptured(bool captured) {
    // The finger itself records the capture. When it is up, disabling the component leaves the
    // cursor lock alone.
    if (captured == _finger.IsDown()) return;
    Input::SetCursorLocked(captured);
    captured ? Press() : _finger.Cancel();
}

}
