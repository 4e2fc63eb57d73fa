#include "game/core/logging/log_debugger.h"

#include <memory>

#include "platform/base/loop.h"

namespace GameCore::Logging {
namespace {

using Engine::LogType;

constinit std::unique_ptr<LogDebugger> _defaultDebugger;
// Last of all, since whatever is torn down earlier may still log.
const Engine::ResetHook resetDefaultDebugger([] { _defaultDebugger.reset(); }, Engine::ResetHook::Last);

std::string NameOf(LogContext context) {
    if (!context) return {};
    const auto* object = dynamic_cast<const Engine::Object*>(context);
    return object && object->IsAlive() ? object->Name() : Engine::TypeName(typeid(*context));
}

}

LogDebugger& LogDebugger::DefaultLogger() {
    if (!_defaultDebugger || !_defaultDebugger->_settings) {
        ResourcesDebuggerSettingsLoader loader(DefaultSettingsPath);
        _defaultDebugger = std::make_unique<LogDebugger>(loader);
    }
    return *_defaultDebugger;
}

LogDebugger::LogDebugger(IDebuggerSettingsLoader& loader) : _settings(loader.LoadSettings()) {
    if (!_settings) throw Engine::NullReferenceError("Settings for logger not found.");
}

void LogDebugger::Log(LogCtg category, const LogText& log, LogContext objectContext) {
    Write(LogType::Log, category, log, objectContext);
}

void LogDebugger::LogFormat(LogCtg category, std::string_view format, LogArguments args) {
    WriteFormat(LogType::Log, category, format, args);
}

void LogDebugger::LogError(LogCtg category, const LogText& log, LogContext objectContext) {
    Write(LogType::Error, category, log, objectContext);
}

void LogDebugger::LogErrorFormat(LogCtg category, std::string_view format, LogArguments args) {
    WriteFormat(LogType::Error, category, format, args);
}

void LogDebugger::LogWarning(LogCtg category, const LogText& log, LogContext objectContext) {
    Write(LogType::Warning, category, log, objectContext);
}

void LogDebugger::LogWarningFormat(LogCtg category, std::string_view format, LogArguments args) {
    WriteFormat(LogType::Warning, category, format, args);
}

void LogDebugger::LogAssertion(LogCtg category, const LogText& log, LogContext objectContext) {
    Write(LogType::Assert, category, log, objectContext);
}

void LogDebugger::LogAssertionFormat(LogCtg category, std::string_view format, LogArguments args) {
    WriteFormat(LogType::Assert, category, format, args);
}

void LogDebugger::LogException(const std::exception& exception, LogContext context) {
    Engine::Log::Exception(exception, NameOf(context));
}

void LogDebugger::Write(LogType type, LogCtg category, const LogText& log, LogContext context) {
    const LogConfig& config = _settings->GetConfig(category);
    if (!config.IsLoggingPossible(type)) return;
    Engine::Log::Write(type, FormatMessage(config, category, log.Text()), NameOf(context));
}

// The holes are filled after the template is applied, so a template may use them too.
void LogDebugger::WriteFormat(LogType type, LogCtg category, std::string_view format, LogArguments args) {
    const LogConfig& config = _settings->GetConfig(category);
    if (!config.IsLoggingPossible(type)) return;
    Engine::Log::Write(type, Engine::FormatList(FormatMessage(config, category, format), {args.begin(), args.size()}));
}

std::string LogDebugger::FormatMessage(const LogConfig& config, LogCtg category, std::string_view logMessage) {
    const LoggerFormat& format = _formats.try_emplace(category, config.LogFormat()).first->second;
    const std::string name = Engine::EnumName(category);
    const std::string color = "#" + config.Color().ToHexRgb();
    return format.Format({{"CATEGORY", name}, {"COLOR", color}, {"MESSAGE", logMessage}});
}

}
