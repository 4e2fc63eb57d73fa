/*
 * Turns a queue of input events into the state of one frame. Feed only queues; BeginFrame clears
 * what belonged to the last frame and applies events in order until one has to wait. The queries
 * read the same shared state, so their answers change only through BeginFrame, Reset or the
 * setters. The clipboard is kept apart and does not pass through the queue.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <bitset>
#include <deque>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/loop.h"

namespace Engine {
namespace {

constexpr float MouseAxisPerPixel = 0.1f;

using KeySet = std::bitset<static_cast<size_t>(Key::Count)>;

// Delta starts again from zero, so motion before the press does not count as dragging. The mouse
// is pressed at the position of the last move that was applied.
void BeginPress(Pointer& pointer) {
    pointer.Began = pointer.Held = true;
    pointer.PressPosition = pointer.Position;
    pointer.Delta = {};
}

void EndPress(Pointer& pointer) {
    // A pointer that is not held does not end, so losing the focus with the button up reports no
    // release. An end already noted in this frame stays.
    pointer.Ended = pointer.Ended || pointer.Held;
    pointer.Held = false;
}

void MovePointer(Pointer& pointer, glm::vec2 position) {
    // Moves from x 10 to 14 and then to 11 add 4 and -3, leaving a Delta of 1.
    pointer.Delta += position - pointer.Position;
    pointer.Position = position;
}

void StartPointerFrame(Pointer& pointer) {
    pointer.Began = pointer.Ended = false;
    pointer.Delta = {};
}

struct InputState {
    std::deque<InputEvent> Queue;
    KeySet Held, Pressed, Released;
    Pointer Mouse{.Id = Pointer::MouseId};
    glm::vec2 MouseMotion{}, Wheel{};
    std::vector<Pointer> Touches;
    std::vector<Keystroke> Keystrokes;
    ScreenKeyboardEvent ScreenKeyboard;
    std::optional<glm::vec3> Gyroscope;
    bool GyroscopeEnabled = false;
    bool CursorLocked = false;
    bool CursorVisible = true;
    bool TextEntry = false;

    Pointer* Finger(int id) {
        const auto found = std::ranges::find(Touches, id, &Pointer::Id);
        return found == Touches.end() ? nullptr : &*found;
    }

    // A frame holds one press of each pointer and key, so what follows a release waits for the next frame.
    bool MustWait(const InputEvent& event) {
        if (const auto* key = std::get_if<KeyEvent>(&event))
            return key->Down && Released[static_cast<size_t>(key->Code)];
        // A move after the release would shift Position away from where the button came up.
        if (std::holds_alternative<MouseMoveEvent>(event)) return Mouse.Ended;
        const auto* touch = std::get_if<TouchEvent>(&event);
        const Pointer* finger = touch ? Finger(touch->Finger) : nullptr;
        // Holds back a new touch with the same id too: applied early, it would only move the
        // finger that has ended.
        return finger && finger->Ended;
    }

    void Apply(const KeyEvent& event) {
        if (event.Code == Key::None || event.Code >= Key::Count) return;
        const auto index = static_cast<size_t>(event.Code);
        // Noted before the check for a change, since a repeat changes nothing in Held yet still
        // counts as a stroke. Mouse buttons start at MouseLeft and are left out.
        if (event.Down && event.Code < Key::MouseLeft) {
            Keystrokes.push_back({"", event.Code, Held[static_cast<size_t>(Key::Control)]});
        }
        if (Held[index] == event.Down) return;
        Held[index] = event.Down;
        (event.Down ? Pressed : Released).set(index);
        if (event.Code == Key::MouseLeft) event.Down ? BeginPress(Mouse) : EndPress(Mouse);
    }

    void Apply(const MouseMoveEvent& event) {
        MouseMotion += event.Delta;
        // While the cursor is locked, Position rests and only MouseMotion grows.
        if (!CursorLocked) MovePointer(Mouse, event.Position);
    }

    void Apply(const TouchEvent& event) {
        Pointer* finger = Finger(event.Finger);
        if (!finger) {
            // A move or an end of a finger that is not listed, such as one still down after Reset,
            // is dropped.
            if (event.Phase == TouchPhase::Began)
                BeginPress(Touches.emplace_back(Pointer{event.Finger, event.Position}));
            return;
        }
        MovePointer(*finger, event.Position);
        if (event.Phase == TouchPhase::Ended) EndPress(*finger);
    }

    void Apply(const FocusLostEvent&) {
        // Held must be read before it is cleared, so that what was held shows as released in this
        // frame.
        Released |= Held;
        Held.reset();
        EndPress(Mouse);
        for (Pointer& finger : Touches) EndPress(finger);
    }

    void Apply(const WheelEvent& event) { Wheel += event.Delta; }
    void Apply(const TextEvent& event) { Keystrokes.push_back({event.Text}); }
    void Apply(const ScreenKeyboardEvent& event) { ScreenKeyboard = event; }
    void Apply(const GyroscopeEvent& event) { Gyroscope = glm::vec3(event.X, event.Y, event.Z); }
};

InputState TheInput;

struct ClipboardState {
    std::string Own;
    std::function<std::string()> Read;
    std::function<void(const std::string&)> Write;
};

ClipboardState TheClipboard;

// After the window, which reads its devices early in the same phase, and before the canvas sends pointer messages.
const Loop::System inputSystem(Phase::Input, Input::BeginFrame, 40);
const ResetHook resetInput(Input::Reset);

float KeyAxis(Key less, Key alsoLess, Key more, Key alsoMore) {
    if (TheInput.TextEntry) return 0;
    // Two keys for one side count once and opposite sides cancel: D with Right gives 1, D with
    // Left gives 0.
    return float(Input::Held(more) || Input::Held(alsoMore)) - float(Input::Held(less) || Input::Held(alsoLess));
}

}

namespace Input {

void Feed(InputEvent event) { TheInput.Queue.push_back(std::move(event)); }

void BeginFrame() {
    InputState& state = TheInput;
    state.Pressed.reset();
    state.Released.reset();
    state.MouseMotion = state.Wheel = {};
    state.Keystrokes.clear();
    // Lifted fingers stay listed for the frame in which they ended. They must go before the flags
    // are cleared, as Ended is what marks them.
    std::erase_if(state.Touches, [](const Pointer& finger) { return finger.Ended; });
    for (Pointer& finger : state.Touches) StartPointerFrame(finger);
    StartPointerFrame(state.Mouse);

    // Stopping at the first event that must wait keeps the order. Down, up, down of one key gives
    // a press and a release now and the second press in the next frame. The front event cannot
    // wait at first, as the flags were just cleared, so the queue moves on in every frame.
    while (!state.Queue.empty() && !state.MustWait(state.Queue.front())) {
        std::visit([&](const auto& event) { state.Apply(event); }, state.Queue.front());
        state.Queue.pop_front();
    }
}

void Reset() {
    TheInput = {};
    // Only the private text goes; attached clipboard functions stay.
    TheClipboard.Own.clear();
}

bool Held(Key key) { return TheInput.Held.test(static_cast<size_t>(key)); }
bool Pressed(Key key) { return TheInput.Pressed.test(static_cast<size_t>(key)); }
bool Released(Key key) { return TheInput.Released.test(static_cast<size_t>(key)); }

float Axis(std::string_view name) {
    if (name == "Horizontal") return KeyAxis(Key::A, Key::Left, Key::D, Key::Right);
    if (name == "Vertical") return KeyAxis(Key::S, Key::Down, Key::W, Key::Up);
    if (name == "Mouse X") return TheInput.MouseMotion.x * MouseAxisPerPixel;
    if (name == "Mouse Y") return TheInput.MouseMotion.y * MouseAxisPerPixel;
    throw ArgumentError("There is no input axis \"" + std::string(name) + "\"", "name");
}

const Pointer& Mouse() { return TheInput.Mouse; }
glm::vec2 MousePosition() { return TheInput.Mouse.Position; }
glm::vec2 MouseMotion() { return TheInput.MouseMotion; }
glm::vec2 Wheel() { return TheInput.Wheel; }
std::span<const Pointer> Touches() { return TheInput.Touches; }
std::span<const Keystroke> Keystrokes() { return TheInput.Keystrokes; }

bool CursorLocked() { return TheInput.CursorLocked; }
void SetCursorLocked(bool locked) { TheInput.CursorLocked = locked; }
bool CursorVisible() { return TheInput.CursorVisible; }
void SetCursorVisible(bool visible) { TheInput.CursorVisible = visible; }
bool TextEntryActive() { return TheInput.TextEntry; }
void SetTextEntryActive(bool active) { TheInput.TextEntry = active; }

bool ScreenKeyboardVisible() { return TheInput.ScreenKeyboard.Visible; }
int ScreenKeyboardHeight() { return ScreenKeyboardVisible() ? TheInput.ScreenKeyboard.Height : 0; }

bool HasGyroscope() { return TheInput.Gyroscope.has_value(); }
bool GyroscopeEnabled() { return TheInput.GyroscopeEnabled; }
void SetGyroscopeEnabled(bool enabled) { TheInput.GyroscopeEnabled = enabled; }
glm::vec3 GyroscopeRate() { return GyroscopeEnabled() ? TheInput.Gyroscope.value_or(glm::vec3(0)) : glm::vec3(0); }

}

namespace Clipboard {

std::string Text() { return TheClipboard.Read ? TheClipboard.Read() : TheClipboard.Own; }

void SetText(const std::string& text) {
    // Kept even while a window's clipboard is attached, so that Text can still return it after a
    // detach.
    TheClipboard.Own = text;
    if (TheClipboard.Write) TheClipboard.Write(text);
}

void Attach(std::function<std::string()> read, std::function<void(const std::string&)> write) {
    TheClipboard.Read = std::move(read);
    TheClipboard.Write = std::move(write);
}

}

}
