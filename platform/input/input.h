#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <span>
#include <string>
#include <string_view>

#include "platform/input/input_event.h"

// The state of keyboard, mouse and touch screen during the current frame. Real and scripted input alike enter through
// `Feed` and take effect when the next frame begins.
namespace Engine {

// A finger, or the mouse with its primary button, in this frame.
struct Pointer {
    static constexpr int MouseId = -1;

    int Id = 0;
    glm::vec2 Position{};
    glm::vec2 PressPosition{};
    glm::vec2 Delta{};   // summed over the frame
    bool Began = false;  // a quick tap begins and ends in one frame
    bool Ended = false;
    bool Held = false;
};

// One stroke of text editing: typed characters, or a key with its repeats.
struct Keystroke {
    std::string Text;
    Key Code = Key::None;
    bool Control = false;
};

namespace Input {

void Feed(InputEvent event);

// Applies what was fed. The player loop calls it before anything else of a frame.
void BeginFrame();

// Forgets everything held, fed and asked for.
void Reset();

bool Held(Key key);
bool Pressed(Key key);   // went down in this frame
bool Released(Key key);  // went up in this frame

// "Horizontal" and "Vertical" are -1, 0 or 1, from the arrows or W, A, S and D, and rest while text is typed.
// "Mouse X" and "Mouse Y" are a tenth of the mouse's motion in this frame. Any other name is an error.
float Axis(std::string_view name);

const Pointer& Mouse();
glm::vec2 MousePosition();
glm::vec2 MouseMotion();
glm::vec2 Wheel();

// The fingers on the screen and those lifted in this frame, in the order they landed.
std::span<const Pointer> Touches();

std::span<const Keystroke> Keystrokes();

// What the game wishes of the window, which follows once a frame. A locked cursor points at nothing.
bool CursorLocked();
void SetCursorLocked(bool locked);
bool CursorVisible();
void SetCursorVisible(bool visible);
bool TextEntryActive();
void SetTextEntryActive(bool active);

bool ScreenKeyboardVisible();
int ScreenKeyboardHeight();

bool HasGyroscope();
bool GyroscopeEnabled();
void SetGyroscopeEnabled(bool enabled);
glm::vec3 GyroscopeRate();  // zero while it is off

}

// The system's clipboard once a window has attached it; until then, one private to the process.
namespace Clipboard {

std::string Text();
void SetText(const std::string& text);

// Empty functions detach.
void Attach(std::function<std::string()> read, std::function<void(const std::string&)> write);

}

}
