#include "game/core/logging/log_debugger.h"

#include <memory>

#include "platform/base/clock.h"
#include "platform/base/log_throttle.h"
#include "platform/base/loop.h"

namespace GameCore::Logging {
namespace {

using Engine::LogType;

// After the first lines of a kind, a few a minute say that it goes on: every category at that rate writes a few
// megabytes in an hour.
constexpr Engine::Log::ThrottleRate OthersRate{.Burst = 20, .LinesPerMinute = 6, .SummarySeconds = 60};

constinit std::unique_ptr<LogDebugger> _defaultDebugger;
// Last of all, since whatever is torn down earlier may still log.
const Engine::ResetHook resetDefaultDebugger([] { _defaultDebugger.reset(); }, Engine::ResetHook::Last);

// One for each kind of line that others cause, for the whole program: the logger itself is made again whenever its
// settings are. On the player loop's clock, so that a match on the virtual clock writes the same log every time.
std::map<std::string, std::unique_ptr<Engine::Log::Throttle>, std::less<>> _othersThrottles;
const Engine::ResetHook resetOthersThrottles([] { _othersThrottles.clear(); }, Engine::ResetHook::Last);

std::string NameOf(LogContext context) {
    if (!context) return {};
    const auto* object = dynamic_cast<const Engine::Object*>(context);
    return object && object->IsAlive() ? object->Name() : Engine::TypeName(typeid(*context));
}

Engine::Log::Throttle& ThrottleOf(std::string_view kind) {
    auto found = _othersThrottles.find(kind);
    if (found == _othersThrottles.end()) {
        const std::string name = std::string(kind) + " caused by others";
        found = _othersThrottles
                    .emplace(kind, std::make_unique<Engine::Log::Throttle>(name, OthersRate,
                                                                           [] { return Engine::Time::RealSeconds(); }))
                    .first;
    }
    return *found->second;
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
    if (!CausedByOthers::Active()) return Engine::Log::Exception(exception, NameOf(context));
    ThrottleOf("Exceptions").Exception(exception, NameOf(context));
}

void LogDebugger::Write(LogType type, LogCtg category, const LogText& log, LogContext context) {
    const LogConfig& config = _settings->GetConfig(category);
    if (!config.IsLoggingPossible(type)) return;
    Emit(type, category, FormatMessage(config, category, log.Text()), NameOf(context));
}

// The holes are filled after the template is applied, so a template may use them too.
void LogDebugger::WriteFormat(LogType type, LogCtg category, std::string_view format, LogArguments args) {
    const LogConfig& config = _settings->GetConfig(category);
    if (!config.IsLoggingPossible(type)) return;
    Emit(type, category, Engine::FormatList(FormatMessage(config, category, format), {args.begin(), args.size()}));
}

std::string LogDebugger::FormatMessage(const LogConfig& config, LogCtg category, std::string_view logMessage) {
    const LoggerFormat& format = _formats.try_emplace(category, config.LogFormat()).first->second;
    const std::string name = Engine::EnumName(category);
    const std::string color = "#" + config.Color().ToHexRgb();
    return format.Format({{"CATEGORY", name}, {"COLOR", color}, {"MESSAGE", logMessage}});
}

void LogDebugger::Emit(LogType type, LogCtg category, std::string_view text, std::string_view context) {
    if (!CausedByOthers::Active()) return Engine::Log::Write(type, text, context);
    ThrottleOf(Engine::EnumName(category) + " lines").Write(type, text, context);
}

}
