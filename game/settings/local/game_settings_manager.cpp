/*
 * Keeps the player's settings in one record, applies those that the engine has to know, and stores
 * the record as a JSON text in the preferences. Initialize has to run first: it fetches the
 * sprites, loads the record or resets it to the defaults, and applies quality and frame rate. The
 * setters then change the record, raise SettingsChanged and, with autoSave, write the whole
 * record.
 */
#include "game/settings/local/game_settings_manager.h"

#include "game/backend/services/analytics/game_analytics.h"
#include "game/core/logging/debug_log.h"
#include "game/settings/data/resources_data_context.h"
#include "platform/base/loop.h"
#include "platform/base/preferences.h"
#include "platform/render/screen.h"

namespace GameLayer::GameSettings {
namespace {

using GameCore::GameSettings::GameQuality::FpsRateTarget;
using GameCore::Logging::DebugLog;
using GameCore::Logging::LogCtg;

constexpr float SmallestSliderChange = 0.01f;

// Rounds down to a target that the screen can show: 144 gives Fps60 and 50 gives Fps45. A rate
// below 30 still gives Fps30.
FpsRateTarget HighestTargetFor(int refreshRate) {
    DebugLog::WarningFormat(LogCtg::Settings, "Max refresh rate for current screen: {0}", refreshRate);
    if (refreshRate >= 60) return FpsRateTarget::Fps60;
    if (refreshRate >= 45) return FpsRateTarget::Fps45;
    if (refreshRate < 30) {
        DebugLog::WarningFormat(LogCtg::Settings, "Max refresh rate is lower than 30. Set FpsRateTarget to 30 ({0})",
                                FpsRateTarget::Fps30);
    }
    return FpsRateTarget::Fps30;
}

// FpsInf becomes 0, and a number outside the enumeration -1; SetTargetFps refuses such a number
// before it gets here.
int ConvertFrameRate(FpsRateTarget target) {
    switch (target) {
        case FpsRateTarget::FpsInf: return 0;
        case FpsRateTarget::Fps30: return 30;
        case FpsRateTarget::Fps45: return 45;
        case FpsRateTarget::Fps60: return 60;
    }
    return -1;
}

// A slider's value is compared with the stored one, not with the last one offered, so small steps
// add up: from 0.5 a move to 0.505 is ignored, but a further move to 0.52 counts.
template <class T>
bool IsChange(T stored, T value) {
    if constexpr (std::is_floating_point_v<T>) return std::abs(stored - value) > SmallestSliderChange;
    return stored != value;
}

}

// The best frame rate is worked out once, from the screen's rate at construction. The saved
// settings are not read until Initialize.
GameSettingsManager::GameSettingsManager(Resources& resources, Config<QualityConfig> quality,
                                         Config<LayoutConfig> layout, Analytics& analytics, Config<InputConfig> input,
                                         Config<HighlightsConfig> highlights)
    : _resources(resources),
      _analytics(analytics),
      _qualityConfig(quality.Value()),
      _layoutConfig(layout.Value()),
      _inputConfig(input.Value()),
      _highlightsConfig(highlights.Value()),
      _maxFpsRate(HighestTargetFor(Engine::Screen::RefreshRate())) {}

void GameSettingsManager::Initialize() {
    // Comes first because RefreshCustomData looks up sprites in this table. It stands outside the
    // try, so a missing table ends Initialize with an error.
    _elementSprites = _resources.GetData<GameCore::GameSettings::UiCustomsResourcesData>();
    try {
        LoadSettings();
    } catch (const std::exception& error) {
        // The defaults replace the whole record, including anything LoadSettings had already put
        // there, and are saved over the stored text.
        InitDefaultSettings();
        DebugLog::WarningFormat(LogCtg::Settings, "GameSettings Serialize failed {0} || Save Default Settings",
                                Engine::Describe(error));
    }
    RefreshCustomData();
    // The Apply methods leave analytics alone, so a start is not reported as a choice of the
    // player. The record keeps its values, so there is nothing to save.
    ApplyRenderQualityLevel(_settings.RenderQuality, false);
    ApplyTargetFps(_settings.TargetFps, false);
}

void GameSettingsManager::LoadSettings() {
    const auto stored =
        GameCore::GameSettings::SerializedUserSettings::Parse(Engine::Preferences::GetString(PreferenceKey));
    if (!stored) return InitDefaultSettings();
    _settings = *stored;
    RepairSettings();
}

// What was stored by another version of the game may not fit this one's content.
void GameSettingsManager::RepairSettings() {
    const bool layoutFits = _layoutConfig->DataKeysIsValid(_settings.UiCustomsData);
    // A level missing from the config would make ApplyRenderQualityLevel throw later in
    // Initialize, outside its try.
    const bool qualityExists = _qualityConfig->RenderSettings.Contains(_settings.RenderQuality);
    // An unfit layout is replaced as a whole; none of its entries are kept.
    if (!layoutFits) _settings.UiCustomsData = _layoutConfig->DataContainer;
    if (!qualityExists) _settings.RenderQuality = _qualityConfig->DefaultRenderQualityLevel;
    if (!layoutFits || !qualityExists) SaveSettings();
}

void GameSettingsManager::InitDefaultSettings() {
    // Fields not named here, such as the network region, fall back to their own defaults.
    _settings = {
        .RenderQuality = _qualityConfig->DefaultRenderQualityLevel,
        .TargetFps = _maxFpsRate,
        .InputType = _inputConfig->DefaultInputType,
        .AutoSelectRegion = true,
        .FixedDragPointState = _inputConfig->DefaultFloatingJoystick,
        .TrackPadSensitivity = _inputConfig->DefaultTrackpadSensitivity,
        .TrackPadAcceleration = _inputConfig->DefaultTrackpadAcceleration,
        .ShowAllyDistance = _highlightsConfig->ShowDistanceDefault(),
        .ShowAllyName = _highlightsConfig->ShowNameDefault(),
        .UiCustomsData = _layoutConfig->DataContainer,
    };
    SaveSettings();
}

// All settings go into one text under one key, so a save replaces the previous one completely.
void GameSettingsManager::SaveSettings() { Engine::Preferences::SetString(PreferenceKey, _settings.ToJsonText()); }

void GameSettingsManager::SetRenderQualityLevel(RenderQualityLevel level, bool autoSave) {
    // Throws for a level that the config does not have, and then analytics hears nothing.
    ApplyRenderQualityLevel(level, autoSave);
    _analytics.SettingChanged("Video", Engine::EnumName(level));
}

void GameSettingsManager::ApplyRenderQualityLevel(RenderQualityLevel level, bool autoSave) {
    const auto* setup = _qualityConfig->RenderSettings.Find(level);
    if (!setup) throw Engine::ArgumentError("Trying to apply non existed quality level " + Engine::EnumName(level));

    const auto names = Engine::Quality::Names();
    // The config names a quality setup, while the engine is given a position in its list of names:
    // the third name gives level 2.
    if (const auto name = std::ranges::find(names, setup->QualitySetupName); name != names.end()) {
        Engine::Quality::SetLevel(static_cast<int>(name - names.begin()));
    } else {
        // The engine's quality then stays as it was, but the choice is still stored and announced.
        DebugLog::Error(LogCtg::Settings, "Could not apply quality setting for level: " + Engine::EnumName(level) +
                                              ". Quality level with name: " + setup->QualitySetupName + " not found.");
    }
    _settings.RenderQuality = level;
    Announce(GameSettingsType::Graphics, autoSave);
}

void GameSettingsManager::SetTargetFps(FpsRateTarget target, bool autoSave) {
    if (!Engine::IsDefined(target))
        return DebugLog::WarningFormat(LogCtg::Settings, "Unknown target FPS rate {0}", target);
    ApplyTargetFps(target, autoSave);
    _analytics.SettingChanged("TargetFps", static_cast<float>(ConvertFrameRate(target)));
}

void GameSettingsManager::ApplyTargetFps(FpsRateTarget target, bool autoSave) {
    Engine::Loop::SetTargetFrameRate(ConvertFrameRate(target));
    SettingsChanged(GameSettingsType::Graphics, *this);
    _settings.TargetFps = target;
    if (autoSave) SaveSettings();
}

// The two region setters announce each call, even one that repeats the stored value, and tell
// analytics nothing.
void GameSettingsManager::SetRegionAutoSelection(bool value, bool autoSave) {
    _settings.AutoSelectRegion = value;
    Announce(GameSettingsType::Region, autoSave);
}

void GameSettingsManager::SetNetworkRegion(std::optional<std::string> region, bool autoSave) {
    _settings.NetworkConnectionRegion = std::move(region);
    Announce(GameSettingsType::Region, autoSave);
}

void GameSettingsManager::SetFixedDragPointState(bool value, bool autoSave) {
    Change(_settings.FixedDragPointState, value, "Joystick", GameSettingsType::Joystick, autoSave);
}

void GameSettingsManager::SetInputType(InputType inputType, bool autoSave) {
    Change(_settings.InputType, inputType, "InputType", GameSettingsType::InputType, autoSave);
}

void GameSettingsManager::SetTrackPadSensitivity(float value, bool autoSave) {
    Change(_settings.TrackPadSensitivity, value, "TrackpadSensitivity", GameSettingsType::TrackpadSensitivity,
           autoSave);
}

void GameSettingsManager::SetTrackPadAcceleration(float value, bool autoSave) {
    Change(_settings.TrackPadAcceleration, value, "TrackPadAcceleration", GameSettingsType::TrackPadAcceleration,
           autoSave);
}

void GameSettingsManager::SetShowAllyName(bool value, bool autoSave) {
    Change(_settings.ShowAllyName, value, "AllyNameVisibility", GameSettingsType::AllyName, autoSave);
}

void GameSettingsManager::SetShowAllyDistance(bool value, bool autoSave) {
    Change(_settings.ShowAllyDistance, value, "AllyNameDistance", GameSettingsType::AllyDistance, autoSave);
}

void GameSettingsManager::SetUiCustomsData(GameCore::GameSettings::UiLayout value, bool autoSave) {
    _settings.UiCustomsData = std::move(value);
    Announce(GameSettingsType::UICustoms, autoSave);
    if (autoSave) RefreshCustomData();
}

void GameSettingsManager::ResetUiCustomsData() { SetUiCustomsData(_layoutConfig->DataContainer, true); }

void GameSettingsManager::RefreshCustomData() {
    const auto table = std::make_shared<GameCore::GameSettings::UiLayoutWithSprites>();
    _uiCustomsData = table;
    for (const auto& [key, element] : *_settings.UiCustomsData) {
        // An element whose sprite is not found keeps its entry, with a null sprite.
        const auto* sprite = _elementSprites->Find(element.SpriteKey());
        table->Add(key, {element, sprite ? *sprite : nullptr});
    }
}

// The shared path of the setters that skip an unchanged value. Such a call raises no event, tells
// analytics nothing and saves nothing even with autoSave, so earlier unsaved changes stay unsaved.
template <class T>
void GameSettingsManager::Change(T& stored, T value, const std::string& analyticsKey, GameSettingsType type,
                                 bool autoSave) {
    if (!IsChange(stored, value)) return;
    // Stored before the announcement, since listeners receive the manager and can read the value
    // from it.
    stored = value;
    if constexpr (std::is_enum_v<T>) {
        _analytics.SettingChanged(analyticsKey, Engine::EnumName(value));
    } else {
        _analytics.SettingChanged(analyticsKey, value);
    }
    Announce(type, autoSave);
}

void GameSettingsManager::Announce(GameSettingsType type, bool autoSave) {
    SettingsChanged(type, *this);
    if (autoSave) SaveSettings();
}

}
