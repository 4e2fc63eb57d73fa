/*
 * Lets the player try out volumes before the game's mixer gets them. Showing the tab switches to
 * the sound-check mixer and sets the sliders from the game's levels. Moving a slider only caches a
 * decibel value, and releasing it plays a test click. Hiding switches back, then writes the cache
 * to the game's mixer and saves it.
 */
#include "game/ui/menu/options/sound_options_presenter.h"

#include "platform/base/text.h"

namespace GameLayer::UserInterface::Panels::Options {

using AudioSystem::AudioGroupType;
using AudioSystem::AudioMixerType;

namespace {

// A group added here also needs a case in HeadingTerm, or it is headed as the master, and a view
// with matching binding names.
constexpr AudioGroupType SliderGroups[] = {AudioGroupType::GameMaster, AudioGroupType::Ui,
                                           AudioGroupType::Sfx,        AudioGroupType::Environment,
                                           AudioGroupType::Background, AudioGroupType::Character};

std::string GroupName(AudioGroupType group) { return Engine::Format("{0}", group); }

// To the player, the game's master group is simply the master.
std::string ShownName(AudioGroupType group) {
    return GroupName(group == AudioGroupType::GameMaster ? AudioGroupType::Master : group);
}

// The heading that the player reads over each slider, in the player's language.
const char* HeadingTerm(AudioGroupType group) {
    switch (group) {
        case AudioGroupType::Ui: return "SETTINGS/GROUP_UI";
        case AudioGroupType::Sfx: return "SETTINGS/GROUP_SFX";
        case AudioGroupType::Environment: return "SETTINGS/GROUP_ENVIRONMENT";
        case AudioGroupType::Background: return "SETTINGS/GROUP_BACKGROUND";
        case AudioGroupType::Character: return "SETTINGS/GROUP_CHARACTER";
        // GameMaster has no case of its own and lands here.
        default: return "SETTINGS/GROUP_MASTER";
    }
}

}

void MenuOptionsSoundPresenter::OnInit() {
    Context().Bind("MinVolumeSound", _minVolumeProperty, RelationType::OneWay);
    Context().Bind("MaxVolumeSound", _maxVolumeProperty, RelationType::OneWay);
    for (const AudioGroupType group : SliderGroups) {
        // The value is bound under the group's own name, while the caption and the release signal
        // use the shown one. GameMaster therefore has "MasterName" and "EndDragSliderMaster"
        // beside a slider bound as "GameMaster".
        Context().Bind(GroupName(group), _soundVolumesProperties[group], this,
                       [this, group](float value) { CashedVolume(group, value); });
        Context().TextData(ShownName(group) + "Name", _captions[group]);
        Context().Signal<float>("EndDragSlider" + ShownName(group), this, [this](float value) {
            _uiAudioManager.SoundCheckClick(AudioMixerType::SoundCheck, value);
        });
    }
}

void MenuOptionsSoundPresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(std::move(onShowed));
    _analytics.WindowOpen(ViewKey());
    _audioMixerProvider.TransitTo(AudioMixerType::SoundCheck);
    // Not zero, because zero has no finite value in decibels. On the usual scale of 20 times
    // log10, 0.0001 is -80 dB and 1 is 0 dB.
    _minVolumeProperty.SetValue(0.0001f);
    _maxVolumeProperty.SetValue(1);
    // Looked up on each show, so a language chosen in between is picked up. A missing text falls
    // back to the group's name.
    for (auto& [group, caption] : _captions) {
        std::string heading;
        if (!_language.TryLocalize(HeadingTerm(group), heading)) heading = ShownName(group);
        caption.SetValue(Engine::ToUpper(heading));
    }
    // Comes after the range is set, so the sliders do not receive a value while their old limits
    // still hold.
    ApplyValuesToView();
}

void MenuOptionsSoundPresenter::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(std::move(onHidden));
    _audioMixerProvider.TransitTo(AudioMixerType::Game);
    SaveCashed();
}

void MenuOptionsSoundPresenter::ApplyValuesToView() {
    for (auto& [group, slider] : _soundVolumesProperties) {
        float volume = 0;
        // Reads the game's mixer, though the sound-check one is current by now. A group without a
        // readable volume leaves its slider as it was.
        if (_audioMixerProvider.GetAudioMixerGroup(AudioMixerType::Game, group).TryGetVolume(volume))
            slider.SetValue(_audioMixerProvider.GetSliderVolume(volume));
    }
}

void MenuOptionsSoundPresenter::CashedVolume(AudioGroupType group, float value) {
    // Overwrites the earlier value, so a drag through 0.2 and 0.5 leaves only the level for 0.5.
    _volumeSoundCache[group] = _audioMixerProvider.GetDbVolume(value);
}

void MenuOptionsSoundPresenter::SaveCashed() {
    // With nothing cached there is nothing to store, and the save is skipped.
    if (_volumeSoundCache.empty()) return;
    for (const auto& [group, volume] : _volumeSoundCache)
        _audioMixerProvider.GetAudioMixerGroup(AudioMixerType::Game, group).SetVolume(volume);
    _audioMixerProvider.SaveVolume();
    // Without this, the next hide would write the same levels again, over any set elsewhere since.
    _volumeSoundCache.clear();
}

}
