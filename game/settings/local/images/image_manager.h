// Shows configured images in the world for a while: each stays for its life time, fades out, and goes back to a pool.
// Times are game time.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/core/config/config.h"
#include "game/core/pooling/component_pool.h"
#include "game/settings/local/images/image_configuration.h"
#include "platform/render/flat_renderers.h"
#include "platform/tween/tween.h"

namespace GameCore::ResourcesSystem {
class ResourceManager;
}

namespace GameCore::ImageSystem {

// One shown image.
class SpriteRendererControl final : public Di::IDisposable {
public:
    SpriteRendererControl(Engine::Ref<Engine::SpriteRenderer> renderer, float alpha, float initTime, float lifeSpan,
                          float disappearanceSpan);

    // The comparison is strict: at exactly the end time the image no longer counts as visible.
    bool IsVisible() const;
    bool IsAlive() const;
    // True until Disappear has been called once; it says nothing about whether the fade is due,
    // which the caller checks with IsVisible.
    bool CanDisappear() const { return _canDisappear; }
    const Engine::Ref<Engine::SpriteRenderer>& ImageSource() const { return _imageSource; }

    void Disappear();
    // Completes a fade that is still running.
    void Dispose() override { _tween.Kill(true); }

private:
    float _disappearanceSpan;
    // Must stay declared before `_livingEndTime`, whose initialiser reads it; members are
    // initialised in the order of declaration.
    float _showingEndTime;
    float _livingEndTime;
    Tweens::Tween _tween;
    Engine::Ref<Engine::SpriteRenderer> _imageSource;
    bool _canDisappear = true;
};

// The constructor already starts loading the template, so an early ShowImageFrom may come before
// it; PoolFor then loads it synchronously.
class ImageManager final : public Engine::Tracked, public Di::ITickable, public Di::IDisposable {
public:
    ImageManager(Configuration::Config<ImageConfiguration> config, ResourcesSystem::ResourceManager& resourceManager);

    // An unknown name is an error.
    void ShowImageFrom(const std::string& imageName, Engine::Vector3 position, Engine::Vector3 eulerAngles,
                       Engine::Vector3 scale);

    void Tick() override;
    // Clears only the pools. Age looks a pool up before returning a renderer, so a later tick
    // finds none and merely drops the finished controls.
    void Dispose() override { _imagePoolDictionary.clear(); }

private:
    using Renderer = Engine::Ref<Engine::SpriteRenderer>;
    using Pool = Utility::Pooling::VessinComponentPool<Engine::SpriteRenderer>;

    static constexpr const char* _simpleRootName = "ImageRoot";

    Renderer RentSpriteRenderer(const std::string& imageName, const ImageInfo& info);
    Pool& PoolFor(const std::string& imageName);
    void Age(const std::string& imageName, std::vector<SpriteRendererControl>& shown);

    Configuration::Config<ImageConfiguration> _config;
    ResourcesSystem::ResourceManager& _resourceManager;
    Engine::Ref<Engine::Transform> _root;
    // Filled by whichever comes first, the background load or the first request for a pool.
    Renderer _cachePrefab;
    // One image name can be on show several times at once, with a control for each showing.
    std::map<std::string, std::vector<SpriteRendererControl>> _imageSources;
    std::map<std::string, Pool> _imagePoolDictionary;
};

}
