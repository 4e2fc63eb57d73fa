// The game's one audio service: two mixers of named groups, of which one is heard at a time.
#pragma once

#include "game/core/config/config.h"
#include "game/presentation/audio/audio_manager_base.h"

namespace GameCore::AudioSystem::Mixer {
// A declaration is enough, since AddGroups takes the prototype by reference.
class AudioSourceControl;
}

namespace GameLayer::AudioSystem {

// Callers use the enum overloads; the base's overloads with plain indices are protected, and those
// declared here hide them, so the calls to them are qualified with AudioManagerBase.
class AudioManager final : public GameCore::AudioSystem::Mixer::AudioManagerBase,
                           public IAudioMixerProvider,
                           public IAudioPlayerProvider {
public:
    static constexpr const char* GameMixerTag = "Game|";
    static constexpr const char* SoundCheckMixerTag = "SoundCheck|";
    // Used for both halves of a switch, which start in the same call, so one mixer goes out while
    // the other comes in.
    static constexpr float TransitDuration = 0.1f;

    AudioManager(GameCore::Configuration::Config<GameCore::AudioSystem::Mixer::AudioMixerConfiguration> configuration,
                 GameCore::DataContexts::ResourceManagement::IResourcesDataContext& resourceCtx);
    ~AudioManager() override;

    // Holds the type last passed to TransitTo, even when that call left the snapshots alone.
    AudioMixerType CurrentMixerType() const override { return _currentMixerType; }
    // The base sets its flag at the very end of Initialize, so this is false while the groups are
    // being registered.
    bool Initialized() const override { return AudioManagerBase::Initialized(); }
    void TransitTo(AudioMixerType mixer) override;
    // Throws IndexOutOfRangeError for a group that the mixer asset did not contain.
    GameCore::AudioSystem::Mixer::IAudioGroupContext& GetAudioMixerGroup(AudioMixerType mixer,
                                                                         AudioGroupType groupType) const override;
    const GameCore::AudioSystem::Mixer::AudioGroups& GetAudioMixerGroups(AudioMixerType mixer) const override;
    // Sliders are linear gain, with 1 as 0 dB; values outside 0.0001 to 10 are clamped.
    float GetDbVolume(float sliderValue) const override;
    float GetSliderVolume(float dbVolume) const override;
    void SaveVolume() override;
    void LoadVolume() override;
    void SaveVolume(AudioGroupType groupType) override;
    void LoadVolume(AudioGroupType groupType) override;

    std::shared_ptr<GameCore::AudioSystem::IAudioSourcePlayer> GetAudioPlayer(const std::string& clipName,
                                                                              AudioMixerType mixer,
                                                                              AudioGroupType groupType,
                                                                              const AudioConfig3D& config) override;
    void OneShot(const std::string& clipName, AudioMixerType mixer, AudioGroupType groupType, float volume,
                 uint32_t hashFrom, uint32_t maxBufferSize) override;
    void OneShotFrom(const std::string& clipName, AudioMixerType mixer, AudioGroupType groupType,
                     Engine::Vector3 position, Engine::Quaternion rotation, const AudioConfig3D& config,
                     uint32_t hashFrom, uint32_t maxBufferSize) override;
    void OneShotFrom(const std::string& clipName, AudioMixerType mixer, AudioGroupType groupType,
                     const Engine::Ref<Engine::Transform>& parent, const AudioConfig3D& config, uint32_t hashFrom,
                     uint32_t maxBufferSize) override;

private:
    // Private here, yet reached through the base's virtual call in Initialize.
    void InitializeAudioMixer() override;
    void AddGroups(AudioMixerType type, Engine::AudioMixer& mixer, const std::string& tag,
                   GameCore::AudioSystem::Mixer::AudioSourceControl& prototype);

    // May be the same mixer as _soundCheckMixer; TransitTo compares the two.
    Engine::Ref<Engine::AudioMixer> _gameMixer;
    Engine::Ref<Engine::AudioMixer> _soundCheckMixer;
    std::string _stopSnapshotTag;
    std::string _playSnapshotTag;
    // Parent of the prototype's node; its transform is also handed to each group context.
    // Destroyed with the manager.
    Engine::Ref<Engine::Node> _root;
    AudioMixerType _currentMixerType = AudioMixerType::Game;
};

}
