#pragma once

#include <vector>

#include "platform/canvas/events/pointer_event.h"

// Turns the pointers of each frame into messages to the objects of the canvases.
namespace Engine::EventSystem {

// Fills `hits` with everything that takes hits at a point of the screen, the topmost first.
void Raycast(Vector2 screenPoint, std::vector<Ref<Node>>& hits);
Node* TopHit(Vector2 screenPoint);

bool Handles(const Node& node, PointerMessage message);

// The first object from `start` upwards that handles the message.
Node* FindHandler(Node* start, PointerMessage message);

// To the handlers of this one object. A handler's failure is logged.
void Send(Node* target, PointerMessage message, const PointerEvent& event);

// Finds the handler, sends to it and answers it.
Node* Bubble(Node* start, PointerMessage message, const PointerEvent& event);

// The object with the keyboard focus.
Node* Selected();
void SetSelected(Node* node);

}
