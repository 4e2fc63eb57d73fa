// How a service reaches its configuration: it takes a Config<T> in its constructor, keeps it by value, and reads
// Value() (or uses ->) when it needs the asset. T need only be complete where the handle is read.
#pragma once

#include <typeindex>
#include <unordered_map>

#include "game/core/config/game_config_base.h"
#include "platform/di/life_cycle.h"

namespace GameCore::Configuration {

template <class T>
class Config;

// Loads every asset of the folder "GameConfigs" and serves each by its exact type; of two alike, the last.
class ConfigManager final : public Di::IInitializable {
public:
    ConfigManager();

    void Initialize() override {}

    // A type without an asset is a key-not-found error.
    template <class T>
    T& GetConfig() const {
        return static_cast<T&>(Find(typeid(T)));
    }

    template <class T>
    Config<T> GetLazyConfig() const {
        return Config<T>(*this);
    }

private:
    GameConfigBase& Find(const std::type_info& type) const;

    std::unordered_map<std::type_index, Engine::Ref<GameConfigBase>> _configs;
};

template <class T>
class Config {
public:
    using OpenGeneric = void;

    explicit Config(const ConfigManager& manager) : _manager(&manager) {}

    T& Value() const {
        if (!_cached) _cached = _manager->GetConfig<T>();
        return *_cached;
    }
    T* operator->() const { return &Value(); }

private:
    const ConfigManager* _manager;
    mutable Engine::Ref<T> _cached;
};

}
