/*
 * Turns each interface event into a one-shot of a named clip, with a volume chosen per cue. All of
 * them go through Cue, which fixes the emitter and the number of copies. Preload asks for the
 * clips beforehand, because a one-shot of a clip that is not loaded is silent.
 */
#include "game/presentation/audio/ui_audio_manager.h"

#include <array>

#include "game/collections/collection_utils.h"

namespace GameLayer::AudioSystem {
namespace {

using Utility::Collections::CollectionUtils::GetRandom;

// Counted per clip, so variants do not cut each other off: a third click_simple_1 ends the oldest
// one, while the three simple clicks together may overlap six times.
constexpr uint32_t CopiesOfOneCue = 2;

constexpr std::array _simple{"click_simple_1", "click_simple_2", "click_simple_3"};
constexpr std::array _confirm{"click_confirm_1", "click_confirm_2", "click_confirm_3"};
constexpr std::array _select{"click_select_1", "click_select_2", "click_select_3"};
constexpr std::array _respawnWindow{"respawn_impact_1", "respawn_impact_2", "respawn_impact_3"};
constexpr std::array _roundWindow{"round_impact_1", "round_impact_2", "round_impact_3"};
constexpr std::array _window{"open_window_1", "open_window_2", "open_window_3"};
constexpr std::array _lvlUp{"level_up_1", "level_up_2", "level_up_3"};
constexpr std::array _success{"click_success_1", "click_success_2", "click_success_3"};

// The lists must all have the same length, since an array holds elements of one type. A new cue
// belongs here or in SingleCues, or its first use will only start the load.
constexpr std::array VariedCues{_confirm, _select, _simple, _window, _lvlUp, _success, _respawnWindow, _roundWindow};
constexpr std::array SingleCues{UiAudioManager::SoundCheckBtnClick,  UiAudioManager::OpenSound,
                                UiAudioManager::CloseSound,          UiAudioManager::RewardsSound,
                                UiAudioManager::GameResultWinSound,  UiAudioManager::GameResultSubSound,
                                UiAudioManager::GameResultLoseSound, UiAudioManager::MenuGameResultSound};

}

void UiAudioManager::Initialize() { Engine::Start(this, Preload()); }

void UiAudioManager::SimpleClick(AudioMixerType mixer) { Cue(GetRandom(_simple), mixer, 1); }

void UiAudioManager::ConfirmClick(AudioMixerType mixer) { Cue(GetRandom(_confirm), mixer, 0.4f); }

void UiAudioManager::SelectClick(AudioMixerType mixer) { Cue(GetRandom(_select), mixer, 0.7f); }

void UiAudioManager::UpSound(AudioMixerType mixer) { Cue(GetRandom(_lvlUp), mixer, 0.8f); }

void UiAudioManager::Success(AudioMixerType mixer) { Cue(GetRandom(_success), mixer, 0.7f); }

void UiAudioManager::WindowAction() { Cue(GetRandom(_window), AudioMixerType::Game, 0.7f); }

void UiAudioManager::RespawnAction() { Cue(GetRandom(_respawnWindow), AudioMixerType::Game, 0.7f); }

void UiAudioManager::RoundAction() { Cue(GetRandom(_roundWindow), AudioMixerType::Game, 0.7f); }

Engine::Routine UiAudioManager::Preload() {
    while (!_mixerProvider.Initialized()) co_await Engine::NextFrame{};
    // The loads are requested together and not awaited, so a cue played very early may still be
    // silent.
    for (const auto& variants : VariedCues) {
        for (const char* clip : variants) _playerProvider.PreloadClip(clip);
    }
    for (const char* clip : SingleCues) _playerProvider.PreloadClip(clip);
}

void UiAudioManager::Cue(const char* clip, AudioMixerType mixer, float volume, AudioGroupType group) {
    // The emitter is 0 for every cue, so the limit on copies holds across the whole interface and
    // not per button or window.
    _playerProvider.OneShot(clip, mixer, group, volume, 0, CopiesOfOneCue);
}

}
