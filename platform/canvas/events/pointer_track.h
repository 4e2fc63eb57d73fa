#pragma once

#include <vector>

#include "platform/canvas/events/pointer_event.h"

namespace Engine {

// Follows one pointer from its press through its drag to its release, and sends the messages on the way.
class PointerTrack {
public:
    // The drag begins once the pointer is `dragThreshold` pixels from its press.
    PointerTrack(int id, float dragThreshold);

    void Press(Vector2 position, Node* hit);
    void Move(Vector2 position, Vector2 delta, Node* hit);
    void Release();
    void Scroll(Vector2 notches);

    // Ends a press without a click, and leaves whatever the pointer is over.
    void Cancel();

    int Id() const { return _event.PointerId; }
    bool IsDown() const { return _down; }
    Vector2 Position() const { return _event.Position; }

private:
    void Hover(Node* hit);
    void BeginDrag();

    PointerEvent _event;
    std::vector<Ref<Node>> _entered;
    float _dragThreshold;
    bool _down = false;
    bool _mayClick = false;
};

}
