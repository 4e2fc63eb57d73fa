/*
 * Holds back a layer's requests until its container pool has loaded, then passes them with the
 * pool to the derived class. The constructor asks the preloader for the pool; OnPoolLoaded makes
 * the layer ready and replays the queue in order of arrival.
 */
#include "game/ui/routes/composition/composition_layer_base.h"

#include "game/core/logging/debug_log.h"

namespace GameCore::UserInterfaceFramework::SceneComposition::Interfaces {

CompositionLayerBase::CompositionLayerBase(SubLayerPreset layerPreset, ICompositionContainerPreloader& preloader)
    : _preloader(preloader), _layerPreset(std::move(layerPreset)) {
    // Asked for in the body, when every member is set. Even a callback that came at once would
    // find the queue empty and reach no pure virtual method.
    preloader.PreloadContainerPool(_layerPreset.AssetKey, {this, &CompositionLayerBase::OnPoolLoaded},
                                   {this, &CompositionLayerBase::OnPoolFailed});
}

void CompositionLayerBase::ScheduleReturnPreset(bool isTween) {
    if (_isReady) ReturnPreset(*_pool, isTween);
}

void CompositionLayerBase::ScheduleReplacePreset(const std::string& presetKey, const std::string& subPresetKey,
                                                 bool isTween) {
    if (_isReady)
        ReplacePreset(*_pool, presetKey, subPresetKey, isTween);
    else
        _replaceScheduler.push_back({presetKey, subPresetKey, isTween});
}

void CompositionLayerBase::OnPoolLoaded(const std::string& key) {
    _isReady = _preloader.TryGetLoadedContainerPool(key, _pool);
    // The queue is emptied before the replay. If the pool could not be fetched, each request goes
    // back into the fresh queue instead of growing the vector being walked.
    for (const Replacement& queued : std::exchange(_replaceScheduler, {}))
        ScheduleReplacePreset(queued.PresetKey, queued.SubPresetKey, queued.IsTween);
}

void CompositionLayerBase::OnPoolFailed(const std::string& key) {
    // The layer stays unready, so later replacements still queue up and returns are still dropped.
    Logging::DebugLog::Error(Logging::LogCtg::Content, "Current pool " + key + " failed when load");
}

}
