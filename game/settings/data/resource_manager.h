// Loads single assets by content path, and remembers those that were loaded asynchronously.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/assets/content.h"

namespace GameCore::ResourcesSystem {

class ResourceManager final : public Engine::Tracked {
public:
    using Request = Engine::Operation<Engine::Ref<Engine::Asset>>;

    // True also for a path at which the load found nothing.
    bool IsAssetLoaded(const std::string& path) const { return _cache.contains(path); }

    // These two pass the cache by.
    template <class T>
    Engine::Ref<T> Load(std::string_view path) const {
        return Engine::Content::Load<T>(path);
    }

    template <class T>
    std::vector<Engine::Ref<T>> LoadAll(std::string_view path) const {
        try {
            return Engine::Content::LoadAll<T>(path);
        } catch (const std::exception& error) {
            Engine::Log::Exception(error);
            throw;
        }
    }

    // A cached path is answered at once, and gives no request. The callback gets nothing for a missing asset.
    template <class T>
    Request LoadAsync(const std::string& path, Engine::Callback<Engine::Ref<T>> onComplete = {}) {
        return LoadAssetAsync(
            path, [onComplete](const Engine::Ref<Engine::Asset>& asset) { onComplete(Engine::Content::As<T>(asset)); });
    }

    void UnloadAsset(const std::string& path) { _cache.erase(path); }
    Engine::Operation<int> UnloadUnusedAssets();

private:
    Request LoadAssetAsync(const std::string& path, std::function<void(const Engine::Ref<Engine::Asset>&)> deliver);

    std::unordered_map<std::string, Engine::Ref<Engine::Asset>> _cache;
};

}
