// The logger behind DebugLog, for services that receive it from the container.
#pragma once

#include <exception>
#include <initializer_list>
#include <string_view>

#include "game/core/logging/log_category.h"
#include "platform/base/format.h"
#include "platform/base/tracked.h"

namespace GameCore::Logging {

using LogText = Engine::FormatArgument;
using LogArguments = std::initializer_list<LogText>;
// The object that a line is about, if any.
using LogContext = const Engine::Tracked*;

// The virtual methods take a category and are what an implementation supplies; the short overloads
// below them fill in LogCtg::Debug and call the virtual ones. An override hides the short
// overloads of the same name, so with LogDebugger they are reached through a reference to this
// interface.
class ILogDebugger {
public:
    virtual ~ILogDebugger() = default;

    // The default context belongs to this declaration: LogDebugger's override repeats none, so a
    // call on that type has to pass one.
    virtual void Log(LogCtg category, const LogText& log, LogContext objectContext = {}) = 0;
    // The argument list only refers to an array that usually dies with the calling expression, so
    // an implementation must use it before returning and not keep it.
    virtual void LogFormat(LogCtg category, std::string_view format, LogArguments args) = 0;
    virtual void LogError(LogCtg category, const LogText& log, LogContext objectContext = {}) = 0;
    virtual void LogErrorFormat(LogCtg category, std::string_view format, LogArguments args) = 0;
    virtual void LogWarning(LogCtg category, const LogText& log, LogContext objectContext = {}) = 0;
    virtual void LogWarningFormat(LogCtg category, std::string_view format, LogArguments args) = 0;
    virtual void LogAssertion(LogCtg category, const LogText& log, LogContext objectContext = {}) = 0;
    virtual void LogAssertionFormat(LogCtg category, std::string_view format, LogArguments args) = 0;
    // Takes no category, so no category's filter or template can apply.
    virtual void LogException(const std::exception& exception, LogContext context = {}) = 0;

    // The explicit category selects the virtual overload, so this does not call itself.
    void Log(const LogText& log, LogContext objectContext = {}) { Log(LogCtg::Debug, log, objectContext); }
    void LogFormat(std::string_view format, LogArguments args) { LogFormat(LogCtg::Debug, format, args); }
    void LogError(const LogText& log, LogContext objectContext = {}) { LogError(LogCtg::Debug, log, objectContext); }
    void LogErrorFormat(std::string_view format, LogArguments args) { LogErrorFormat(LogCtg::Debug, format, args); }
    void LogWarning(const LogText& log, LogContext objectContext = {}) {
        LogWarning(LogCtg::Debug, log, objectContext);
    }
    void LogWarningFormat(std::string_view format, LogArguments args) { LogWarningFormat(LogCtg::Debug, format, args); }
    void LogAssertion(const LogText& log, LogContext objectContext = {}) {
        LogAssertion(LogCtg::Debug, log, objectContext);
    }
    void LogAssertionFormat(std::string_view format, LogArguments args) {
        LogAssertionFormat(LogCtg::Debug, format, args);
    }
};

}
