// Scene objects that depend on the render quality.
#pragma once

#include "game/settings/local/game_settings.h"
#include "platform/scene/node.h"

namespace GameCore::GameSettings::GameQuality {

class IConfigurableQualityComponent {
public:
    virtual ~IConfigurableQualityComponent() = default;
    virtual void OnSettingsChanged(GameSettingsType gameSettingsType, IGameSettings& gameSettings) = 0;
};

// Applies the level at a graphics notification, if it differs from the last one or the component was enabled since.
class ConfigurableQualityComponentBase : public Engine::Component, public virtual IConfigurableQualityComponent {
public:
    void OnSettingsChanged(GameSettingsType gameSettingsType, IGameSettings& gameSettings) final;

protected:
    virtual void ApplyRenderQualityLevel(RenderQualityLevel qualityLevel) = 0;
    void OnEnable() override { _isDirty = true; }

private:
    bool _isDirty = false;
    RenderQualityLevel _qualityLevel{};
};

// Shows its node only below a level, or only from that level up.
class ActivateGraphicsComponent : public ConfigurableQualityComponentBase {
public:
    STORED_FIELDS(_targetLevel, _ifItsLessThan)

private:
    void ApplyRenderQualityLevel(RenderQualityLevel qualityLevel) override;

    RenderQualityLevel _targetLevel = RenderQualityLevel::Medium;
    bool _ifItsLessThan = true;
};

}
