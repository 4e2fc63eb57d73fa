/*
 * Collects the components listed by a map's preset, brings each up to date with the current
 * graphics settings, and subscribes it to later changes until disposal. Without a preset nothing
 * is done.
 */
#include "game/settings/local/quality/map_render_quality_manager.h"

#include "platform/assets/registry.h"

namespace GameCore::GameSettings::GameQuality {

REGISTER_TYPE(MapRenderQualityPreset)

int MapRenderQualityPreset::GetBufferPreset(Buffer& buffer) const {
    const size_t before = buffer.size();
    for (const auto& component : _components) {
        // Empty slots are skipped and not counted, so callers can use each entry without a check.
        if (component) buffer.emplace_back(component);
    }
    return static_cast<int>(buffer.size() - before);
}

void MapRenderQualityManager::Initialize() {
    if (!_preset) return;
    IMapRenderQualityPreset::Buffer components;
    _preset->GetBufferPreset(components);
    for (const auto& component : components) {
        const auto notify = [component](GameSettingsType type, IGameSettings& settings) {
            component->OnSettingsChanged(type, settings);
        };
        // Called once by hand, since the event reports only later changes.
        notify(GameSettingsType::Graphics, _settings);
        // Tied to the component's life, not the manager's, because the callback uses the
        // component.
        _subscriptions.push_back(_settings.SettingsChanged.Add(component.Life(), notify));
    }
}

void MapRenderQualityManager::Dispose() {
    for (Engine::Subscription& subscription : _subscriptions) subscription.Dispose();
    _subscriptions.clear();
}

}
