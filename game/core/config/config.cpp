/*
 * Loads the configuration assets once, at construction, and afterwards only looks them up.
 */
#include "game/core/config/config.h"

#include "platform/assets/content.h"

namespace GameCore::Configuration {

ConfigManager::ConfigManager() {
    try {
        for (const auto& config : Engine::Content::LoadAll<GameConfigBase>("GameConfigs")) {
            // Keyed by the object's dynamic type, so asking for a base class does not find a
            // derived asset.
            _configs[typeid(*config)] = config;
        }
    } catch (const std::exception& error) {
        // Logged and rethrown, so no half-filled manager comes into being.
        Engine::Log::Exception(error);
        throw;
    }
}

GameConfigBase& ConfigManager::Find(const std::type_info& type) const {
    const auto found = _configs.find(type);
    if (found == _configs.end()) throw Engine::KeyNotFoundError("There is no configuration " + Engine::TypeName(type));
    return *found->second;
}

}
