// The sound tab. While it is shown only the sound-check mixer is heard, and the new levels reach the game's mixer as
// it hides.
#pragma once

#include <map>

#include "game/backend/services/analytics/game_analytics.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "game/settings/local/language_manager.h"
#include "game/ui/screen.h"

namespace GameLayer::UserInterface::Panels::Options {

// Works on two mixers through one provider: the sound-check mixer is for listening, the game's for
// reading and storing levels.
class MenuOptionsSoundPresenter final : public PresenterBase {
public:
    using IUiAnalytics = GameCore::Backend::Analytics::EventsInterfaces::IUiAnalytics;

    MenuOptionsSoundPresenter(AudioSystem::IAudioMixerProvider& audioMixerProvider,
                              AudioSystem::UiAudioManager& uiAudioManager, IUiAnalytics& analytics,
                              GameCore::LanguageSystem::ILanguageManager& language)
        : _audioMixerProvider(audioMixerProvider),
          _uiAudioManager(uiAudioManager),
          _analytics(analytics),
          _language(language) {}

    // OnShow also reports this key to analytics, so changing it changes the reported window too.
    std::string ViewKey() const override { return "options_menu_sound_view"; }

private:
    using AudioGroupType = AudioSystem::AudioGroupType;

    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;

    void ApplyValuesToView();
    // Takes the slider's value, not decibels; the conversion happens inside.
    void CashedVolume(AudioGroupType group, float value);
    void SaveCashed();

    AudioSystem::IAudioMixerProvider& _audioMixerProvider;
    AudioSystem::UiAudioManager& _uiAudioManager;
    IUiAnalytics& _analytics;
    GameCore::LanguageSystem::ILanguageManager& _language;
    // Holds only groups given a value since the last save.
    std::map<AudioGroupType, float> _volumeSoundCache;  // in decibels
    // The bindings refer to the properties inside these maps. A std::map does not move its
    // elements as others are added, so filling it group by group in OnInit keeps the earlier
    // bindings valid.
    std::map<AudioGroupType, Rx::ReactiveProperty<float>> _soundVolumesProperties;
    std::map<AudioGroupType, Rx::ReactiveProperty<std::string>> _captions;
    Rx::ReactiveProperty<float> _minVolumeProperty, _maxVolumeProperty;
};

}
