/*
 * Once a frame, in the input phase, touches and then the mouse are fed to their PointerTracks
 * together with the topmost node under them. Messages reach components through Send, and Bubble
 * first climbs to the nearest node that handles the message. Both the search and the sending use
 * Deliver, which without an event only answers whether a component would listen. Hit tests share
 * one item list in TheEvents, and each test overwrites the last.
 */
#include "platform/canvas/events/event_system.h"

#include <array>
#include <list>
#include <ranges>

#include "platform/base/log.h"
#include "platform/base/loop.h"
#include "platform/canvas/canvas_items.h"
#include "platform/canvas/events/pointer_relay.h"
#include "platform/canvas/events/pointer_track.h"
#include "platform/canvas/rect_transform.h"
#include "platform/input/input.h"

namespace Engine {
namespace {

constexpr float DragThresholdPixels = 10;

// Whether the component has the handler; with an event, it is also called.
template <class Handler, class... Argument>
bool Deliver(Component& component, void (Handler::*method)(Argument...), const PointerEvent* event) {
    auto* const handler = As<Handler>(&component);
    // The pack holds the event or nothing, so handlers that take no argument, such as OnSelect, go
    // through here as well.
    if (handler && event) (handler->*method)(static_cast<Argument>(*event)...);
    return handler != nullptr;
}

bool Deliver(Component& component, PointerMessage message, const PointerEvent* event) {
    if (!component.IsActiveAndEnabled()) return false;
    // A relay counts as a handler only for messages that have listeners. One that listens for
    // clicks alone lets a drag climb on to its parents.
    if (auto* const relay = As<PointerRelay>(&component)) {
        if (event) relay->ListenersOf(message)(*event);
        return relay->ListenersOf(message).HasHandlers();
    }
    switch (message) {
        case PointerMessage::Down: return Deliver(component, &IPointerDownHandler::OnPointerDown, event);
        case PointerMessage::Up: return Deliver(component, &IPointerUpHandler::OnPointerUp, event);
        case PointerMessage::Click: return Deliver(component, &IPointerClickHandler::OnPointerClick, event);
        case PointerMessage::BeginDrag: return Deliver(component, &IBeginDragHandler::OnBeginDrag, event);
        case PointerMessage::Drag: return Deliver(component, &IDragHandler::OnDrag, event);
        case PointerMessage::EndDrag: return Deliver(component, &IEndDragHandler::OnEndDrag, event);
        case PointerMessage::Drop: return Deliver(component, &IDropHandler::OnDrop, event);
        case PointerMessage::Enter: return Deliver(component, &IPointerEnterHandler::OnPointerEnter, event);
        case PointerMessage::Exit: return Deliver(component, &IPointerExitHandler::OnPointerExit, event);
        case PointerMessage::Scroll: return Deliver(component, &IScrollHandler::OnScroll, event);
        case PointerMessage::Select: return Deliver(component, &ISelectHandler::OnSelect, event);
        case PointerMessage::Deselect: return Deliver(component, &IDeselectHandler::OnDeselect, event);
        case PointerMessage::Count: break;
    }
    return false;
}

// Fingers are in a list so that a track stays at its address while others come and go.
struct EventSystemState {
    PointerTrack Mouse{Pointer::MouseId, DragThresholdPixels};
    std::list<PointerTrack> Fingers;
    Ref<Node> Selected;
    std::vector<CanvasItem> Items;
};

EventSystemState TheEvents;

// A pointer at rest costs no hit test.
void Follow(PointerTrack& track, const Pointer& pointer) {
    // Press, move and release run in this order, so a tap that begins and ends within one frame is
    // still complete. The press is tested where it began, as the pointer may have moved since.
    if (pointer.Began) track.Press(pointer.PressPosition, EventSystem::TopHit(pointer.PressPosition));
    if (pointer.Delta != Vector2(0) || pointer.Ended) {
        track.Move(pointer.Position, pointer.Delta, EventSystem::TopHit(pointer.Position));
    }
    if (pointer.Ended) track.Release();
}

void FollowFinger(const Pointer& finger) {
    std::list<PointerTrack>& fingers = TheEvents.Fingers;
    auto track = std::ranges::find(fingers, finger.Id, &PointerTrack::Id);
    if (track == fingers.end()) track = fingers.emplace(track, finger.Id, DragThresholdPixels);
    Follow(*track, finger);
    if (!finger.Ended) return;
    // The track goes with its finger, so a later touch with the same id starts afresh.
    track->Cancel();
    fingers.erase(track);
}

void FollowMouse() {
    PointerTrack& mouse = TheEvents.Mouse;
    // A locked cursor points at nothing, so whatever the mouse had begun is broken off.
    if (Input::CursorLocked()) return mouse.Cancel();
    Follow(mouse, Input::Mouse());
    if (Input::Wheel() == Vector2(0)) return;
    // A resting mouse had no hit test in Follow, yet the canvas may have changed beneath it. This
    // move without motion tells the track what the wheel now turns over.
    mouse.Move(Input::MousePosition(), Vector2(0), EventSystem::TopHit(Input::MousePosition()));
    mouse.Scroll(Input::Wheel());
}

void SendPointerMessages() {
    for (const Pointer& finger : Input::Touches()) FollowFinger(finger);
    FollowMouse();
}

const Loop::System pointerSystem(Phase::Input, SendPointerMessages, 60);
const ResetHook resetEvents([] { TheEvents = {}; });

}

namespace EventSystem {

void Raycast(Vector2 screenPoint, std::vector<Ref<Node>>& hits) {
    hits.clear();
    CollectCanvasHits(screenPoint, TheEvents.Items);
    // Items come with the topmost last, as TopHit relies on, so the reversed walk lists hits from
    // the top down.
    for (const CanvasItem& item : TheEvents.Items | std::views::reverse) {
        Node& node = item.Rectangle->GetNode();
        // Drops only neighbouring repeats; a node can appear again if another lies between its
        // items.
        if (hits.empty() || hits.back().Get() != &node) hits.emplace_back(node);
    }
}

Node* TopHit(Vector2 screenPoint) {
    CollectCanvasHits(screenPoint, TheEvents.Items);
    return TheEvents.Items.empty() ? nullptr : &TheEvents.Items.back().Rectangle->GetNode();
}

bool Handles(const Node& node, PointerMessage message) {
    return std::ranges::any_of(node.Components(), [&](const auto& part) { return Deliver(*part, message, nullptr); });
}

// Starts with the node itself and gives null if neither it nor a parent handles the message.
Node* FindHandler(Node* start, PointerMessage message) {
    while (start && !Handles(*start, message)) start = start->Parent().Get();
    return start;
}

void Send(Node* target, PointerMessage message, const PointerEvent& event) {
    if (!target) return;
    // A handler may add or remove components, or send again, so the node's components are taken as they are first;
    // a dragged finger sends each frame, so the usual few are taken on the stack.
    constexpr size_t Few = 8;
    const auto& components = target->Components();
    if (components.size() > Few) {
        for (const Ref<Component>& component : target->GetComponents<Component>()) {
            if (component) Guarded([&] { Deliver(*component, message, &event); });
        }
        return;
    }
    std::array<Ref<Component>, Few> taken;
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) taken[i] = Ref<Component>(components[i].get());
    for (size_t i = 0; i < count; ++i) {
        // Looked at again just before its turn, because an earlier handler may have destroyed it.
        // One that was merely disabled is refused by Deliver.
        if (taken[i]) Guarded([&] { Deliver(*taken[i], message, &event); });
    }
}

// Only the nearest handler hears the message; nodes above it do not, even if they handle it too.
Node* Bubble(Node* start, PointerMessage message, const PointerEvent& event) {
    Node* const handler = FindHandler(start, message);
    Send(handler, message, event);
    return handler;
}

Node* Selected() { return TheEvents.Selected.Get(); }

void SetSelected(Node* node) {
    if (node == Selected()) return;
    // The new selection is stored before the old node hears of it, so a handler that asks for
    // Selected already gets the new one.
    Send(std::exchange(TheEvents.Selected, node).Get(), PointerMessage::Deselect, {});
    // The deselect handler may have selected something else in the meantime, and then this node
    // must not be told that it is selected.
    if (node == Selected()) Send(node, PointerMessage::Select, {});
}

}

}
