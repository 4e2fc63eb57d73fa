// The sounds of the interface. It loads them all soon after start; where a cue has variants, one is picked at random.
#pragma once

#include "game/presentation/audio/audio_providers.h"
#include "platform/di/life_cycle.h"

namespace GameLayer::AudioSystem {

// Cues that take a mixer can also be heard on the sound options screen, by passing SoundCheck; the
// others always go to the game's mixer. Initialize has to run for the clips to be loaded ahead of
// use.
class UiAudioManager : public Engine::Tracked, public Di::IInitializable {
public:
    // The clips without variants. Each of these names is also in the preload list of the source
    // file, which a new one should join.
    static constexpr const char* MenuGameResultSound = "game_result_sound";
    static constexpr const char* GameResultWinSound = "game_over_win_sound";
    static constexpr const char* GameResultLoseSound = "game_over_lose_sound";
    static constexpr const char* GameResultSubSound = "game_over_sub_sound";
    static constexpr const char* SoundCheckBtnClick = "audio_sound_settings";
    static constexpr const char* OpenSound = "door_open_1";
    static constexpr const char* CloseSound = "door_close_1";
    static constexpr const char* RewardsSound = "rewards_sound";
    static constexpr float DoorSoundVol = 0.32f;
    // Shared by the rewards cue and the four game result cues, so a change here alters all five.
    static constexpr float LongSampleVol = 0.7f;

    UiAudioManager(IAudioMixerProvider& mixerProvider, IAudioPlayerProvider& playerProvider)
        : _mixerProvider(mixerProvider), _playerProvider(playerProvider) {}

    void Initialize() override;

    void SimpleClick(AudioMixerType mixer = AudioMixerType::Game);
    void ConfirmClick(AudioMixerType mixer = AudioMixerType::Game);
    void SelectClick(AudioMixerType mixer = AudioMixerType::Game);
    void UpSound(AudioMixerType mixer = AudioMixerType::Game);
    void Success(AudioMixerType mixer = AudioMixerType::Game);
    // These three have no mixer parameter and are silent while the sound options mixer is the one
    // heard.
    void WindowAction();
    void RespawnAction();
    void RoundAction();

    void Rewards(AudioMixerType mixer = AudioMixerType::Game) {
        // Goes to the background group, so the music's volume governs it and not that of the
        // interface.
        Cue(RewardsSound, mixer, LongSampleVol, AudioGroupType::Background);
    }
    // The caller gives the volume here, unlike in the other cues.
    void SoundCheckClick(AudioMixerType mixer, float volume) { Cue(SoundCheckBtnClick, mixer, volume); }
    void OpenDoor(AudioMixerType mixer = AudioMixerType::Game) { Cue(OpenSound, mixer, DoorSoundVol); }
    void CloseDoor(AudioMixerType mixer = AudioMixerType::Game) { Cue(CloseSound, mixer, DoorSoundVol); }
    void GameOverWin() { Cue(GameResultWinSound, AudioMixerType::Game, LongSampleVol); }
    void GameOverSub() { Cue(GameResultSubSound, AudioMixerType::Game, LongSampleVol); }
    void GameOverLose() { Cue(GameResultLoseSound, AudioMixerType::Game, LongSampleVol); }
    void GameResult() { Cue(MenuGameResultSound, AudioMixerType::Game, LongSampleVol); }

private:
    Engine::Routine Preload();
    // `clip` is a content key, and `volume` applies to this one-shot alone, on top of the group's
    // own volume.
    void Cue(const char* clip, AudioMixerType mixer, float volume, AudioGroupType group = AudioGroupType::Ui);

    IAudioMixerProvider& _mixerProvider;
    IAudioPlayerProvider& _playerProvider;
};

}
