// A manager joins one database to all providers of one kind, loads them, and says when the loading is over.
#pragma once

#include <algorithm>
#include <vector>

#include "game/core/logging/debug_log.h"
#include "game/settings/data/database/parent_data_base.h"
#include "platform/base/text.h"

namespace GameCore::DatabaseSystem {

// KeyOf is the provider's accessor of its key or keys.
template <class TDatabase, class TDatabaseProvider, auto KeyOf>
class DatabaseManagerBase : public Engine::Tracked {
public:
    // Of providers with equal keys, only the first is taken.
    DatabaseManagerBase(TDatabase& database, std::vector<TDatabaseProvider*> content) : _database(database) {
        for (TDatabaseProvider* provider : content) Accept(*provider);
    }

    // True once every provider has had its answer, or one has failed and keeps its defaults.
    bool RemoteDataLoaded() const { return _remoteDataLoaded; }

    void WriteDefault() {
        for (TDatabaseProvider* provider : _providers) provider->WriteDefault();
    }

    void LoadFromRemote(bool useCache) {
        _remoteDataLoaded = _providers.empty();
        _loadedPartCount = 0;
        for (TDatabaseProvider* provider : _providers) {
            _database.LoadRequest((provider->*KeyOf)(), provider, {this, &DatabaseManagerBase::OnPartComplete},
                                  {this, &DatabaseManagerBase::OnPartFailed}, useCache);
        }
    }

    void Reset() {
        _database.Clear();
        _remoteDataLoaded = false;
    }

protected:
    std::vector<TDatabaseProvider*> _providers;
    TDatabase& _database;

private:
    void Accept(TDatabaseProvider& provider) {
        const auto key = (provider.*KeyOf)();
        const auto first = std::ranges::find(_providers, key, KeyOf);
        if (first == _providers.end()) return _providers.push_back(&provider);
        Logging::DebugLog::ErrorFormat(
            Logging::LogCtg::Data, "Found duplicate configuration provider with unique key {0} in {1} and {2}",
            Engine::Join({key}, ", "), Engine::FullTypeName(typeid(provider)), Engine::FullTypeName(typeid(**first)));
    }

    void OnPartComplete() {
        if (++_loadedPartCount >= _providers.size()) _remoteDataLoaded = true;
    }
    void OnPartFailed() { _remoteDataLoaded = true; }

    size_t _loadedPartCount = 0;
    bool _remoteDataLoaded = false;
};

template <class TDatabase, class TDatabaseProvider>
using CommonDatabaseManagerBase =
    DatabaseManagerBase<TDatabase, TDatabaseProvider, &ICommonDataBaseProvider::UniqueIds>;

template <class TDatabase, class TDatabaseProvider>
class UserDatabaseManagerBase
    : public DatabaseManagerBase<TDatabase, TDatabaseProvider, &IUserDataBaseProvider::UniqueId> {
public:
    using UserDatabaseManagerBase::DatabaseManagerBase::DatabaseManagerBase;

    // Sends what the dirty providers hold; false when there was nothing to send.
    bool SaveToRemote() {
        for (TDatabaseProvider* provider : this->_providers) {
            if (!provider->IsDirty()) continue;
            this->_database.SaveToCache(provider->UniqueId(), *provider);
            provider->SetFresh();
        }
        return this->_database.SaveCacheToRemote();
    }
};

}
