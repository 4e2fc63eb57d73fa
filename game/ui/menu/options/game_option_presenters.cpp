/*
 * Connects three option pages, general, controls and the custom layout, with the settings, audio
 * and language managers. On show, each page reads the stored state into what its view displays.
 * Sliders report in two ways: a move changes the label, and the end of the drag stores the value;
 * toggles and lists store at once. The first two pages share a base that notes the applied
 * language for their texts, so its OnShow has to run before they localise. The layout page keeps
 * no layout itself: it triggers the view and stores the layout that the view sends back.
 */
#include "game/ui/menu/options/game_option_presenters.h"

#include <algorithm>
#include "platform/localisation/localisation.h"

namespace GameLayer::UserInterface::Panels::Options {

using AudioSystem::AudioGroupType;
using AudioSystem::AudioMixerType;
using namespace GameCore::GameSettings::GameQuality;

namespace {

// The level that counts as silence. It is tiny but not zero, because a decibel scale has no finite
// value for zero. It goes through GetDbVolume before it is set or compared.
constexpr float MutedVolume = 0.0001f;

// The default also catches a number cast from a slider that matches no named level, so a term is
// returned for whatever comes in.
const char* QualityTerm(RenderQualityLevel level) {
    switch (level) {
        case RenderQualityLevel::Beautiful: return "SETTINGS/GRAPHICS_QUALITY_MAX";
        case RenderQualityLevel::High: return "SETTINGS/GRAPHICS_QUALITY_HIGH";
        case RenderQualityLevel::Medium: return "SETTINGS/GRAPHICS_QUALITY_MID";
        case RenderQualityLevel::Low: return "SETTINGS/GRAPHICS_QUALITY_LOW";
        default: return "SETTINGS/GRAPHICS_QUALITY_MIN";
    }
}

// These labels are fixed text and do not pass through the language manager. Targets other than the
// three named ones read as unlimited.
const char* FpsLabel(FpsRateTarget target) {
    switch (target) {
        case FpsRateTarget::Fps30: return "30 FPS";
        case FpsRateTarget::Fps45: return "45 FPS";
        case FpsRateTarget::Fps60: return "60 FPS";
        default: return "INF FPS";
    }
}

// Turns a slider position into the enum with the same number, so 2 becomes the enumerator whose
// value is 2. The result is not checked against the named values; the slider's range and the
// defaults of the label functions have to cover that.
template <class TEnum>
TEnum FromSlider(float value) {
    return static_cast<TEnum>(Engine::ToInteger<uint8_t>(value));
}

// Two decimals, so 0.5 reads "0.50".
std::string TrackpadLabel(float value) { return Localisation::Format("{0:F2}", value); }

}

void OptionPagePresenterBase::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(std::move(onShowed));
    // LocalizeProperty looks texts up in this language, so a derived page calls this method before
    // it fills its labels.
    _currentLanguage = _languageManager.AppliedLanguage();
    _analytics.WindowOpen(ViewKey());
}

void OptionPagePresenterBase::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(std::move(onHidden));
    // Volume switches take effect in the mixer at once but are saved here, when the page is left.
    _audioMixerProvider.SaveVolume();
}

// If the key has no text in the current language, the language's own name is returned, so the
// label is not left blank.
std::string OptionPagePresenterBase::LocalizeProperty(std::string_view key) const {
    std::string text;
    return _languageManager.TryLocalize(key, text, _currentLanguage) ? text : _currentLanguage;
}

void OptionGeneralPresenter::OnInit() {
    BindContext& context = Context();
    context.Bind("MinVolumeFPS", _minFpsProperty, RelationType::OneWay);
    context.Bind("MaxVolumeFPS", _maxFpsProperty, RelationType::OneWay);
    context.Bind("MinVolumeGraphics", _minGraphicsProperty, RelationType::OneWay);
    context.Bind("MaxVolumeGraphics", _maxGraphicsProperty, RelationType::OneWay);
    // The setting is written when the drag ends. The moves before that go to OnFpsMoved, which
    // changes just the label, so the frame rate does not jump about during a drag.
    context.Signal<float>("EndDragSliderFPS", this, [this](float value) {
        _gameSettingsManager.SetTargetFps(FromSlider<FpsRateTarget>(value), true);
    });
    context.Signal<float>("EndDragSliderGraphics", this, [this](float value) {
        _gameSettingsManager.SetRenderQualityLevel(FromSlider<RenderQualityLevel>(value), true);
    });
    context.Bind("GameGraphics", _valueGraphicsProperty, this, &OptionGeneralPresenter::OnGraphicsMoved);
    context.Bind("GameFPS", _valueFpsProperty, this, &OptionGeneralPresenter::OnFpsMoved);
    context.TextData("GraphicsValue", _nameGraphicsProperty);
    context.TextData("FPSValue", _nameFpsProperty);
    context.Bind("MasterVolumeActivation", _masterActivationProperty, RelationType::OneWay);
    context.Bind("BackgroundVolumeActivation", _backgroundActivationProperty, RelationType::OneWay);
    context.Bind("FPSInteractable", _fpsInteractableProperty, RelationType::TwoWay);
    context.Signal("MasterVolumeClick", this, [this] {
        _uiAudioManager.SimpleClick();
        SwitchVolumeState(AudioGroupType::GameMaster, _masterActivationProperty);
    });
    context.Signal("BackgroundVolumeClick", this, [this] {
        _uiAudioManager.SimpleClick();
        SwitchVolumeState(AudioGroupType::Background, _backgroundActivationProperty);
    });
    context.TextData("Language", _languageNameProperty);
    // The manager picks the neighbouring language and returns it; ChangeLanguage then shows and
    // applies it.
    context.Signal("PreviousLanguage", this, [this] { ChangeLanguage(_languageManager.ToPreviousLanguage()); });
    context.Signal("NextLanguage", this, [this] { ChangeLanguage(_languageManager.ToNextLanguage()); });
}

void OptionGeneralPresenter::OnShow(Engine::Callback<> onShowed) {
    OptionPagePresenterBase::OnShow(std::move(onShowed));
    ReadVolumeState(AudioGroupType::GameMaster, _masterActivationProperty);
    ReadVolumeState(AudioGroupType::Background, _backgroundActivationProperty);
    SetSliderRanges();
    RefreshCurrentGraphics();
    // Has to follow RefreshCurrentGraphics, since it names the quality level cached there.
    UpdateLanguage();
}

void OptionGeneralPresenter::SetSliderRanges() {
    // The device's limit is kept within the slider's bounds. If it is at or below the minimum, the
    // maximum becomes equal to the minimum, and the slider is disabled because there is nothing to
    // choose.
    const float maxFps = std::clamp(static_cast<float>(_gameSettingsManager.MaxFpsRate()), MinFpsValue, MaxFpsValue);
    _maxFpsProperty.SetValue(maxFps);
    _minFpsProperty.SetValue(MinFpsValue);
    _fpsInteractableProperty.SetValue(maxFps != MinFpsValue);
    _maxGraphicsProperty.SetValue(MaxGraphicsValue);
    _minGraphicsProperty.SetValue(MinGraphicsValue);
}

void OptionGeneralPresenter::RefreshCurrentGraphics() {
    const FpsRateTarget fps = _gameSettingsManager.CurrentFpsRate();
    // Kept so that UpdateLanguage can name the level again in a new language without asking the
    // settings.
    _graphicsLevelCache = _gameSettingsManager.CurrentRenderQualityLevel();
    _valueGraphicsProperty.SetValue(static_cast<float>(_graphicsLevelCache));
    _valueFpsProperty.SetValue(static_cast<float>(fps));
    _nameGraphicsProperty.SetValue(LocalizeProperty(QualityTerm(_graphicsLevelCache)));
    _nameFpsProperty.SetValue(FpsLabel(fps));
}

void OptionGeneralPresenter::OnGraphicsMoved(float value) {
    _uiAudioManager.SimpleClick();
    // The cache follows the slider during the drag, ahead of the stored setting, so a change of
    // language names the level the slider stands on.
    _graphicsLevelCache = FromSlider<RenderQualityLevel>(value);
    _nameGraphicsProperty.SetValue(LocalizeProperty(QualityTerm(_graphicsLevelCache)));
}

void OptionGeneralPresenter::OnFpsMoved(float value) {
    _uiAudioManager.SimpleClick();
    _nameFpsProperty.SetValue(FpsLabel(FromSlider<FpsRateTarget>(value)));
}

void OptionGeneralPresenter::ChangeLanguage(std::string language) {
    _uiAudioManager.SimpleClick();
    // Set before the labels are refreshed, because LocalizeProperty reads it; with the old value
    // they would come out in the previous language.
    _currentLanguage = std::move(language);
    UpdateLanguage();
    _languageManager.ApplyLanguage(_currentLanguage);
}

// Renews the two texts on this page that depend on the language; the frame rate label does not.
void OptionGeneralPresenter::UpdateLanguage() {
    _languageNameProperty.SetValue(LocalizeProperty(LanguageLabelLey));
    _nameGraphicsProperty.SetValue(LocalizeProperty(QualityTerm(_graphicsLevelCache)));
}

void OptionGeneralPresenter::ReadVolumeState(AudioGroupType audioGroupType, Rx::ReactiveProperty<bool>& stateProperty) {
    float volume = 0;
    // If the mixer group gives no volume, the switch keeps its previous state. Otherwise it is on
    // for a volume strictly above silence, with both sides compared in decibels.
    if (_audioMixerProvider.GetAudioMixerGroup(AudioMixerType::Game, audioGroupType).TryGetVolume(volume))
        stateProperty.SetValue(volume > _audioMixerProvider.GetDbVolume(MutedVolume));
}

void OptionGeneralPresenter::SwitchVolumeState(AudioGroupType audioGroupType,
                                               Rx::ReactiveProperty<bool>& stateProperty) {
    auto& group = _audioMixerProvider.GetAudioMixerGroup(AudioMixerType::Game, audioGroupType);
    // The level is converted for the mixer but reported to analytics unconverted, and only if the
    // mixer took it.
    const auto setVolume = [&](float level) {
        if (group.SetVolume(_audioMixerProvider.GetDbVolume(level)))
            _analytics.SettingChanged(audioGroupType == AudioGroupType::Background ? "Music" : "Sounds", level);
    };

    const bool wasAudible = stateProperty.Value();
    if (wasAudible) {
        setVolume(MutedVolume);
    } else {
        // The stored volume comes back, unless the silence itself was stored.
        _audioMixerProvider.LoadVolume(audioGroupType);
        float volume = 0;
        // Decides what switching on means. If the stored volume is above silence, it is left as
        // loaded, and no analytics event is sent. If silence was stored, loading it would leave
        // the switch on with nothing to hear, so the level is set to 1.
        if (group.TryGetVolume(volume) && volume <= _audioMixerProvider.GetDbVolume(MutedVolume)) setVolume(1);
    }
    stateProperty.SetValue(!wasAudible);
}

// Both trackpad sliders run from 0 to 1, so just the value and its label differ between them.
void OptionControlPresenter::TrackpadSlider::Show(float value) {
    Value.SetValue(value);
    Name.SetValue(TrackpadLabel(value));
    Min.SetValue(0);
    Max.SetValue(1);
}

void OptionControlPresenter::OnInit() {
    Context().Bind("JoystickToggle", _floatingJoystickProperty, this, &OptionControlPresenter::OnJoystickToggled);
    Context().Bind("InputTypeDropDownItems", _inputTypes, RelationType::TwoWay);
    Context().Bind("InputTypeDropDownValue", _inputType, this, &OptionControlPresenter::OnInputTypeChosen);
    // The setter is passed as a member pointer, so one binding routine serves both sliders.
    BindSlider("TrackpadSensitivity", _sensitivity, &IGameSettingsManager::SetTrackPadSensitivity);
    BindSlider("TrackpadAcceleration", _acceleration, &IGameSettingsManager::SetTrackPadAcceleration);
    BindAllyToggle("AllyNameToggle", _playerNamesProperty, &IGameSettingsManager::SetShowAllyName);
    BindAllyToggle("AllyDistanceToggle", _playerDistanceProperty, &IGameSettingsManager::SetShowAllyDistance);
    Context().Signal("UiCustomsClick", this, [this] { Route()->RouteTo("options_custom_ui_view", true); });
}

// Derives five binding names from one key. "TrackpadSensitivity" gives
// "MinValueTrackpadSensitivity", "MaxValueTrackpadSensitivity", "EndDragTrackpadSensitivity", the
// key itself and "TrackpadSensitivityValue", so the view has to use exactly these.
void OptionControlPresenter::BindSlider(const std::string& key, TrackpadSlider& slider,
                                        void (IGameSettingsManager::*store)(float, bool)) {
    Context().Bind("MinValue" + key, slider.Min, RelationType::OneWay);
    Context().Bind("MaxValue" + key, slider.Max, RelationType::OneWay);
    Context().Signal<float>("EndDrag" + key, this,
                            [this, store](float value) { (_gameSettingsManager.*store)(value, true); });
    // A move rewrites the label and stores nothing; the end of the drag calls the setter. The
    // slider is captured by reference and so has to be a member.
    Context().Bind(key, slider.Value, this, [&slider](float value) { slider.Name.SetValue(TrackpadLabel(value)); });
    Context().TextData(key + "Value", slider.Name);
}

// A toggle has no drag to wait for, so the property and the setting change together on each
// switch.
void OptionControlPresenter::BindAllyToggle(const char* key, Rx::ReactiveProperty<bool>& property,
                                            void (IGameSettingsManager::*store)(bool, bool)) {
    Context().Bind(key, property, this, [this, &property, store](bool value) {
        property.SetValue(value);
        (_gameSettingsManager.*store)(value, true);
        _uiAudioManager.SimpleClick();
    });
}

void OptionControlPresenter::OnShow(Engine::Callback<> onShowed) {
    OptionPagePresenterBase::OnShow(std::move(onShowed));
    // The entries are filled before the index that selects one of them, and after the base call
    // that sets their language.
    LocalizeInputTypes();
    _floatingJoystickProperty.SetValue(_gameSettingsManager.FixedDragPointState());
    _inputType.SetValue(static_cast<int>(_gameSettingsManager.CurrentInputType()));
    _sensitivity.Show(_gameSettingsManager.TrackPadSensitivity());
    _acceleration.Show(_gameSettingsManager.TrackPadAcceleration());
    _playerNamesProperty.SetValue(_gameSettingsManager.ShowPlayerNameInHighlight());
    _playerDistanceProperty.SetValue(_gameSettingsManager.ShowPlayerDistanceInHighlight());
}

// In the order of InputType's values.
void OptionControlPresenter::LocalizeInputTypes() {
    _inputTypes.SetValue({LocalizeProperty("SETTINGS/INPUT_AUTO"), LocalizeProperty("SETTINGS/INPUT_SWIPE"),
                          LocalizeProperty("SETTINGS/INPUT_BUTTON")});
}

void OptionControlPresenter::OnInputTypeChosen(int index) {
    _uiAudioManager.SimpleClick();
    _inputType.SetValue(index);
    // The index is cast straight to the enum, which is right only while LocalizeInputTypes lists
    // its entries in that order. A new input type needs its place in both.
    _gameSettingsManager.SetInputType(static_cast<InputType>(index), true);
}

void OptionControlPresenter::OnJoystickToggled(bool value) {
    _uiAudioManager.SimpleClick();
    _floatingJoystickProperty.SetValue(value);
    _gameSettingsManager.SetFixedDragPointState(value, true);
}

// Sets up the exchange with the view: three triggers go out, to request, fill and reset the
// windows, and the requested layout comes back as "ResponseWindows".
void OptionsCustomUiPresenter::OnInit() {
    Context().Signal<GameCore::GameSettings::UiLayout>("ResponseWindows", this, &OptionsCustomUiPresenter::OnResponse);
    Context().Trigger("RequestWindows", _requestCommand);
    Context().Trigger("FillWindows", _fillCommand);
    Context().Trigger("ResetWindows", _resetCommand);
    Context().Signal("SaveClick", this, &OptionsCustomUiPresenter::OnSaveClick);
    Context().Signal("ResetClick", this, &OptionsCustomUiPresenter::OnResetClick);
    Context().Signal("BackClick", this, &OptionsCustomUiPresenter::OnBackClick);
    _savedNotice.Bind(Context());
}

void OptionsCustomUiPresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(std::move(onShowed));
    _savedNotice.SwitchOff();
    // The view starts from the stored layout on each show.
    _fillCommand.Execute(*_gameSettingsManager.UiCustomsData());
}

void OptionsCustomUiPresenter::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(std::move(onHidden));
    // Clears the view's windows on leaving, so changes that were not saved are gone; the next show
    // fills them from the settings.
    _resetCommand.Execute();
}

void OptionsCustomUiPresenter::OnSaveClick() {
    _audioManager.SimpleClick();
    // Shown before the request, because OnResponse hides it and the view may answer from within
    // Execute. The other way round, the loader could come up after the answer and stay.
    _loaderManager.Show();
    _requestCommand.Execute();
    // A second save while the notice is still on does not start it again.
    if (!_savedNotice.IsOn()) _savedNotice.Play();
}

// The second half of a save: the layout is stored here, not in OnSaveClick, and the loader is
// released after that.
void OptionsCustomUiPresenter::OnResponse(const GameCore::GameSettings::UiLayout& layout) {
    _gameSettingsManager.SetUiCustomsData(layout, true);
    _loaderManager.Hide();
}

void OptionsCustomUiPresenter::OnResetClick() {
    _audioManager.SimpleClick();
    // The stored layout is reset before it is read back for the fill; otherwise the view would be
    // filled with the old one again. The reset takes effect at once, without a click on save.
    _gameSettingsManager.ResetUiCustomsData();
    _resetCommand.Execute();
    _fillCommand.Execute(*_gameSettingsManager.UiCustomsData());
}

// Leaves without storing; the layout stays as it was last saved or reset.
void OptionsCustomUiPresenter::OnBackClick() {
    _audioManager.SimpleClick();
    Route()->RouteBack();
}

}
