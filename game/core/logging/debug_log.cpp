/*
 * Forwards each call to the current default logger, which filters and writes it. The DebugThrow
 * family turns failures into ordinary error lines on the same path.
 */
#include "game/core/logging/debug_log.h"

#include "game/core/logging/log_debugger.h"

namespace GameCore::Logging {

// Asked for on each call, because LogDebugger makes a new instance once the old one's settings are
// gone; a kept reference could dangle.
ILogDebugger& DebugLog::DefaultLogger() { return LogDebugger::DefaultLogger(); }

void DebugLog::Error(LogCtg category, const LogText& message, LogContext context) {
    DefaultLogger().LogError(category, message, context);
}

void DebugLog::Warning(LogCtg category, const LogText& message, LogContext context) {
    DefaultLogger().LogWarning(category, message, context);
}

void DebugLog::Assertion(LogCtg category, const LogText& message, LogContext context) {
    DefaultLogger().LogAssertion(category, message, context);
}

void DebugLog::LogException(const std::exception& exception, LogContext context) {
    DefaultLogger().LogException(exception, context);
}

void DebugLog::DebugThrow(const std::function<void()>& cover) {
    try {
        cover();
    } catch (const std::exception& error) {
        DebugThrow(error);
    }
}

void DebugLog::DebugThrow(const std::exception& exception, LogCtg category) {
    // Goes through the category's filter, unlike LogException.
    Error(category, Engine::Describe(exception));
}

void DebugLog::DebugThrowIf(bool condition, std::string_view errorMessage) {
    if (condition) DebugThrow(Engine::InvalidOperationError(std::string(errorMessage)));
}

}
