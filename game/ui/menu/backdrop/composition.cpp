/*
 * Builds a main layer and optional secondary layers, loads the container pools they ask for, and
 * steers their moves. A layer asks for its pool by key; requests for a key that is already loading
 * join the running load, and all who wait are told once the pool exists or the load has failed.
 * The end of the main layer's move is passed on only between ReplaceMainLayerFocus and the next
 * Close or Break, which take the subscription away.
 */
#include "game/ui/menu/backdrop/composition.h"

#include <algorithm>
#include <ranges>

#include "game/core/logging/debug_log.h"
#include "platform/base/text.h"

namespace GameLayer::UserInterface::SceneComposition {

using GameCore::Logging::DebugLog;
using GameCore::Logging::LogCtg;

Composition::Composition(std::string assetKey, std::string presetKey,
                         GameCore::Configuration::Config<Data::Config::CompositionConfig> config, IGameCamera& camera,
                         Engine::Ref<Engine::Transform> rootTransform,
                         std::optional<std::vector<SubLayerPreset>> secondaryLayersConfig)
    : _assetKey(std::move(assetKey)),
      _presetKey(std::move(presetKey)),
      _config(config),
      _rootTransform(std::move(rootTransform)),
      _secondaryLayersConfig(std::move(secondaryLayersConfig)) {
    // The fields must be set by now, since GetLayerData reads the config and the layer is handed
    // this object, which it may ask for a pool while still in its constructor. A key without layer
    // data throws, and then no composition comes into being.
    _mainLayer = std::make_unique<CompositionBackgroundLayer>(camera, GetLayerData(_assetKey),
                                                              SubLayerPreset{_assetKey, _presetKey, "", false}, *this);
    if (!HasSecondaryLayersConfig()) return;
    for (const SubLayerPreset& preset : *_secondaryLayersConfig)
        _secondaryLayers.push_back(
            std::make_unique<CompositionForegroundLayer>(camera, GetLayerData(preset.AssetKey), preset, *this));
}

// Sends the present secondary layers back and builds none in their place. A second call finds the
// list empty and does nothing.
void Composition::ReplaceSecondaryLayers(bool forceReset) {
    if (HasSecondaryLayersConfig()) ReturnSubLayers(forceReset);
}

void Composition::ReplaceMainLayerFocus(const std::string& subPresetKey, bool isTween) {
    _mainLayer->TransitionEnd.Add(this, &Composition::OnMainLayerTransitionEnd);
    _mainLayer->ScheduleReplacePreset(_presetKey, subPresetKey, isTween);
}

void Composition::Close() {
    // The subscription goes first, so that the way back is not reported as the end of a move to a
    // new focus.
    _mainLayer->TransitionEnd.Remove(this, &Composition::OnMainLayerTransitionEnd);
    _mainLayer->ScheduleReturnPreset(false);
    ReturnSubLayers(true);
}

void Composition::Break(bool complete) {
    // Unsubscribing before the break keeps an end raised by the break itself from reaching the
    // composition's listeners.
    _mainLayer->TransitionEnd.Remove(this, &Composition::OnMainLayerTransitionEnd);
    _mainLayer->BreakTransition(complete);
}

bool Composition::ExistingLoaded() const {
    const auto hasPool = [this](const auto& layer) { return ContainerPoolIsLoaded(layer->LayerPreset().AssetKey); };
    return hasPool(_mainLayer) && std::ranges::all_of(_secondaryLayers, hasPool);
}

void Composition::PreloadContainerPool(const std::string& key, KeyCallback successesCallback,
                                       KeyCallback failedCallback) {
    // The lookup comes before the check for a pool, so a key without layer data throws at once
    // instead of reaching the failure callback.
    const Contracts::CompositionAssetReference& reference = GetLayerData(key).Asset();
    // With the pool at hand the callback runs inside this call, not a frame later.
    if (ContainerPoolIsLoaded(key)) return successesCallback(key);

    // Only the first request for a key starts a load. If three layers ask for one key in the same
    // frame, there is one coroutine and three waiters.
    const auto [load, isNew] = _inLoading.try_emplace(Engine::ToLower(key));
    load->second.push_back({std::move(successesCallback), std::move(failedCallback)});
    if (isNew) Engine::Start(this, LoadAsyncWithCreate(key, reference));
}

bool Composition::TryGetLoadedContainerPool(const std::string& key, std::shared_ptr<ContainerPool>& pool) const {
    const auto found = _keyToContentPool.find(key);
    // The output is always written, and is null when there is no such pool, so the caller's old
    // value does not survive a miss.
    pool = found == _keyToContentPool.end() ? nullptr : found->second;
    return pool != nullptr;
}

const Data::Config::CompositionData& Composition::GetLayerData(const std::string& key) const {
    if (const auto* data = _config->CompositionsData().Compositions().Find(key)) return *data;
    throw Engine::KeyNotFoundError("Layer " + key + " has no layer data config");
}

// An empty list counts as a config and gives no warning; only an absent one does.
bool Composition::HasSecondaryLayersConfig() const {
    if (!_secondaryLayersConfig) DebugLog::Warning("Composition " + _assetKey + " has no secondary layers");
    return _secondaryLayersConfig.has_value();
}

void Composition::ReturnSubLayers(bool force) {
    // The list is emptied before the loop, so no layer can be sent back twice. Each is then moved
    // to _returnedLayers and lives as long as the composition does.
    for (auto& layer : std::exchange(_secondaryLayers, {})) {
        // Force makes the flag true for each layer; without it the layer's own preset decides. The
        // call has to come before the move below, which empties the pointer.
        layer->ScheduleReturnPreset(force || layer->LayerPreset().IsTween);
        _returnedLayers.push_back(std::move(layer));
    }
}

Engine::Routine Composition::LoadAsyncWithCreate(std::string key, Contracts::CompositionAssetReference reference) {
    const auto load = reference.LoadAssetAsync();
    // Even a template that is at hand waits a frame, since the layer that asked is still being constructed.
    do co_await Engine::NextFrame();
    while (!load.IsDone());

    // The waiters are taken out before any is called. A callback that asks for the same key again
    // then finds the new pool or, after a failure, starts a fresh load instead of joining a
    // finished one.
    const std::vector<Waiter> waiters = std::move(_inLoading.extract(Engine::ToLower(key)).mapped());
    if (load.Failed()) DebugLog::Warning(LogCtg::Content, "Preload of view " + key + " failed");
    // The pool is registered before the callbacks run, so a layer told of success can fetch it
    // with TryGetLoadedContainerPool right away.
    const bool created = load.Succeeded() && CreateContainerPool(key, reference);
    for (const Waiter& waiter : waiters | std::views::reverse) (created ? waiter.Succeeded : waiter.Failed)(key);
}

bool Composition::CreateContainerPool(const std::string& key, const Contracts::CompositionAssetReference& reference) {
    // An asset can load well and still be of the wrong type. The false returned here sends the
    // waiters down the failure path, like a failed load.
    const auto original = reference.Loaded<Data::CompositionContainer>();
    if (!original) {
        DebugLog::Warning(LogCtg::Content, "Loaded reference " + reference.ToString() + " is not a scene object");
        return false;
    }
    if (ContainerPoolIsLoaded(key)) throw Engine::InvalidOperationError("Pool already exists");

    // Idle containers stay under the scene's root as well, and so go with the scene.
    const auto pool = std::make_shared<ContainerPool>(original, _rootTransform, _rootTransform);
    const auto& data = _config->CompositionsData();
    pool->SetAutoTrimOption(
        Utility::Pooling::AutoTrimming::AutoTrimOption::After(data.PoolLifeTime(), data.MaxDefaultPoolCount()));
    _keyToContentPool.emplace(key, pool);
    return true;
}

}
