// Keeps the quality-dependent objects that a map lists in step with the player's settings, for as long as it is loaded.
#pragma once

#include <vector>

#include "game/settings/local/quality/quality_components.h"
#include "platform/di/life_cycle.h"

namespace GameCore::GameSettings {

class IMapRenderQualityPreset {
public:
    using Buffer = std::vector<Engine::Ref<GameQuality::IConfigurableQualityComponent>>;

    virtual ~IMapRenderQualityPreset() = default;
    // Appends the map's components, and returns how many.
    virtual int GetBufferPreset(Buffer& buffer) const = 0;
};

}

namespace GameCore::GameSettings::GameQuality {

class MapRenderQualityPreset final : public Engine::Component, public IMapRenderQualityPreset {
public:
    STORED_FIELDS(_components)

    int GetBufferPreset(Buffer& buffer) const override;

private:
    std::vector<Engine::Ref<ActivateGraphicsComponent>> _components;
};

class MapRenderQualityManager final : public Di::IInitializable, public Di::IDisposable {
public:
    // A map need not have a preset.
    MapRenderQualityManager(IGameSettingsManager& settings, IMapRenderQualityPreset* preset)
        : _settings(settings), _preset(preset) {}

    void Initialize() override;
    void Dispose() override;

private:
    IGameSettingsManager& _settings;
    Engine::Ref<IMapRenderQualityPreset> _preset;
    std::vector<Engine::Subscription> _subscriptions;
};

}
