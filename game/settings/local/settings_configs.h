// The content behind the local settings: their defaults, the quality levels, and the HUD elements' sprites.
#pragma once

#include "game/core/config/game_config_base.h"
#include "game/settings/data/resources_data_base.h"
#include "game/settings/local/game_settings.h"

namespace GameCore::GameSettings::GameQuality {

struct FullQualitySetupData {
    // The engine's quality level that realises this one.
    std::string QualitySetupName;

    STORED_FIELDS(QualitySetupName)
};

struct GameQualityConfig final : Configuration::GameConfigBase {
    FpsRateTarget DefaultTargetFps = FpsRateTarget::Fps45;
    RenderQualityLevel DefaultRenderQualityLevel = RenderQualityLevel::High;
    Engine::OrderedMap<RenderQualityLevel, FullQualitySetupData> RenderSettings;

    STORED_FIELDS(DefaultTargetFps, DefaultRenderQualityLevel, RenderSettings)
};

}

namespace GameCore::GameSettings {

struct InputSettingsConfig final : Configuration::GameConfigBase {
    GameQuality::InputType DefaultInputType = GameQuality::InputType::Button;
    bool DefaultFloatingJoystick = false;
    float DefaultTrackpadSensitivity = 0.25f;
    float DefaultTrackpadAcceleration = 0;

    STORED_FIELDS(DefaultInputType, DefaultFloatingJoystick, DefaultTrackpadSensitivity, DefaultTrackpadAcceleration)
};

struct UiCustomsSettingsConfig final : Configuration::GameConfigBase {
    // Whether a layout has exactly the keys of the default one.
    bool DataKeysIsValid(const std::optional<UiLayout>& data) const;

    UiLayout DataContainer;

    STORED_FIELDS(DataContainer)
};

// Sprite key to sprite.
class UiCustomsResourcesData final
    : public ResourcesSystem::ResourcesDataBase<std::string, Engine::Ref<Engine::Sprite>> {};

}
