#pragma once

#include "platform/canvas/events/pointer_track.h"
#include "platform/canvas/rect_transform.h"
#include "platform/input/key.h"

// One mouse cannot steer, aim and fire at once, so keys and the captured mouse stand in for further fingers. Each of
// these components sits on the control that its finger touches; the control knows nothing of it. They rest while text
// is typed and while something that fills half the screen lies over the control.
namespace Engine {

class DesktopPointer : public UiComponent {
public:
    // Ahead of the controls' own updates.
    int ExecutionOrder() const override { return -100; }

protected:
    DesktopPointer();

    bool IsReachable() const;
    void Press(Vector2 swipe = Vector2(0));
    void OnDisable() override { _finger.Cancel(); }

    PointerTrack _finger;
};

// Holds a finger on the middle of its rectangle for as long as one of the keys is held:
//     KeyPointer: {keys: [Q, MouseRight]}
// Mouse buttons count only while the mouse is captured. With a swipe, the finger slides that many screen pixels on from
// the middle as soon as it lands, as a flick does:
//     KeyPointer: {keys: [MouseLeft], swipe: [0, 160]}
class KeyPointer : public DesktopPointer {
public:
    STORED_FIELDS(_keys, _swipe)

private:
    void OnUpdate() override;

    std::vector<Key> _keys;
    Vector2 _swipe{0};
};

// Captures the mouse once it moves, and turns its motion into drags on the middle of its rectangle. Escape frees the
// cursor until the next click on the control; Alt frees it while held.
class MousePointer : public DesktopPointer {
public:
    STORED_FIELDS(_speed)

    // Ahead of the keys, so that a flick on the same control has the last word in its frame.
    int ExecutionOrder() const override { return DesktopPointer::ExecutionOrder() - 1; }

private:
    void OnUpdate() override;
    void OnDisable() override { SetCaptured(false); }
    void SetCaptured(bool captured);

    float _speed = 1;  // pixels of drag for each pixel of motion
    bool _freed = false;
};

}
