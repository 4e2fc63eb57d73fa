// A composition is one set of the backdrop; each of its layers shows one pooled container.
#pragma once

#include "game/core/pooling/component_pool.h"
#include "game/ui/routes/composition/composition_controller.h"
#include "game/ui/routes/composition/composition_data.h"

namespace GameCore::UserInterfaceFramework::SceneComposition {

// Tells a layer what to show, narrowing from the container to a preset in it and then to one point
// of that preset.
struct SubLayerPreset {
    std::string AssetKey;      // of the configuration
    std::string PresetKey;     // within the container
    std::string SubPresetKey;  // within the preset
    bool IsTween = false;
};

namespace Interfaces {

using ContainerPool = Utility::Pooling::VessinComponentPool<Data::CompositionContainer>;

// The screens' side of a set: it changes the main layer's focus apart from the secondary layers.
class IComposition {
public:
    virtual ~IComposition() = default;

    virtual void ReplaceSecondaryLayers(bool forceReset) = 0;
    virtual void ReplaceMainLayerFocus(const std::string& subPresetKey, bool isTween) = 0;
    // The containers go back to their pools.
    virtual void Close() = 0;
    virtual void Break(bool complete) = 0;
};

// Pools arrive by callback. A caller asks with PreloadContainerPool, waits for the success
// callback with its key, and then fetches the pool with TryGetLoadedContainerPool.
class ICompositionContainerPreloader {
public:
    using KeyCallback = Engine::Callback<const std::string&>;

    virtual ~ICompositionContainerPreloader() = default;

    virtual bool ExistingLoaded() const = 0;
    virtual bool ContainerPoolIsLoaded(const std::string& key) const = 0;
    virtual void PreloadContainerPool(const std::string& key, KeyCallback successesCallback,
                                      KeyCallback failedCallback) = 0;
    // True must come with a pool that is not null: the layer takes the result as its readiness and
    // dereferences the pool from then on.
    virtual bool TryGetLoadedContainerPool(const std::string& key, std::shared_ptr<ContainerPool>& pool) const = 0;
};

class ICompositionLayer : public ICompositionScene {
public:
    virtual const SubLayerPreset& LayerPreset() const = 0;
    // True when there was a move to stop.
    virtual bool BreakTransition(bool complete) = 0;
    virtual void ScheduleReturnPreset(bool isTween) = 0;
    virtual void ScheduleReplacePreset(const std::string& presetKey, const std::string& subPresetKey, bool isTween) = 0;
};

// Until its pool has loaded, replacements queue up and returns are dropped.
class CompositionLayerBase : public Engine::Tracked, public ICompositionLayer {
public:
    // Stays what the constructor was given; a replacement does not change it.
    const SubLayerPreset& LayerPreset() const final { return _layerPreset; }
    void ScheduleReturnPreset(bool isTween) final;
    void ScheduleReplacePreset(const std::string& presetKey, const std::string& subPresetKey, bool isTween) final;

protected:
    CompositionLayerBase(SubLayerPreset layerPreset, ICompositionContainerPreloader& preloader);

    // This and ReplacePreset are called only when the pool is there, so a derived class need not
    // check for it.
    virtual void ReturnPreset(ContainerPool& pool, bool isTween) = 0;
    virtual void ReplacePreset(ContainerPool& pool, const std::string& presetKey, const std::string& subPresetKey,
                               bool isTween) = 0;

private:
    // Holds copies of the keys, because the caller's strings may be gone by the time the pool
    // arrives.
    struct Replacement {
        std::string PresetKey;
        std::string SubPresetKey;
        bool IsTween;
    };

    void OnPoolLoaded(const std::string& key);
    void OnPoolFailed(const std::string& key);

    // Used again when the pool has loaded, so the preloader must live at least until then.
    ICompositionContainerPreloader& _preloader;
    // Shared, so the pool stays alive as long as the layer holds it. Null until the pool has
    // loaded.
    std::shared_ptr<ContainerPool> _pool;
    // Set in OnPoolLoaded alone, from the preloader's answer; it guards each use of the pool.
    bool _isReady = false;
    std::vector<Replacement> _replaceScheduler;
    SubLayerPreset _layerPreset;
};

}
}
