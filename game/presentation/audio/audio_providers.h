// What the rest of the game sees of the audio service: clips by key, one-shots, long-lived players, and volumes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/presentation/audio/audio_config.h"
#include "platform/base/event.h"

namespace GameCore::AudioSystem {

// A clip's hash is the hash key of its name, so letter case does not count.
class IAudioClipsProvider {
public:
    virtual ~IAudioClipsProvider() = default;

    // One of the callbacks gets the clip's hash: at once when the key is unknown or the clip is loaded already.
    virtual void PreloadClip(const std::string& clipKey, Engine::Callback<uint32_t> onComplete = {},
                             Engine::Callback<uint32_t> onFailed = {}) = 0;
    virtual bool AudioClipIsLoaded(const std::string& clipKey) const = 0;
    virtual bool AudioClipIsLoaded(uint32_t clipHash) const = 0;
    virtual bool TryGetLoadedClip(const std::string& clipKey, Engine::Ref<Engine::AudioClip>& clip) const = 0;
    virtual bool TryGetLoadedClip(uint32_t clipHash, Engine::Ref<Engine::AudioClip>& clip) const = 0;
    virtual void UnloadClip(const std::string& clipKey) = 0;
    virtual void UnloadClip(uint32_t clipHash) = 0;
};

// Plays one clip, on request. `force` first stops what is playing; without it, a second start is refused.
class IAudioSourcePlayer {
public:
    virtual ~IAudioSourcePlayer() = default;

    virtual bool IsReady() const = 0;
    // From an accepted start until a stop has finished, even past the end of a clip that does not loop.
    virtual bool IsPlaying() const = 0;
    virtual void Play(bool isLoop, bool force = false, float startDelay = 0) = 0;
    virtual void Play(bool isLoop, Engine::Vector3 position, Engine::Quaternion rotation, bool force = false,
                      float startDelay = 0) = 0;
    virtual void Play(bool isLoop, const Engine::Ref<Engine::Transform>& parent, bool force = false,
                      float startDelay = 0) = 0;
    virtual void Pause() = 0;
    // Fades out, unless forced.
    virtual void Stop(bool force = false) = 0;
};

namespace Mixer {

// One group of a mixer. Volumes are in decibels.
class IAudioGroupContext {
public:
    virtual ~IAudioGroupContext() = default;

    virtual const std::string& Name() const = 0;
    virtual Engine::AudioMixerGroup& Group() const = 0;
    virtual bool IsImmutable() const = 0;
    virtual bool SetVolume(float decibels) = 0;
    virtual bool TryGetVolume(float& decibels) const = 0;
    // Returns the unscaled time before which another update would do nothing, unless a one-shot copy is rented from
    // the group meanwhile.
    virtual float OnUpdate() = 0;
};

// By group index; a slot may be empty.
using AudioGroups = std::vector<std::shared_ptr<IAudioGroupContext>>;

}
}

namespace GameLayer::AudioSystem {

// The sound options screen has a mixer of its own, so that its samples are heard while the game's is silent.
enum class AudioMixerType : uint32_t { Game, SoundCheck };
ENUM_NAMES(AudioMixerType, Game, SoundCheck)

enum class AudioGroupType : uint32_t { Master, GameMaster, Sfx, Ui, Environment, Background, Character, SoundCheck };
ENUM_NAMES(AudioGroupType, Master, GameMaster, Sfx, Ui, Environment, Background, Character, SoundCheck)

class IAudioMixerProvider {
public:
    virtual ~IAudioMixerProvider() = default;

    virtual AudioMixerType CurrentMixerType() const = 0;
    virtual bool Initialized() const = 0;
    virtual void TransitTo(AudioMixerType mixer) = 0;
    virtual GameCore::AudioSystem::Mixer::IAudioGroupContext& GetAudioMixerGroup(AudioMixerType mixer,
                                                                                 AudioGroupType groupType) const = 0;
    virtual const GameCore::AudioSystem::Mixer::AudioGroups& GetAudioMixerGroups(AudioMixerType mixer) const = 0;

    // A slider's 1 is 0 dB.
    virtual float GetDbVolume(float sliderValue) const = 0;
    virtual float GetSliderVolume(float dbVolume) const = 0;

    // Only the game mixer's volumes are stored.
    virtual void SaveVolume() = 0;
    virtual void LoadVolume() = 0;
    virtual void SaveVolume(AudioGroupType groupType) = 0;
    virtual void LoadVolume(AudioGroupType groupType) = 0;
};

// At most `maxBufferSize` copies of one clip from one emitter (`hashFrom`) sound at once; a further one cuts off the
// oldest. A one-shot of a clip that is not loaded plays nothing, and starts the load.
class IAudioPlayerProvider : public virtual GameCore::AudioSystem::IAudioClipsProvider {
public:
    using AudioConfig3D = GameCore::AudioSystem::Mixer::AudioConfig3D;

    virtual std::shared_ptr<GameCore::AudioSystem::IAudioSourcePlayer> GetAudioPlayer(const std::string& clipName,
                                                                                      AudioMixerType mixer,
                                                                                      AudioGroupType groupType,
                                                                                      const AudioConfig3D& config) = 0;
    virtual void OneShot(const std::string& clipName, AudioMixerType mixer, AudioGroupType groupType, float volume,
                         uint32_t hashFrom, uint32_t maxBufferSize) = 0;
    virtual void OneShotFrom(const std::string& clipName, AudioMixerType mixer, AudioGroupType groupType,
                             Engine::Vector3 position, Engine::Quaternion rotation, const AudioConfig3D& config,
                             uint32_t hashFrom, uint32_t maxBufferSize) = 0;
    virtual void OneShotFrom(const std::string& clipName, AudioMixerType mixer, AudioGroupType groupType,
                             const Engine::Ref<Engine::Transform>& parent, const AudioConfig3D& config,
                             uint32_t hashFrom, uint32_t maxBufferSize) = 0;
};

}
