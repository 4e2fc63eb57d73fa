// A database is one backend record: a JSON object whose properties belong to providers. Every answer is merged into a
// cache, and the providers that wait for a property read themselves from the merged value.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/settings/data/database/data_base_provider.h"
#include "game/settings/data/database/user_data_system.h"
#include "platform/base/json/value.h"

namespace GameCore::SaveSystem {

// In both, `fallback` is called when the record is missing or cannot be read.
class ICommonDatabaseProvider {
public:
    virtual ~ICommonDatabaseProvider() = default;

    virtual void LoadRequest(const std::vector<std::string>& settingKeys, Engine::Ref<ISerializableSettings> settings,
                             Engine::Callback<> complete, Engine::Callback<> fallback, bool useCache) = 0;
};

class IUseDatabaseProvider {
public:
    virtual ~IUseDatabaseProvider() = default;

    virtual void SaveToCache(const std::string& settingsKey, const ISerializableSettings& settings) = 0;
    // False when nothing has changed since the last time.
    virtual bool SaveCacheToRemote() = 0;
    virtual void LoadRequest(const std::string& settingKey, Engine::Ref<ISerializableSettings> settings,
                             Engine::Callback<> complete, Engine::Callback<> fallback, bool useCache) = 0;
};

}

namespace GameCore::DatabaseSystem {

class ParentDataBase : public Engine::Tracked {
public:
    virtual std::string RemoteKey() const = 0;

    // Forgets the cache and who is waiting.
    void Clear();

protected:
    using Settings = Engine::Ref<SaveSystem::ISerializableSettings>;
    using TextCallback = SaveSystem::IUserDataSystem::Complete;

    static constexpr Json::Style Serializer{.Indented = true, .EscapeNonAscii = true};

    // Asks the backend for the record's text.
    virtual void OnLoadRequest(TextCallback action, Engine::Callback<> fallback, bool useCache) = 0;

    // False, with nothing done, when the cache lacks the key.
    bool ServeFromCache(const std::string& key, const Settings& settings, const Engine::Callback<>& complete);
    void RequestRecord(Engine::Callback<> complete, Engine::Callback<> fallback, bool useCache);

    Json::Value Cache = Json::Value::Object();
    bool CacheHasChanges = false;
    std::map<std::string, Settings> RequestedSettings;

private:
    bool TryMerge(const std::string& text);
    void ReadFromCache(const std::string& key, const Settings& settings);
};

// A record that all players share. The backend is asked even when the cache has answered.
class ParentCommonDataBase : public ParentDataBase, public SaveSystem::ICommonDatabaseProvider {
public:
    void LoadRequest(const std::vector<std::string>& settingKeys, Settings settings, Engine::Callback<> complete,
                     Engine::Callback<> fallback, bool useCache) override;
};

// One player's record.
class UserDatabaseBase : public ParentDataBase, public SaveSystem::IUseDatabaseProvider {
public:
    void SaveToCache(const std::string& settingsKey, const SaveSystem::ISerializableSettings& settings) override;
    bool SaveCacheToRemote() override;
    // A key that is already waiting is an error.
    void LoadRequest(const std::string& settingKey, Settings settings, Engine::Callback<> complete,
                     Engine::Callback<> fallback, bool useCache) override;

protected:
    virtual void OnSaveCacheToRemote(const std::string& /*text*/) {}
};

}
