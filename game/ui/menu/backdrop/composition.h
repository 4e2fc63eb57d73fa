// One set of the backdrop. It loads the pools of its layers' containers, and passes on the end of its main layer's
// move.
#pragma once

#include <map>

#include "game/core/config/config.h"
#include "game/ui/menu/backdrop/composition_layers.h"

namespace GameLayer::UserInterface::SceneComposition {

class Composition final : public Engine::Tracked,
                          public Contracts::IComposition,
                          public Contracts::ICompositionScene,
                          public Contracts::ICompositionContainerPreloader {
public:
    Composition(std::string assetKey, std::string presetKey,
                GameCore::Configuration::Config<Data::Config::CompositionConfig> config, IGameCamera& camera,
                Engine::Ref<Engine::Transform> rootTransform,
                std::optional<std::vector<SubLayerPreset>> secondaryLayersConfig);

    void ReplaceSecondaryLayers(bool forceReset) override;
    void ReplaceMainLayerFocus(const std::string& subPresetKey, bool isTween) override;
    void Close() override;
    void Break(bool complete) override;

    // True from the first request for a key that has no pool until its waiters are taken out,
    // which is just before they are called.
    bool IsLoading() const { return !_inLoading.empty(); }
    // Asks for a pool for the main layer and for each secondary layer not yet sent back. False
    // while nothing is loading means that a load has failed, and CompositionController reads the
    // two together in this way.
    bool ExistingLoaded() const override;
    bool ContainerPoolIsLoaded(const std::string& key) const override { return _keyToContentPool.contains(key); }
    void PreloadContainerPool(const std::string& key, KeyCallback successesCallback,
                              KeyCallback failedCallback) override;
    bool TryGetLoadedContainerPool(const std::string& key, std::shared_ptr<ContainerPool>& pool) const override;

private:
    // One load calls exactly one of the two, and passes it the key.
    struct Waiter {
        KeyCallback Succeeded;
        KeyCallback Failed;
    };

    const Data::Config::CompositionData& GetLayerData(const std::string& key) const;
    bool HasSecondaryLayersConfig() const;
    void ReturnSubLayers(bool force);
    void OnMainLayerTransitionEnd(bool completed) { TransitionEnd(completed); }
    // Both arguments are taken by value, because the coroutine runs on after the call that started
    // it has returned.
    Engine::Routine LoadAsyncWithCreate(std::string key, Contracts::CompositionAssetReference reference);
    bool CreateContainerPool(const std::string& key, const Contracts::CompositionAssetReference& reference);

    std::string _assetKey;
    // The main layer's base preset. Each change of focus is given as this preset plus a
    // sub-preset.
    std::string _presetKey;
    GameCore::Configuration::Config<Data::Config::CompositionConfig> _config;
    Engine::Ref<Engine::Transform> _rootTransform;
    std::optional<std::vector<SubLayerPreset>> _secondaryLayersConfig;

    std::map<std::string, std::shared_ptr<ContainerPool>> _keyToContentPool;
    // By lower-cased key; the latest to ask is the first to be told.
    std::map<std::string, std::vector<Waiter>> _inLoading;

    // The layers are declared after the maps. The maps thus exist when a layer asks for its pool
    // during construction, and outlive the layers on destruction.
    std::unique_ptr<Contracts::ICompositionLayer> _mainLayer;
    std::vector<std::unique_ptr<Contracts::ICompositionLayer>> _secondaryLayers;
    // Kept so that they can finish their way back.
    std::vector<std::unique_ptr<Contracts::ICompositionLayer>> _returnedLayers;
};

}
