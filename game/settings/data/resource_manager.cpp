#include "game/settings/data/resource_manager.h"

namespace GameCore::ResourcesSystem {

// Loaded content is shared by everything that names its path, so the engine keeps it for the run. What can go are the
// cache's entries for assets that have been destroyed or were never found; the result is their number.
Engine::Operation<int> ResourceManager::UnloadUnusedAssets() {
    const size_t dropped = std::erase_if(_cache, [](const auto& entry) { return !entry.second; });
    return Engine::Operation<int>::Completed(static_cast<int>(dropped));
}

ResourceManager::Request ResourceManager::LoadAssetAsync(
    const std::string& path, std::function<void(const Engine::Ref<Engine::Asset>&)> deliver) {
    if (const auto cached = _cache.find(path); cached != _cache.end()) {
        deliver(Engine::Ref(cached->second));
        return {};
    }
    const Request request = Engine::Content::LoadAsync(path);
    request.OnCompleted(this, [this, path, deliver = std::move(deliver)](const Request& done) {
        deliver(done.Result());
        _cache.try_emplace(path, done.Result());
    });
    return request;
}

}
