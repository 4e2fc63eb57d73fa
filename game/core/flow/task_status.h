// What a stepped routine reports after each step:
//
//     TaskRoutine Load() {
//         while (!_ready) co_yield TaskStatus::Continue;
//     }
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/routine.h"

namespace Utility::Flow::Routines {

// One byte, compared by value. A default status holds 0, so it equals neither Continue nor
// TaskFailed.
class TaskStatus {
public:
    static const TaskStatus Continue;
    static const TaskStatus TaskFailed;

    constexpr TaskStatus() = default;
    constexpr explicit TaskStatus(uint8_t value) : _value(value) {}

    constexpr uint8_t Value() const { return _value; }
    constexpr bool operator==(const TaskStatus&) const = default;
    constexpr int GetHashCode() const { return _value; }
    std::string ToString() const { return "Value: " + std::to_string(_value); }

private:
    uint8_t _value = 0;
};

// Defined outside the class because a constexpr object needs its complete type, which the class is
// not inside its own body; inline lets many sources include the header.
inline constexpr TaskStatus TaskStatus::Continue{1};
inline constexpr TaskStatus TaskStatus::TaskFailed{255};

using TaskRoutine = Engine::Steps<TaskStatus>;

}
