/*
 * Loads and saves a JSON record through a shared cache. A request notes which settings wait for
 * which property and then asks the backend; the answer is merged into the cache, and the waiting
 * settings are read from there. Saving goes the other way: settings are serialized into the cache,
 * and the whole cache is sent if it has changed.
 */
#include "game/settings/data/database/parent_data_base.h"

#include "game/core/logging/debug_log.h"
#include "platform/base/json/reader.h"
#include "platform/base/json/writer.h"

namespace GameCore::DatabaseSystem {

void ParentDataBase::Clear() {
    Cache = Json::Value::Object();
    RequestedSettings.clear();
}

bool ParentDataBase::ServeFromCache(const std::string& key, const Settings& settings,
                                    const Engine::Callback<>& complete) {
    if (!Cache.Contains(key)) return false;
    // Settings are filled before the callback runs, and both happen inside the caller's own
    // LoadRequest.
    ReadFromCache(key, settings);
    complete();
    return true;
}

void ParentDataBase::RequestRecord(Engine::Callback<> complete, Engine::Callback<> fallback, bool useCache) {
    const auto onText = [this, complete, fallback](const std::string& text) {
        (TryMerge(text) ? complete : fallback)();
    };
    OnLoadRequest({this, onText}, fallback, useCache);
}

// A provider whose property the answer lacks keeps its values and goes on waiting.
bool ParentDataBase::TryMerge(const std::string& text) {
    try {
        const Json::Value received = Json::Value::ParseObject(text);
        // Merged before anything is read, since ReadFromCache takes its values from the cache and
        // not from the answer.
        Cache.Merge(received);
        for (const Json::Member& property : received.Members()) {
            // Taking the entry out first means each waiting entry is served once. If A and B wait
            // and the answer holds only A, then A is read, B stays, and the result is still true.
            if (const auto waiting = RequestedSettings.extract(property.Name)) {
                ReadFromCache(property.Name, waiting.mapped());
            }
        }
        return true;
    } catch (const std::exception& error) {
        Logging::DebugLog::ErrorFormat(Logging::LogCtg::Data, "The record {0} could not be read. {1}", RemoteKey(),
                                       Engine::Describe(error));
        return false;
    }
}

void ParentDataBase::ReadFromCache(const std::string& key, const Settings& settings) {
    // Empty settings are allowed: the request then only fills the cache.
    if (!settings) return;
    Json::Reader reader = Json::Reader::Over(std::as_const(Cache)[key]);
    settings->Deserialize(reader);
}

void ParentCommonDataBase::LoadRequest(const std::vector<std::string>& settingKeys, Settings settings,
                                       Engine::Callback<> complete, Engine::Callback<> fallback, bool useCache) {
    for (const std::string& key : settingKeys) {
        const bool served = useCache && ServeFromCache(key, settings, complete);
        if (!served && settings) RequestedSettings[key] = settings;
    }
    // One request serves all the keys. It comes after the loop, so every key is already waiting
    // even if the backend answers at once.
    RequestRecord(std::move(complete), std::move(fallback), useCache);
}

void UserDatabaseBase::SaveToCache(const std::string& settingsKey, const SaveSystem::ISerializableSettings& settings) {
    Json::Writer writer;
    writer.WriteStartObject();
    settings.Serialize(writer);
    writer.WriteEndObject();
    // Wraps the settings under their key, as in {"a": {...}}, so the merge leaves the other
    // settings' properties alone.
    Cache.Merge(Json::Value::Object({{settingsKey, Json::Value::Parse(writer.Text())}}));
    CacheHasChanges = true;
}

bool UserDatabaseBase::SaveCacheToRemote() {
    if (!CacheHasChanges) return false;
    OnSaveCacheToRemote(Cache.ToString(Serializer));
    // Cleared only after sending, so if sending throws, the next call tries again.
    CacheHasChanges = false;
    return true;
}

void UserDatabaseBase::LoadRequest(const std::string& settingKey, Settings settings, Engine::Callback<> complete,
                                   Engine::Callback<> fallback, bool useCache) {
    // Here a cached value ends the request, whereas the common database goes on to ask the
    // backend.
    if (useCache && ServeFromCache(settingKey, settings, complete)) return;
    // emplace does not replace an entry that is already waiting, and the throw comes before the
    // backend is asked.
    if (!RequestedSettings.emplace(settingKey, std::move(settings)).second) {
        throw Engine::ArgumentError("An item with the same key has already been added. Key: " + settingKey);
    }
    RequestRecord(std::move(complete), std::move(fallback), useCache);
}

}
