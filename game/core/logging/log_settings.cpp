/*
 * Turns the stored list of category configurations into a lookup by category when the asset loads,
 * and picks the settings asset for the Debug environment out of a content folder.
 */
#include "game/core/logging/log_settings.h"

#include "platform/assets/content.h"
#include "platform/assets/registry.h"

namespace GameCore::Logging {

REGISTER_TYPE(DebugCategorySettings)

const LogConfig& DebugCategorySettings::GetConfig(LogCtg category) const {
    const LogConfig* config = _logConfig.Find(category);
    return config ? *config : _defaultConfig;
}

void DebugCategorySettings::OnLoaded() {
    // A repeated load must start from an empty map, or entries of the previous load would clash or
    // linger.
    _logConfig.clear();
    for (const LogConfig& config : _values) _logConfig.Add(config.LogCategory(), config);
}

Engine::Ref<DebugCategorySettings> ResourcesDebuggerSettingsLoader::LoadSettings() {
    for (const auto& settings : Engine::Content::LoadAll<DebugCategorySettings>(_pathToSettings)) {
        if (settings->SettingsType() == Environment::Debug) return settings;
    }
    return {};
}

}
