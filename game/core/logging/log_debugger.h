// The one logger: filters each line by its category's settings, renders it through the category's template and hands
// it to the engine's log.
#pragma once

#include <map>

#include "game/core/logging/i_log_debugger.h"
#include "game/core/logging/log_settings.h"
#include "game/core/logging/logger_format.h"

namespace GameCore::Logging {

class LogDebugger final : public ILogDebugger {
public:
    static constexpr const char* DefaultSettingsPath = "Debug";

    // Made on first use, which fails for as long as there are no settings.
    static LogDebugger& DefaultLogger();

    explicit LogDebugger(IDebuggerSettingsLoader& loader);

    void Log(LogCtg category, const LogText& log, LogContext objectContext) override;
    void LogFormat(LogCtg category, std::string_view format, LogArguments args) override;
    void LogError(LogCtg category, const LogText& log, LogContext objectContext) override;
    void LogErrorFormat(LogCtg category, std::string_view format, LogArguments args) override;
    void LogWarning(LogCtg category, const LogText& log, LogContext objectContext) override;
    void LogWarningFormat(LogCtg category, std::string_view format, LogArguments args) override;
    void LogAssertion(LogCtg category, const LogText& log, LogContext objectContext) override;
    void LogAssertionFormat(LogCtg category, std::string_view format, LogArguments args) override;
    void LogException(const std::exception& exception, LogContext context) override;

    Engine::Color DefaultColor() const { return _logDefaultColor; }
    void SetDefaultColor(Engine::Color color) { _logDefaultColor = color; }

private:
    void Write(Engine::LogType type, LogCtg category, const LogText& log, LogContext context);
    void WriteFormat(Engine::LogType type, LogCtg category, std::string_view format, LogArguments args);
    std::string FormatMessage(const LogConfig& config, LogCtg category, std::string_view logMessage);
    // Writes the line, through its category's throttle where others caused it.
    void Emit(Engine::LogType type, LogCtg category, std::string_view text, std::string_view context = {});

    Engine::Color _logDefaultColor = Engine::Color::White();
    std::map<LogCtg, LoggerFormat> _formats;
    Engine::Ref<DebugCategorySettings> _settings;
};

}
