// The pages of the game tab. A slider stores its setting on release, everything else at once, and the mixer's volumes
// are stored as a page hides.
#pragma once

#include "game/backend/services/analytics/game_analytics.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "game/settings/local/game_settings.h"
#include "game/settings/local/language_manager.h"
#include "game/ui/menu/options/options_tabs.h"

namespace GameLayer::UserInterface::Panels::Options {

using GameCore::Backend::Analytics::EventsInterfaces::IGameAnalytics;
using GameCore::GameSettings::IGameSettingsManager;
using GameCore::LanguageSystem::ILanguageManager;

// The services are kept as references, so they have to outlive the pages built on this base. The
// pages inherit this constructor, so a service added here reaches them without a change of their
// own.
class OptionPagePresenterBase : public PresenterBase {
public:
    OptionPagePresenterBase(AudioSystem::UiAudioManager& uiAudioManager, IGameAnalytics& analytics,
                            ILanguageManager& languageManager, IGameSettingsManager& gameSettingsManager,
                            AudioSystem::IAudioMixerProvider& audioMixerProvider)
        : _uiAudioManager(uiAudioManager),
          _analytics(analytics),
          _languageManager(languageManager),
          _gameSettingsManager(gameSettingsManager),
          _audioMixerProvider(audioMixerProvider) {}

protected:
    // The general and the control page override this again, so the part here runs for them only
    // where their own version calls it.
    void OnShow(Engine::Callback<> onShowed) override;
    // Neither page overrides this again, so whatever is put here runs as either of them hides.
    void OnHide(Engine::Callback<> onHidden) override;

    // In `_currentLanguage`; without a text, that language's name.
    std::string LocalizeProperty(std::string_view key) const;

    AudioSystem::UiAudioManager& _uiAudioManager;
    IGameAnalytics& _analytics;
    ILanguageManager& _languageManager;
    IGameSettingsManager& _gameSettingsManager;
    AudioSystem::IAudioMixerProvider& _audioMixerProvider;
    // A copy of its own, so it has to be assigned again after a change of language before
    // LocalizeProperty is asked for texts.
    std::string _currentLanguage;
};

// The page that MenuOptionsGamePresenter opens for its General tab. Ranges, values and names are
// separate properties, so a moved slider needs its name refreshed as well.
class OptionGeneralPresenter final : public OptionPagePresenterBase {
public:
    // The ends of the slider scales. The FPS slider runs from 1 to 3, so its value is a step and
    // not a number of frames per second.
    static constexpr float MinFpsValue = 1, MaxFpsValue = 3, MinGraphicsValue = 1, MaxGraphicsValue = 5;
    static constexpr const char* LanguageLabelLey = "SETTINGS/LANGUAGE_LABEL";

    using OptionPagePresenterBase::OptionPagePresenterBase;

    std::string ViewKey() const override { return "options_general_view"; }

private:
    using RenderQualityLevel = GameCore::GameSettings::GameQuality::RenderQualityLevel;

    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;

    void SetSliderRanges();
    void RefreshCurrentGraphics();
    void OnGraphicsMoved(float value);
    void OnFpsMoved(float value);
    void ChangeLanguage(std::string language);
    void UpdateLanguage();
    // The property is passed in so that one body can serve both the master and the background
    // switch. Nothing ties a group to its property, so the caller must pair them correctly, here
    // and in SwitchVolumeState.
    void ReadVolumeState(AudioSystem::AudioGroupType audioGroupType, Rx::ReactiveProperty<bool>& stateProperty);
    void SwitchVolumeState(AudioSystem::AudioGroupType audioGroupType, Rx::ReactiveProperty<bool>& stateProperty);

    // Whether the group is audible.
    Rx::ReactiveProperty<bool> _masterActivationProperty, _backgroundActivationProperty;
    Rx::ReactiveProperty<bool> _fpsInteractableProperty;
    Rx::ReactiveProperty<float> _minFpsProperty, _maxFpsProperty, _valueFpsProperty;
    Rx::ReactiveProperty<float> _minGraphicsProperty, _maxGraphicsProperty, _valueGraphicsProperty;
    Rx::ReactiveProperty<std::string> _nameGraphicsProperty, _nameFpsProperty, _languageNameProperty;
    // The level whose name is shown, which is not yet the stored one while the slider is held.
    RenderQualityLevel _graphicsLevelCache = RenderQualityLevel::Minimal;
};

// Not final, because the page of a match derives from it and replaces the view key alone. What is
// bound here therefore has to suit both views.
class OptionControlPresenter : public OptionPagePresenterBase {
public:
    using OptionPagePresenterBase::OptionPagePresenterBase;

    std::string ViewKey() const override { return "options_control_view"; }

private:
    // From 0 to 1, with its value as a label.
    struct TrackpadSlider {
        void Show(float value);

        Rx::ReactiveProperty<float> Min, Max, Value;
        Rx::ReactiveProperty<std::string> Name;
    };

    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;

    // The setter comes as a pointer to member, so one body can serve sliders that differ only in
    // what they store. The slider is taken by reference and must live as long as its bindings, as
    // the members below do.
    void BindSlider(const std::string& key, TrackpadSlider& slider, void (IGameSettingsManager::*store)(float, bool));
    void BindAllyToggle(const char* key, Rx::ReactiveProperty<bool>& property,
                        void (IGameSettingsManager::*store)(bool, bool));
    void LocalizeInputTypes();
    void OnInputTypeChosen(int index);
    void OnJoystickToggled(bool value);

    Rx::ReactiveProperty<bool> _floatingJoystickProperty, _playerNamesProperty, _playerDistanceProperty;
    Rx::ReactiveProperty<int> _inputType;
    // _inputType is a position in this list, so translating may change the words but must keep
    // their order.
    Rx::ReactiveProperty<std::vector<std::string>> _inputTypes;
    TrackpadSlider _sensitivity, _acceleration;
};

// The editor of the HUD's layout. Its view holds the edits until they are saved.
class OptionsCustomUiPresenter final : public PresenterBase {
public:
    OptionsCustomUiPresenter(IGameSettingsManager& gameSettingsManager, IUiLoaderManager& loaderManager,
                             AudioSystem::UiAudioManager& audioManager)
        : _gameSettingsManager(gameSettingsManager), _loaderManager(loaderManager), _audioManager(audioManager) {}

    std::string ViewKey() const override { return "options_custom_ui_view"; }

private:
    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    // The edits live in the view, so closing has to reach them by this command; the presenter has
    // no copy to drop.
    void OnClose() override { _resetCommand.Execute(); }

    void OnSaveClick();
    // The layout arrives as an argument because the presenter keeps no copy of the edits, so a
    // save has to fetch it from the view first.
    void OnResponse(const GameCore::GameSettings::UiLayout& layout);
    void OnResetClick();
    void OnBackClick();

    IGameSettingsManager& _gameSettingsManager;
    IUiLoaderManager& _loaderManager;
    AudioSystem::UiAudioManager& _audioManager;
    // Goes out with sprites, while OnResponse takes a plain UiLayout: the sprites do not come back
    // with the edits.
    Rx::ReactiveCommand<GameCore::GameSettings::UiLayoutWithSprites> _fillCommand;
    Rx::ReactiveCommand<> _resetCommand, _requestCommand;
    FadingNotice _savedNotice{1};
};

}
