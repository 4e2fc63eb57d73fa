/*
 * Looks up a key by its name, using the place of the name in a table as the value of the key.
 */
#include "platform/input/key.h"

#include <algorithm>
#include <array>

namespace Engine {

std::optional<Key> KeyByName(std::string_view name) {
    // clang-format off
    static constexpr auto Names = std::to_array<std::string_view>({
        "None",
        "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
        "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
        "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
        "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
        "Space", "Return", "Escape", "Backspace", "Delete", "Tab",
        "Left", "Right", "Up", "Down", "Home", "End",
        "Shift", "Control", "Alt", "Plus", "Minus", "BackQuote",
        "MouseLeft", "MouseRight", "MouseMiddle"});
    // clang-format on
    static_assert(Names.size() == static_cast<size_t>(Key::Count));

    // The match is exact: "A" stands at index 1 and gives Key::A, while "a" gives nullopt. The
    // table must follow the order of the enumeration, as the assertion checks only its length.
    const auto found = std::ranges::find(Names, name);
    if (found == Names.end()) return std::nullopt;
    return static_cast<Key>(found - Names.begin());
}

}
