#pragma once

#include <cstdint>

#include "platform/base/enum_names.h"

namespace Engine {

// A key of the keyboard, by its place, or a mouse button. Letters, digits and function keys each form a run.
// clang-format off
enum class Key : uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Space, Return, Escape, Backspace, Delete, Tab,
    Left, Right, Up, Down, Home, End,
    Shift, Control, Alt, Plus, Minus, BackQuote,
    MouseLeft, MouseRight, MouseMiddle,
    Count
};
ENUM_NAMES(Key,
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Space, Return, Escape, Backspace, Delete, Tab,
    Left, Right, Up, Down, Home, End,
    Shift, Control, Alt, Plus, Minus, BackQuote,
    MouseLeft, MouseRight, MouseMiddle)
// clang-format on

}
