// The colour, level filter and line template of each log category, as stored in content.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/logging/log_category.h"
#include "platform/assets/asset.h"
#include "platform/base/log.h"
#include "platform/base/maths.h"
#include "platform/base/ordered_map.h"

namespace GameCore::Logging {

enum class Environment : int32_t { Debug, Staging, Release };
ENUM_NAMES(Environment, Debug, Staging, Release)

// A filter has one bit for each log type: 1 errors, 2 assertions, 4 warnings, 8 messages, 16 exceptions.
struct LogConfigExtensions {
    // The type's number picks the bit. With filter 5, type 2 gives 5 & 4 = 4 and passes, while
    // type 3 gives 5 & 8 = 0 and does not.
    static constexpr bool IsLoggingPossible(Engine::LogType logType, uint8_t filter) { return filter & BitOf(logType); }
    static constexpr void DisableDebugging(uint8_t& filter) { filter = 0; }
    static constexpr void EnableAllDebugging(uint8_t& filter) { filter = UINT8_MAX; }
    static constexpr void SetFilterFlag(Engine::LogType type, bool enable, uint8_t& filter) {
        // The operands are promoted to int, so ~ also sets bits above the eighth, and the cast
        // drops them again. Disabling type 2 in 255 leaves 251.
        filter = static_cast<uint8_t>(enable ? filter | BitOf(type) : filter & ~BitOf(type));
    }

private:
    // The type's number is the shift, so renumbering the log types would change what stored
    // filters mean.
    static constexpr int BitOf(Engine::LogType type) { return 1 << static_cast<int>(type); }
};

class LogConfig {
public:
    STORED_FIELDS(_logCategory, _color, _filter, _logFormat)

    static constexpr std::string_view LogFormatDefault = "<color=$COLOR$>[<b>$CATEGORY$</b>]</color> $MESSAGE$";

    LogCtg LogCategory() const { return _logCategory; }
    Engine::Color Color() const { return _color; }
    const std::string& LogFormat() const { return _logFormat; }
    bool IsLoggingPossible(Engine::LogType logType) const {
        return LogConfigExtensions::IsLoggingPossible(logType, _filter);
    }

private:
    LogCtg _logCategory = LogCtg::Debug;
    Engine::Color _color = Engine::Color::White();
    uint8_t _filter = UINT8_MAX;
    std::string _logFormat{LogFormatDefault};
};

class DebugCategorySettings final : public Engine::Asset {
public:
    STORED_FIELDS(_settingsType, _values, _defaultConfig)

    Environment SettingsType() const { return _settingsType; }
    // A category without an entry gets the default config. The reference points into this asset,
    // so it must not outlive it.
    const LogConfig& GetConfig(LogCtg category) const;

    // Two entries for one category are an error.
    void OnLoaded() override;

private:
    Environment _settingsType = Environment::Debug;
    std::vector<LogConfig> _values;
    LogConfig _defaultConfig;
    // Not among the stored fields: OnLoaded builds it from _values, so a change to _values shows
    // here only after the next load.
    Engine::OrderedMap<LogCtg, LogConfig> _logConfig;
};

class IDebuggerSettingsLoader {
public:
    virtual ~IDebuggerSettingsLoader() = default;
    virtual Engine::Ref<DebugCategorySettings> LoadSettings() = 0;
};

// Takes the folder's first settings for the Debug environment.
class ResourcesDebuggerSettingsLoader final : public IDebuggerSettingsLoader {
public:
    explicit ResourcesDebuggerSettingsLoader(std::string pathToSettings) : _pathToSettings(std::move(pathToSettings)) {}

    // Gives an empty reference when the folder holds no such settings, so test the result before
    // use.
    Engine::Ref<DebugCategorySettings> LoadSettings() override;

private:
    std::string _pathToSettings;
};

}
