#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/base/enum_names.h"
#include "platform/base/event.h"

namespace Engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
ENUM_NAMES(LogType, Error, Assert, Warning, Log, Exception)

// The one sink of log lines. Lines may carry <color> and <b> markup, and may be written from any thread.
namespace Log {

// `context` names the object that the line is about.
void Write(LogType type, std::string_view text, std::string_view context = {});
inline void Message(std::string_view text) { Write(LogType::Log, text); }
inline void Warning(std::string_view text) { Write(LogType::Warning, text); }
inline void Error(std::string_view text) { Write(LogType::Error, text); }
void Exception(const std::exception& error, std::string_view context = {});

// (text, where it came from, type), on the main thread. A line logged by a handler is not raised again.
Event<const std::string&, const std::string&, LogType>& Received();

// The least severe lines that reach standard error: Error, Warning or Log.
void SetConsoleLevel(LogType level);

// Errors, assertions and exceptions since the start or the last reset.
int ErrorCount();

// 0 for a message, 1 for a warning, 2 for an error, an assertion or an exception.
int Severity(LogType type);

}

// Runs the action; a failure is logged, about `context`, and goes no further. False when it failed. Where others can
// make it fail as often as they like, `failures` is the `Log::Throttle` that writes it.
template <class F, class Failures = std::nullptr_t>
bool Guarded(F&& action, Failures&& failures = nullptr, std::string_view context = {}) {
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        if constexpr (std::is_null_pointer_v<std::remove_cvref_t<Failures>>)
            Log::Exception(error, context);
        else
            failures.Exception(error, context);
        return false;
    }
}

}
