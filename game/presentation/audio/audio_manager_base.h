// The core of the audio service: mixer groups by index, clips by key, the volumes that the user has chosen, and
// one-shots. A subclass supplies the mixers.
#pragma once

#include <map>

#include "game/presentation/audio/audio_providers.h"
#include "game/presentation/audio/audio_resources.h"
#include "platform/base/json/value.h"
#include "platform/di/life_cycle.h"

namespace GameCore::DataContexts::ResourceManagement {
// Held by reference here and used by Initialize in the .cpp, so the header needs no full type.
class IResourcesDataContext;
}

namespace GameCore::AudioSystem {
class AudioSourcePlayer;
}

namespace GameCore::AudioSystem::Mixer {

class IAudioSourceControl;

// Initialize must run before clips are preloaded, since it fetches the table that PreloadClip
// searches, and before groups are used. Clips are known by the hash of their key; the string
// overloads compute it and call the uint32_t ones.
class AudioManagerBase : public Engine::Tracked,
                         public virtual IAudioClipsProvider,
                         public Di::IInitializable,
                         public Di::ITickable {
public:
    static constexpr const char* SettingsPrefsKey = "SoundSettings";

    bool Initialized() const { return _initialized; }
    void Initialize() override;
    void Tick() override;

    void PreloadClip(const std::string& clipKey, Engine::Callback<uint32_t> onComplete = {},
                     Engine::Callback<uint32_t> onFailed = {}) override;
    bool AudioClipIsLoaded(const std::string& clipKey) const override;
    // True only after the load has finished and the asset proved to be an AudioClip; a clip still
    // loading counts as not loaded.
    bool AudioClipIsLoaded(uint32_t clipHash) const override { return _hashToRefs.contains(clipHash); }
    bool TryGetLoadedClip(const std::string& clipKey, Engine::Ref<Engine::AudioClip>& clip) const override;
    bool TryGetLoadedClip(uint32_t clipHash, Engine::Ref<Engine::AudioClip>& clip) const override;
    void UnloadClip(const std::string& clipKey) override;
    void UnloadClip(uint32_t clipHash) override;

protected:
    // The context is not read until Initialize, so it must still exist then.
    explicit AudioManagerBase(DataContexts::ResourceManagement::IResourcesDataContext& resourceCtx)
        : _resourceCtx(resourceCtx) {}

    // Registers the groups.
    virtual void InitializeAudioMixer() = 0;

    // To be called from InitializeAudioMixer. Mixer 0 needs at least one group, because Initialize
    // loads and saves its volumes.
    void AddAudioMixerGroup(uint32_t mixerIdx, uint32_t groupIdx, std::shared_ptr<IAudioGroupContext> context);
    // The result may hold null entries for indices that were never registered.
    const AudioGroups& GetAudioMixerGroups(uint32_t mixerIdx) const;
    IAudioGroupContext& GetAudioMixerGroup(uint32_t mixerIdx, uint32_t groupIdx) const;

    void SaveVolume(uint32_t mixerIdx);
    void SaveVolume(uint32_t mixerIdx, uint32_t groupIdx);
    void LoadVolume(uint32_t mixerIdx);
    void LoadVolume(uint32_t mixerIdx, uint32_t groupIdx);

    // The group must implement IAudioLongTermRentContract, while the one-shots below need
    // IAudioTemporaryRentContract.
    std::shared_ptr<AudioSourcePlayer> GetAudioPlayer(const std::string& clipName, uint32_t mixerIdx,
                                                      uint32_t audioGroupIdx, const AudioConfig3D& config);
    void OneShot(const std::string& clipName, uint32_t hashFrom, uint32_t mixerIdx, uint32_t audioGroupIdx,
                 float volume, uint32_t maxBufferSize);
    void OneShotFrom(const std::string& clipName, uint32_t hashFrom, uint32_t mixerIdx, uint32_t audioGroupIdx,
                     Engine::Vector3 position, Engine::Quaternion rotation, const AudioConfig3D& audio3dInfo,
                     uint32_t maxBufferSize);
    void OneShotFrom(const std::string& clipName, uint32_t hashFrom, uint32_t mixerIdx, uint32_t audioGroupIdx,
                     const Engine::Ref<Engine::Transform>& parent, const AudioConfig3D& audio3dInfo,
                     uint32_t maxBufferSize);

private:
    // Those who wait for a running load, latest first.
    struct Waiting {
        std::vector<Engine::Callback<uint32_t>> SuccessesCallbacks;
        std::vector<Engine::Callback<uint32_t>> FailedCallbacks;
    };

    // Ends a load and empties its Waiting entry, calling either the success or the failure
    // callbacks, never both.
    void FinishLoad(uint32_t clipHash, const ResourcesBase::AudioAssetContainer& clip);
    bool TryCollect(uint32_t clipHash, const ResourcesBase::AudioAssetContainer& clip);

    // Null when nothing is to be played, as while nothing can be heard.
    IAudioSourceControl* PrepareOneShot(const std::string& clipName, uint32_t hashFrom, uint32_t mixerIdx,
                                        uint32_t groupIdx, const AudioConfig3D& config, bool is3d,
                                        uint32_t maxBufferSize);

    void LoadPrefs();
    void SavePrefs() const;
    // False when the group is immutable or gives no volume; its entry is then left unchanged.
    bool StoreVolume(const IAudioGroupContext& group);
    // Does nothing for a group that is immutable or has no stored entry.
    void ApplyVolume(IAudioGroupContext& group) const;

    DataContexts::ResourceManagement::IResourcesDataContext& _resourceCtx;
    Engine::Ref<ResourcesBase::AudioClipResourcesData> _resourceData;
    // By mixer index, then group index; _groupIdleUntil follows the same indices.
    std::vector<AudioGroups> _mixerToGroups;
    // Holding the container here is what marks a clip as loaded; UnloadClip erases it.
    std::map<uint32_t, ResourcesBase::AudioAssetContainer> _hashToRefs;
    // An entry lasts from the first request until FinishLoad. A hash is never here and in
    // _hashToRefs at once.
    std::map<uint32_t, Waiting> _inLoading;
    Json::Value _groupToVolume = Json::Value::Object();  // decibels by group name
    // What each group's update returned last, beside the groups, and the least of them. The one-shots are rented
    // here, which makes their group due at once.
    std::vector<std::vector<float>> _groupIdleUntil;
    // Negative infinity means due on the next Tick, and positive infinity that no group has
    // anything to wait for.
    float _idleUntil = -Engine::Infinity;
    // Set last in Initialize, so code called from there can tell the first setup from later calls.
    bool _initialized = false;
};

}
