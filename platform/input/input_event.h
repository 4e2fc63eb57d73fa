#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <variant>

#include "platform/input/key.h"

// What a window, or a script that plays in its place, tells the game. Positions are screen pixels from the
// bottom-left corner.
namespace Engine {

// A key or a mouse button went down or up. A held key repeats its down event, which only text editing heeds.
struct KeyEvent {
    Key Code = Key::None;
    bool Down = false;
};

// `Delta` is the device's own motion, which goes on while the cursor is locked.
struct MouseMoveEvent {
    glm::vec2 Position{};
    glm::vec2 Delta{};
};

// In notches; y is positive away from the player.
struct WheelEvent {
    glm::vec2 Delta{};
};

enum class TouchPhase { Began, Moved, Ended };

struct TouchEvent {
    int Finger = 0;  // zero or more
    TouchPhase Phase = TouchPhase::Began;
    glm::vec2 Position{};
};

// Typed characters, as UTF-8.
struct TextEvent {
    std::string Text;
};

// The window lost the focus: everything that is held is let go.
struct FocusLostEvent {};

// The on-screen keyboard appeared, changed its height in pixels, or went away.
struct ScreenKeyboardEvent {
    bool Visible = false;
    int Height = 0;
};

// Radians per second about the device's axes. A device that never sends one has no gyroscope.
struct GyroscopeEvent {
    float X = 0, Y = 0, Z = 0;
};

using InputEvent = std::variant<KeyEvent, MouseMoveEvent, WheelEvent, TouchEvent, TextEvent, FocusLostEvent,
                                ScreenKeyboardEvent, GyroscopeEvent>;

}
