// Keeps the player's local settings in one preference, applies quality and frame rate to the engine, and reports the
// player's changes to analytics.
#pragma once

#include "game/core/config/config.h"
#include "game/settings/local/serialized_user_settings.h"
#include "game/settings/local/settings_configs.h"
#include "game/ui/hud/highlights/ui_highlights_configuration.h"
#include "platform/di/life_cycle.h"

namespace GameCore::Backend::Analytics::EventsInterfaces {
class ISettingsAnalytics;
}
namespace GameCore::DataContexts::ResourceManagement {
class IResourcesDataContext;
}

namespace GameLayer::GameSettings {

// Apart from the frame rate ceiling and the interface layout, the getters answer straight from
// `_settings` in memory, without reading the preference or asking the engine.
class GameSettingsManager final : public Engine::Tracked,
                                  public GameCore::GameSettings::IGameSettingsManager,
                                  public Di::IInitializable {
    template <class T>
    using Config = GameCore::Configuration::Config<T>;
    using Resources = GameCore::DataContexts::ResourceManagement::IResourcesDataContext;
    using Analytics = GameCore::Backend::Analytics::EventsInterfaces::ISettingsAnalytics;
    using HighlightsConfig = UserInterface::Panels::GameHud::Highlights::UiHighlightsConfiguration;
    using QualityConfig = GameCore::GameSettings::GameQuality::GameQualityConfig;
    using LayoutConfig = GameCore::GameSettings::UiCustomsSettingsConfig;
    using InputConfig = GameCore::GameSettings::InputSettingsConfig;
    using GameSettingsType = GameCore::GameSettings::GameSettingsType;
    using RenderQualityLevel = GameCore::GameSettings::GameQuality::RenderQualityLevel;
    using FpsRateTarget = GameCore::GameSettings::GameQuality::FpsRateTarget;
    using InputType = GameCore::GameSettings::GameQuality::InputType;

public:
    // Names the stored preference, so changing this text would leave settings that players have
    // already saved unread.
    static constexpr const char* PreferenceKey = "_QualitySettings";

    // Resources and analytics are kept as plain references, so both must outlive this manager.
    GameSettingsManager(Resources& resources, Config<QualityConfig> quality, Config<LayoutConfig> layout,
                        Analytics& analytics, Config<InputConfig> input, Config<HighlightsConfig> highlights);

    // Whatever is stored, this ends with usable settings: what cannot be used is replaced by its default.
    void Initialize() override;

    RenderQualityLevel CurrentRenderQualityLevel() const override { return _settings.RenderQuality; }
    FpsRateTarget CurrentFpsRate() const override { return _settings.TargetFps; }
    // Kept beside `_settings` rather than in it, so the ceiling is no part of the player's own
    // choices.
    FpsRateTarget MaxFpsRate() const override { return _maxFpsRate; }
    bool AutoSelectRegion() const override { return _settings.AutoSelectRegion; }
    // An unset region reads as an empty string, so a caller cannot tell it from a stored empty
    // one.
    std::string NetworkConnectionRegion() const override { return _settings.NetworkConnectionRegion.value_or(""); }
    bool FixedDragPointState() const override { return _settings.FixedDragPointState; }
    InputType CurrentInputType() const override { return _settings.InputType; }
    float TrackPadSensitivity() const override { return _settings.TrackPadSensitivity; }
    float TrackPadAcceleration() const override { return _settings.TrackPadAcceleration; }
    bool ShowPlayerNameInHighlight() const override { return _settings.ShowAllyName; }
    bool ShowPlayerDistanceInHighlight() const override { return _settings.ShowAllyDistance; }
    // Hands out shared ownership of a read-only layout: a caller that holds the pointer keeps that
    // object alive even after this manager turns to a new one.
    std::shared_ptr<const GameCore::GameSettings::UiLayoutWithSprites> UiCustomsData() const override {
        return _uiCustomsData;
    }

    // With `autoSave` on each setter and a separate SaveSettings, several settings can be changed
    // first and saved together once.
    void SetRenderQualityLevel(RenderQualityLevel level, bool autoSave) override;
    void SetTargetFps(FpsRateTarget target, bool autoSave) override;
    void SetRegionAutoSelection(bool value, bool autoSave) override;
    void SetNetworkRegion(std::optional<std::string> region, bool autoSave) override;
    void SetFixedDragPointState(bool value, bool autoSave) override;
    void SetInputType(InputType inputType, bool autoSave) override;
    void SetTrackPadSensitivity(float value, bool autoSave) override;
    void SetTrackPadAcceleration(float value, bool autoSave) override;
    void SetShowAllyName(bool value, bool autoSave) override;
    void SetShowAllyDistance(bool value, bool autoSave) override;
    // Takes the bare layout, whereas UiCustomsData returns one joined with sprites, so the value
    // passed in is not the object read back.
    void SetUiCustomsData(GameCore::GameSettings::UiLayout value, bool autoSave) override;
    void SaveSettings() override;
    void ResetUiCustomsData() override;

private:
    void LoadSettings();
    void RepairSettings();
    void InitDefaultSettings();
    void RefreshCustomData();
    void ApplyRenderQualityLevel(RenderQualityLevel level, bool autoSave);
    void ApplyTargetFps(FpsRateTarget target, bool autoSave);
    // `T` is deduced from both the field and the new value, so the two types must match exactly:
    // an int passed for the float sensitivity would not compile. The field comes by reference so
    // that it can be overwritten in place.
    template <class T>
    void Change(T& stored, T value, const std::string& analyticsKey, GameSettingsType type, bool autoSave);
    // Carries the kind of setting but no value. A listener such as
    // ConfigurableQualityComponentBase reads the new value back through the getters, so the field
    // has to be stored before this is called.
    void Announce(GameSettingsType type, bool autoSave);

    Resources& _resources;
    Analytics& _analytics;
    Engine::Ref<QualityConfig> _qualityConfig;
    Engine::Ref<LayoutConfig> _layoutConfig;
    Engine::Ref<InputConfig> _inputConfig;
    Engine::Ref<HighlightsConfig> _highlightsConfig;
    Engine::Ref<GameCore::GameSettings::UiCustomsResourcesData> _elementSprites;
    FpsRateTarget _maxFpsRate;
    GameCore::GameSettings::SerializedUserSettings _settings;
    // Starts as an empty object instead of null, so the pointer can be followed before a layout
    // has been built.
    std::shared_ptr<const GameCore::GameSettings::UiLayoutWithSprites> _uiCustomsData =
        std::make_shared<GameCore::GameSettings::UiLayoutWithSprites>();
};

}
