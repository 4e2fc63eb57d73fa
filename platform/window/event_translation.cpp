#include "platform/window/event_translation.h"

#include <SDL.h>

#include <algorithm>

namespace Engine {
namespace {

Key KeyAfter(Key first, int distance) { return static_cast<Key>(static_cast<int>(first) + distance); }

Key KeyAt(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return KeyAfter(Key::A, code - SDL_SCANCODE_A);
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return KeyAfter(Key::Digit1, code - SDL_SCANCODE_1);
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return KeyAfter(Key::F1, code - SDL_SCANCODE_F1);
    switch (code) {
        case SDL_SCANCODE_0: return Key::Digit0;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Return;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: return Key::Escape;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT: return Key::Shift;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL: return Key::Control;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT: return Key::Alt;
        case SDL_SCANCODE_EQUALS:
        case SDL_SCANCODE_KP_PLUS: return Key::Plus;
        case SDL_SCANCODE_MINUS:
        case SDL_SCANCODE_KP_MINUS: return Key::Minus;
        case SDL_SCANCODE_GRAVE: return Key::BackQuote;
        default: return Key::None;
    }
}

Key KeyOfButton(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return Key::MouseLeft;
        case SDL_BUTTON_RIGHT: return Key::MouseRight;
        case SDL_BUTTON_MIDDLE: return Key::MouseMiddle;
        default: return Key::None;
    }
}

std::optional<InputEvent> KeyChange(Key key, bool down) {
    if (key == Key::None) return std::nullopt;
    return KeyEvent{key, down};
}

}

void EventTranslator::SetSizes(glm::ivec2 points, glm::ivec2 pixels) {
    _pixels = pixels;
    _pixelsPerPoint = _pixels / glm::vec2(std::max(points.x, 1), std::max(points.y, 1));
}

std::optional<InputEvent> EventTranslator::Translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: return KeyChange(KeyAt(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return KeyChange(KeyOfButton(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
        case SDL_MOUSEMOTION: {
            glm::vec2 fromTop = glm::vec2(event.motion.x, event.motion.y) * _pixelsPerPoint;
            glm::vec2 delta = glm::vec2(event.motion.xrel, -event.motion.yrel) * _pixelsPerPoint;
            return MouseMoveEvent{{fromTop.x, _pixels.y - fromTop.y}, delta};
        }
        case SDL_MOUSEWHEEL: return WheelEvent{{event.wheel.preciseX, event.wheel.preciseY}};
        case SDL_FINGERDOWN: return Touch(event, TouchPhase::Began);
        case SDL_FINGERMOTION: return Touch(event, TouchPhase::Moved);
        case SDL_FINGERUP: return Touch(event, TouchPhase::Ended);
        case SDL_TEXTINPUT: return TextEvent{event.text.text};
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return FocusLostEvent{};
            return std::nullopt;
        default: return std::nullopt;
    }
}

TouchEvent EventTranslator::Touch(const SDL_Event& event, TouchPhase phase) {
    auto finger = std::ranges::find(_fingers, std::optional<int64_t>(event.tfinger.fingerId));
    if (finger == _fingers.end()) finger = std::ranges::find(_fingers, std::optional<int64_t>());
    if (finger == _fingers.end()) finger = _fingers.emplace(finger);
    *finger = event.tfinger.fingerId;
    if (phase == TouchPhase::Ended) finger->reset();
    return {static_cast<int>(finger - _fingers.begin()), phase,
            glm::vec2(event.tfinger.x, 1 - event.tfinger.y) * _pixels};
}

}
