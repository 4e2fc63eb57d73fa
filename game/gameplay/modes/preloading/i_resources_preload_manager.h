// Loads the views and sounds of a match's equipment ahead of their first use.
#pragma once

#include <vector>

#include "game/network/core/user_id.h"

namespace GameCore::SessionModes::Implementation::ItemLoader {

class IResourcesPreloadManager {
public:
    virtual ~IResourcesPreloadManager() = default;

    Engine::Event<> LoadFinished;

    virtual void LoadPlayerItems(const std::vector<Network::UserId>& playerIds) = 0;
    virtual void Unload() = 0;
    // The target marker's sounds.
    virtual void LoadConfigResources() = 0;
};

template <class TKey>
class ICustomLoader {
public:
    virtual ~ICustomLoader() = default;

    Engine::Event<> LoadingFinished;
    Engine::Event<> UnloadFinished;

    // No request is pending; a failed one counts as settled.
    virtual bool IsLoaded() const = 0;
    virtual void BeginLoad(const std::vector<TKey>& keys) = 0;
    void BeginLoad(const TKey& key) { BeginLoad(std::vector{key}); }
    virtual void Unload() = 0;
};

template <class TItem>
using IItemLoader = ICustomLoader<std::shared_ptr<TItem>>;

}
