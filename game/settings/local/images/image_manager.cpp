/*
 * Rents a renderer from the pool of the requested image, gives it a sprite and a place, and
 * records when it must fade and end. Each tick then ages the recorded controls, starts fades that
 * are due and returns finished renderers to their pools. The pools and the lists of shown images
 * share the image name as key, and a pool is made the first time its image is asked for.
 */
#include "game/settings/local/images/image_manager.h"

#include "game/settings/data/resource_manager.h"
#include "platform/base/clock.h"
#include "platform/render/sprite.h"
#include "platform/scene/scene.h"

namespace GameCore::ImageSystem {

using Engine::Sprite;
using Engine::SpriteRenderer;

// With a start at 10, a life span of 3 and a fade of 1, the image is visible until 13 and alive
// until 14. Setting alpha here also undoes the zero that an earlier fade left on a reused
// renderer.
SpriteRendererControl::SpriteRendererControl(Engine::Ref<SpriteRenderer> renderer, float alpha, float initTime,
                                             float lifeSpan, float disappearanceSpan)
    : _disappearanceSpan(disappearanceSpan),
      _showingEndTime(initTime + lifeSpan),
      _livingEndTime(_showingEndTime + disappearanceSpan),
      _imageSource(std::move(renderer)) {
    _imageSource->SetColor(_imageSource->GetColor().WithAlpha(alpha));
}

bool SpriteRendererControl::IsVisible() const { return Engine::Time::Now() < _showingEndTime; }

bool SpriteRendererControl::IsAlive() const { return Engine::Time::Now() < _livingEndTime; }

void SpriteRendererControl::Disappear() {
    // Cleared before anything else, so later ticks during the fade do not start a second one.
    _canDisappear = false;
    if (!_imageSource) return;
    // The tween works on the renderer, not on this control, because the vector that holds the
    // controls may move them as it grows.
    _tween = Tweens::To(*_imageSource, &SpriteRenderer::GetColor, &SpriteRenderer::SetColor,
                        _imageSource->GetColor().WithAlpha(0), _disappearanceSpan);
}

ImageManager::ImageManager(Configuration::Config<ImageConfiguration> config,
                           ResourcesSystem::ResourceManager& resourceManager)
    : _config(std::move(config)),
      _resourceManager(resourceManager),
      _root(Engine::Node::Create(_simpleRootName)->GetTransform()) {
    // The root holds the pooled renderers, so it has to survive a change of scene along with them.
    Engine::KeepAcrossScenes(_root->GetNode());
    _resourceManager.LoadAsync<SpriteRenderer>(_config->ImagesData->PrefabPath(),
                                               {this, [this](Renderer prefab) { _cachePrefab = std::move(prefab); }});
}

void ImageManager::ShowImageFrom(const std::string& imageName, Engine::Vector3 position, Engine::Vector3 eulerAngles,
                                 Engine::Vector3 scale) {
    const ImageInfo* info = _config->ImagesData->Images().Find(imageName);
    if (!info) throw Engine::InvalidOperationError("There is no image named " + imageName);

    const Renderer renderer = RentSpriteRenderer(imageName, *info);
    // Captures by value, because an asynchronous load may call it after ShowImageFrom has
    // returned. Position, rotation and scale are set every time, since a reused renderer still
    // carries those of its last image.
    const auto initialize = [=](Engine::Ref<Sprite> sprite) {
        renderer->SetSprite(std::move(sprite));
        renderer->GetTransform().SetPositionAndRotation(position, Engine::Euler(eulerAngles));
        renderer->GetTransform().SetLocalScale(scale);
    };
    // Without an atlas the image is a file of its own and can load in the background; with one,
    // the file's sprites are loaded at once and searched by name.
    if (info->_atlasName.empty()) {
        _resourceManager.LoadAsync<Sprite>(info->_path + info->_imageName, {renderer.Life(), initialize});
        return;
    }
    for (const auto& sprite : _resourceManager.LoadAll<Sprite>(info->_path + info->_atlasName)) {
        if (sprite->Name() == info->_imageName) return initialize(sprite);
    }
}

ImageManager::Renderer ImageManager::RentSpriteRenderer(const std::string& imageName, const ImageInfo& info) {
    const Renderer renderer = PoolFor(imageName).Rent();
    // The life time counts from the moment of renting, so time spent loading the sprite is part of
    // it.
    _imageSources[imageName].emplace_back(renderer, info._alpha, Engine::Time::Now(), info._lifeTime,
                                          info._disappearanceTime);
    return renderer;
}

ImageManager::Pool& ImageManager::PoolFor(const std::string& imageName) {
    const ImageData& data = *_config->ImagesData;
    // An image asked for before the template has arrived does not wait for it.
    if (!_cachePrefab) _cachePrefab = _resourceManager.Load<SpriteRenderer>(data.PrefabPath());

    // The pool is built only if the name is new. References to map entries stay valid when others
    // are added, so the result can be returned by reference.
    const auto [entry, isNew] = _imagePoolDictionary.try_emplace(imageName, _cachePrefab, _root, _root);
    if (isNew) {
        // A count of 4 gives 0.75 and a count of 1 gives 0. Without the cast, 1 / 4 would be
        // integer division and the share would be 1.
        const float keptShare = 1 - 1 / static_cast<float>(data.MaxDefaultPoolCount());
        entry->second.SetAutoTrimOption(Utility::Pooling::AutoTrimming::AutoTrimOption::After(
            data.PoolLifeTime(), data.MaxDefaultPoolCount(), keptShare));
    }
    return entry->second;
}

void ImageManager::Tick() {
    for (auto& [imageName, shown] : _imageSources) Age(imageName, shown);
}

void ImageManager::Age(const std::string& imageName, std::vector<SpriteRendererControl>& shown) {
    for (SpriteRendererControl& control : shown) {
        if (control.IsAlive()) {
            // With a fade of zero both end times coincide, so this branch is never taken and the
            // image goes straight back to its pool.
            if (!control.IsVisible() && control.CanDisappear()) control.Disappear();
        } else if (const auto pool = _imagePoolDictionary.find(imageName); pool != _imagePoolDictionary.end()) {
            // The fade has to end before the return; otherwise it could go on changing the colour
            // of a renderer already rented for another image.
            control.Dispose();
            pool->second.Return(control.ImageSource());
        }
    }
    // Done after the loop, because erasing inside it would invalidate its iterators.
    std::erase_if(shown, [](const SpriteRendererControl& control) { return !control.IsAlive(); });
}

}
