/*
 * Turns the presses, moves and releases of one pointer into messages, with one event record as the
 * state that all steps share. A press fixes who takes the press and who takes the drags, a move
 * may start the drag, and a release sends what is still owed and clears the record. Hovering runs
 * alongside, whether or not the pointer is down, and is updated before the other messages of a
 * press or a move.
 */
#include "platform/canvas/events/pointer_track.h"

#include "platform/canvas/canvas.h"
#include "platform/canvas/events/event_system.h"
#include "platform/render/camera.h"

namespace Engine {

PointerTrack::PointerTrack(int id, float dragThreshold) : _event{.PointerId = id}, _dragThreshold(dragThreshold) {}

void PointerTrack::Press(Vector2 position, Node* hit) {
    // This empties Hit too, so Hover walks the chain again for a new hit, but _entered keeps
    // objects already entered from hearing Enter twice.
    _event = {.PointerId = Id(), .Position = position, .PressPosition = position, .PressHit = hit};
    _down = _mayClick = true;
    if (const Ref<Canvas> canvas = hit ? Canvas::Of(*hit) : nullptr) _event.PressCamera = canvas->ViewCamera();
    Hover(hit);

    EventSystem::SetSelected(EventSystem::FindHandler(_event.PressHit.Get(), PointerMessage::Select));
    // The nearest object with any of the three handlers takes the press: a button that hears only
    // Click still keeps Down from a parent that handles it.
    for (Node* node = _event.PressHit.Get(); node && !_event.Pressed; node = node->Parent().Get()) {
        for (const PointerMessage message : {PointerMessage::Down, PointerMessage::Up, PointerMessage::Click}) {
            if (EventSystem::Handles(*node, message)) _event.Pressed = node;
        }
    }
    _event.Dragged = EventSystem::FindHandler(_event.PressHit.Get(), PointerMessage::Drag);
    EventSystem::Send(_event.Pressed.Get(), PointerMessage::Down, _event);
}

void PointerTrack::Move(Vector2 position, Vector2 delta, Node* hit) {
    _event.Position = position;
    _event.Delta = delta;
    Hover(hit);
    if (!_down || !_event.Dragged || delta == Vector2(0)) return;
    // Distance is measured from the press, so small steps add up: with a threshold of 10, three
    // moves of 4 in a line give 4, 8 and 12, and the third sends both BeginDrag and Drag.
    if (!_event.Dragging && Distance(position, _event.PressPosition) >= _dragThreshold) BeginDrag();
    if (_event.Dragging) EventSystem::Send(_event.Dragged.Get(), PointerMessage::Drag, _event);
}

// A button in a scrolling list is let go, without a click, as soon as the list takes over.
void PointerTrack::BeginDrag() {
    _event.Dragging = true;
    EventSystem::Send(_event.Dragged.Get(), PointerMessage::BeginDrag, _event);
    if (_event.Pressed == _event.Dragged) return;
    _mayClick = false;
    // Pressed is emptied before Up goes out, so Release has no object left for a second Up.
    EventSystem::Send(std::exchange(_event.Pressed, {}).Get(), PointerMessage::Up, _event);
}

void PointerTrack::Release() {
    if (!std::exchange(_down, false)) return;
    EventSystem::Send(_event.Pressed.Get(), PointerMessage::Up, _event);

    Node* const clicked = EventSystem::FindHandler(_event.Hit.Get(), PointerMessage::Click);
    // Handlers are compared, not hits, so a press on a button's text and a release on its icon
    // still make a click.
    if (_mayClick && clicked == EventSystem::FindHandler(_event.PressHit.Get(), PointerMessage::Click)) {
        EventSystem::Send(clicked, PointerMessage::Click, _event);
    }
    if (_event.Dragging) {
        EventSystem::Bubble(_event.Hit.Get(), PointerMessage::Drop, _event);
        EventSystem::Send(_event.Dragged.Get(), PointerMessage::EndDrag, _event);
    }
    // Hit survives the reset because the pointer still hovers there.
    _event = {.PointerId = Id(), .Position = _event.Position, .Hit = _event.Hit};
}

void PointerTrack::Scroll(Vector2 notches) {
    PointerEvent event = _event;
    event.ScrollDelta = notches;
    EventSystem::Bubble(event.Hit.Get(), PointerMessage::Scroll, event);
}

void PointerTrack::Cancel() {
    _mayClick = false;
    // With Hit emptied first, Release has nothing to drop on, yet Up and EndDrag still go out.
    Hover(nullptr);
    Release();
}

void PointerTrack::Hover(Node* hit) {
    if (_event.Hit == Ref<Node>(hit)) return;
    _event.Hit = hit;
    std::vector<Ref<Node>> chain;
    for (Node* node = hit; node; node = node->Parent().Get()) chain.emplace_back(node);

    // Only the difference between the two chains is told: moving between two buttons of one panel
    // sends the panel neither Exit nor Enter.
    const std::vector<Ref<Node>> before = std::exchange(_entered, chain);
    for (const Ref<Node>& node : before) {
        if (std::ranges::count(chain, node) == 0) EventSystem::Send(node.Get(), PointerMessage::Exit, _event);
    }
    for (const Ref<Node>& node : chain) {
        if (std::ranges::count(before, node) == 0) EventSystem::Send(node.Get(), PointerMessage::Enter, _event);
    }
}

}
