// The loaders of the views and sounds that items need. What is loaded or pending already is not asked for again.
#pragma once

#include <memory>
#include <string>

#include "game/gameplay/modes/preloading/i_resources_preload_manager.h"

namespace Common::Items {
class IAvatarItem;
class IWeaponItem;
}
namespace GameCore::AudioSystem {
class IAudioClipsProvider;
}
namespace GameCore::Entities::Views {
class IEntityViewFactory;
enum class FailedReason : int32_t;
}
namespace GameCore::InventorySystem {
class ProjectileCatalog;
}

namespace GameLayer::GameModes::Utils {

// One loader's requests, pending and done. A failed one is logged and given up.
class PreloadRequests final : public Engine::Tracked {
public:
    // Keeps references to both services, so they must outlive this object.
    PreloadRequests(std::string loaderName, GameCore::Entities::Views::IEntityViewFactory& viewFactory,
                    GameCore::AudioSystem::IAudioClipsProvider& audioClipsProvider)
        : _loaderName(std::move(loaderName)), _viewFactory(viewFactory), _audioClipsProvider(audioClipsProvider) {}

    // A request has come to an end, one way or the other.
    Engine::Event<> Answered;

    // Failed requests have left the lists too, so false means that each request was answered, not
    // that each succeeded.
    bool HasPending() const { return !_requestedViews.empty() || !_requestedSounds.empty(); }
    // An empty key asks for nothing.
    void RequestView(const std::string& key);
    void RequestSound(const std::string& key);
    // Touches finished items only. A request still pending stays listed, and its key joins the
    // loaded ones when the answer comes.
    void Unload();

private:
    void OnViewLoaded(const std::string& key);
    void OnViewFailed(const std::string& key, GameCore::Entities::Views::FailedReason reason);
    void OnSoundLoaded(uint32_t hash);
    void OnSoundFailed(uint32_t hash);

    // Used only to tell the loaders apart in the log.
    std::string _loaderName;
    GameCore::Entities::Views::IEntityViewFactory& _viewFactory;
    GameCore::AudioSystem::IAudioClipsProvider& _audioClipsProvider;
    // A key is listed here from its request to its answer; success moves it to the loaded list,
    // failure just removes it.
    std::vector<std::string> _requestedViews;
    std::vector<std::string> _loadedViews;
    std::vector<uint32_t> _requestedSounds;
    std::vector<uint32_t> _loadedSounds;
};

// Runs one batch of keys through PreloadRequests and reports its end. A derived class only says,
// in Request, which views and sounds a key needs; the stages and both events are handled here.
template <class TKey>
class LoaderBase : public Engine::Tracked,
                   public GameCore::SessionModes::Implementation::ItemLoader::ICustomLoader<TKey> {
public:
    using GameCore::SessionModes::Implementation::ItemLoader::ICustomLoader<TKey>::BeginLoad;

    // False before the first BeginLoad and after Unload, even though nothing is pending then.
    bool IsLoaded() const final { return _stage == Stage::Loaded; }

    // With no keys, or with everything loaded already, LoadingFinished is raised before this call
    // returns, so subscribe to it beforehand.
    void BeginLoad(const std::vector<TKey>& keys) final {
        // Holds completion back while requests are being made. With keys A and B, if A is answered
        // inside its own request, nothing is pending for a moment although B has not been asked
        // for.
        _stage = Stage::Requesting;
        for (const TKey& key : keys) Request(key);
        _stage = Stage::Waiting;
        // Answers that came during the loop were ignored by CheckCompletion, so the test has to be
        // made once more here; otherwise a batch answered at once would never finish.
        CheckCompletion();
    }

    // Works at once, so UnloadFinished is raised inside the call. Answers that arrive later find
    // the stage Unloaded and do not report completion.
    void Unload() final {
        _requests.Unload();
        _stage = Stage::Unloaded;
        this->UnloadFinished();
    }

protected:
    LoaderBase(std::string name, GameCore::Entities::Views::IEntityViewFactory& viewFactory,
               GameCore::AudioSystem::IAudioClipsProvider& audioClipsProvider)
        : _requests(std::move(name), viewFactory, audioClipsProvider) {
        _requests.Answered.Add(this, &LoaderBase::CheckCompletion);
    }

    // Called by BeginLoad for each key in turn. It must go through _requests, or the batch can
    // complete without waiting for what was asked.
    virtual void Request(const TKey& key) = 0;

    PreloadRequests _requests;

private:
    // Some answers come inside their request, when the rest have not been made yet.
    enum class Stage { Unloaded, Requesting, Waiting, Loaded };

    void CheckCompletion() {
        if (_stage != Stage::Waiting || _requests.HasPending()) return;
        // Set before the event, because handlers ask IsLoaded. It also keeps a further answer from
        // reporting the same batch twice.
        _stage = Stage::Loaded;
        this->LoadingFinished();
    }

    Stage _stage = Stage::Unloaded;
};

class AvatarItemLoader final : public LoaderBase<std::shared_ptr<::Common::Items::IAvatarItem>> {
public:
    AvatarItemLoader(GameCore::Entities::Views::IEntityViewFactory& viewFactory,
                     GameCore::AudioSystem::IAudioClipsProvider& audioClipsProvider)
        : LoaderBase("AvatarItemLoader", viewFactory, audioClipsProvider) {}

private:
    void Request(const std::shared_ptr<::Common::Items::IAvatarItem>& avatar) override;
};

class WeaponItemLoader final : public LoaderBase<std::shared_ptr<::Common::Items::IWeaponItem>> {
public:
    WeaponItemLoader(GameCore::Entities::Views::IEntityViewFactory& viewFactory,
                     GameCore::AudioSystem::IAudioClipsProvider& audioClipsProvider,
                     const GameCore::InventorySystem::ProjectileCatalog& projectileCatalog)
        : LoaderBase("WeaponItemLoader", viewFactory, audioClipsProvider), _projectileCatalog(projectileCatalog) {}

private:
    void Request(const std::shared_ptr<::Common::Items::IWeaponItem>& weapon) override;

    // Held by reference, so the catalog must outlive the loader.
    const GameCore::InventorySystem::ProjectileCatalog& _projectileCatalog;
};

class SoundsLoader final : public LoaderBase<std::string> {
public:
    SoundsLoader(GameCore::Entities::Views::IEntityViewFactory& viewFactory,
                 GameCore::AudioSystem::IAudioClipsProvider& audioClipsProvider)
        : LoaderBase("SoundsLoader", viewFactory, audioClipsProvider) {}

private:
    // Here the key is the sound's own key, so no item info has to be looked up.
    void Request(const std::string& key) override { _requests.RequestSound(key); }
};

}
