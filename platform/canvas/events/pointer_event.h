#pragma once

#include "platform/base/maths.h"
#include "platform/base/tracked.h"

// What the canvas tells components about fingers and the mouse. A component hears a message by implementing its
// handler; its rectangle then takes hits even without a graphic. A message goes to every enabled handler of the first
// object, from the one hit upwards, that has any.
namespace Engine {

class Camera;
class Node;

struct PointerEvent {
    int PointerId = 0;
    Vector2 Position{};  // screen pixels from the bottom-left corner
    Vector2 Delta{};     // since the last frame
    Vector2 PressPosition{};
    Vector2 ScrollDelta{};
    Ref<Node> Hit;            // what lies under the pointer now
    Ref<Node> PressHit;       // what lay under it when it went down
    Ref<Node> Pressed;        // who took the press
    Ref<Node> Dragged;        // who takes the drags
    Ref<Camera> PressCamera;  // none on an overlay canvas
    bool Dragging = false;

    bool operator==(const PointerEvent&) const = default;
};

enum class PointerMessage {
    Down,
    Up,
    Click,
    BeginDrag,
    Drag,
    EndDrag,
    Drop,
    Enter,
    Exit,
    Scroll,
    Select,
    Deselect,
    Count
};

class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
};

class IPointerDownHandler : public virtual IPointerHandler {
public:
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

// Goes to whoever took the press, wherever the pointer is by then.
class IPointerUpHandler : public virtual IPointerHandler {
public:
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

class IPointerClickHandler : public virtual IPointerHandler {
public:
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

// Begin and end go to the object with the drag handler.
class IBeginDragHandler : public virtual IPointerHandler {
public:
    virtual void OnBeginDrag(const PointerEvent& event) = 0;
};

// At most once a frame for each pointer.
class IDragHandler : public virtual IPointerHandler {
public:
    virtual void OnDrag(const PointerEvent& event) = 0;
};

class IEndDragHandler : public virtual IPointerHandler {
public:
    virtual void OnEndDrag(const PointerEvent& event) = 0;
};

// Goes to what lies under the pointer, before the dragged object hears the end of its drag.
class IDropHandler : public virtual IPointerHandler {
public:
    virtual void OnDrop(const PointerEvent& event) = 0;
};

// Enter and exit go to the object hit and to all its ancestors.
class IPointerEnterHandler : public virtual IPointerHandler {
public:
    virtual void OnPointerEnter(const PointerEvent& event) = 0;
};

class IPointerExitHandler : public virtual IPointerHandler {
public:
    virtual void OnPointerExit(const PointerEvent& event) = 0;
};

class IScrollHandler : public virtual IPointerHandler {
public:
    virtual void OnScroll(const PointerEvent& event) = 0;
};

// A press selects the nearest object with this handler, and so deselects the one before.
class ISelectHandler : public virtual IPointerHandler {
public:
    virtual void OnSelect() = 0;
};

class IDeselectHandler : public virtual IPointerHandler {
public:
    virtual void OnDeselect() = 0;
};

}
