// The game's log. Every line names a category, whose settings filter and decorate it:
//
//     DebugLog::WarningFormat(LogCtg::Network, "Retry after {0} sec.", interval);
//
// A message is anything that can fill a format hole. Main thread only.
#pragma once

#include <exception>
#include <functional>
#include <string_view>

#include "game/core/logging/i_log_debugger.h"

namespace GameCore::Logging {

// While one lives, the lines written are what another party caused by what it sent, which it may send as often as it
// likes: each category's lines, and the exceptions, then go through a throttle of their own, which writes the first
// ones, then a few a minute, and counts the rest in a summary, so that a hostile peer's traffic of any length writes
// a log of a bounded size. What is written is all it changes. Main thread only, like the log.
class CausedByOthers {
public:
    CausedByOthers() { ++_depth; }
    ~CausedByOthers() { --_depth; }
    CausedByOthers(const CausedByOthers&) = delete;
    CausedByOthers& operator=(const CausedByOthers&) = delete;

    static bool Active() { return _depth > 0; }

private:
    static inline int _depth = 0;
};

class DebugLog {
public:
    // Information lines exist only in builds made with the DEVELOPMENT_LOGGING option.
#ifdef DEVELOPMENT_LOGGING
    static constexpr bool WritesInfo = true;
#else
    static constexpr bool WritesInfo = false;
#endif

    static ILogDebugger& DefaultLogger();

    static void Info(LogCtg category, const auto& log, LogContext objectContext = {}) {
        if constexpr (WritesInfo) DefaultLogger().Log(category, log, objectContext);
    }
    static void Info(const auto& log, LogContext objectContext = {}) { Info(LogCtg::Debug, log, objectContext); }
    static void InfoFormat(LogCtg category, std::string_view format, const auto&... args) {
        if constexpr (WritesInfo) DefaultLogger().LogFormat(category, format, {LogText(args)...});
    }
    static void InfoFormat(std::string_view format, const auto&... args) { InfoFormat(LogCtg::Debug, format, args...); }

    static void Error(LogCtg category, const LogText& message, LogContext context = {});
    static void Error(const LogText& message, LogContext context = {}) { Error(LogCtg::Debug, message, context); }
    static void ErrorFormat(LogCtg category, std::string_view format, const auto&... args) {
        DefaultLogger().LogErrorFormat(category, format, {LogText(args)...});
    }
    static void ErrorFormat(std::string_view format, const auto&... args) {
        ErrorFormat(LogCtg::Debug, format, args...);
    }

    static void Warning(LogCtg category, const LogText& message, LogContext context = {});
    static void Warning(const LogText& message, LogContext context = {}) { Warning(LogCtg::Debug, message, context); }
    static void WarningFormat(LogCtg category, std::string_view format, const auto&... args) {
        DefaultLogger().LogWarningFormat(category, format, {LogText(args)...});
    }
    static void WarningFormat(std::string_view format, const auto&... args) {
        WarningFormat(LogCtg::Debug, format, args...);
    }

    // Written only for a category whose filter asks for assertions, which the game's own settings do not.
    static void Assertion(LogCtg category, const LogText& message, LogContext context = {});
    static void Assertion(const LogText& message, LogContext context = {}) {
        Assertion(LogCtg::Debug, message, context);
    }
    static void AssertionFormat(LogCtg category, std::string_view format, const auto&... args) {
        DefaultLogger().LogAssertionFormat(category, format, {LogText(args)...});
    }
    static void AssertionFormat(std::string_view format, const auto&... args) {
        AssertionFormat(LogCtg::Debug, format, args...);
    }

    // Has no category and passes no filter.
    static void LogException(const std::exception& exception, LogContext context = {});

    // These three report a failure as an error line; none of them throws.
    static void DebugThrow(const std::function<void()>& cover);
    static void DebugThrow(const std::exception& exception, LogCtg category = LogCtg::Debug);
    static void DebugThrowIf(bool condition, std::string_view errorMessage);

    // An error line in the category Assertion when the expectation fails.
    static void IsTrue(bool condition, std::string_view message) {
        if (!condition) Error(LogCtg::Assertion, message);
    }
    static void IsFalse(bool condition, std::string_view message) { IsTrue(!condition, message); }
};

}
