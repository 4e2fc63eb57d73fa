// One mixer group with its pool of sources. One-shots rent a source for a moment, through a buffer that bounds how many
// copies of one clip from one emitter sound at once; players rent one for as long as they live.
#pragma once

#include <vector>

#include "game/collections/custom_dictionary.h"
#include "game/core/pooling/distributor_pool.h"
#include "game/presentation/audio/audio_providers.h"
#include "game/presentation/audio/audio_source_control.h"

namespace GameCore::AudioSystem::Mixer {

// A clip and an emitter.
class AudioClipHash {
public:
    constexpr AudioClipHash(uint32_t mainHash, uint32_t secondHash) : _mainHash(mainHash), _secondHash(secondHash) {}

    static constexpr uint32_t CombineHashCode(uint32_t a, uint32_t b) { return b + a * 31 + 16337; }
    constexpr uint32_t FullHash() const { return CombineHashCode(_mainHash, _secondHash); }
    constexpr bool operator==(const AudioClipHash&) const = default;

private:
    uint32_t _mainHash;
    uint32_t _secondHash;
};

class IAudioLongTermRentContract {
public:
    virtual ~IAudioLongTermRentContract() = default;

    virtual Engine::Ref<AudioSourceControl> LongTermRent() = 0;
    virtual void Return(const Engine::Ref<AudioSourceControl>& control) = 0;
};

class IAudioTemporaryRentContract {
public:
    virtual ~IAudioTemporaryRentContract() = default;

    virtual bool TryReuseControl(AudioClipHash hash, IAudioSourceControl*& control) = 0;
    // The first call for a clip and emitter fixes the size of their buffer. Whoever rents updates the group again in
    // its next frame, whatever its last update returned.
    virtual bool TryRentControl(AudioClipHash hash, uint32_t maxBufferSize, IAudioSourceControl*& control) = 0;
};

using AudioSourcePool = Utility::Pooling::Distribution::VessinComponentDPool<AudioSourceControl>;

// The sources of one clip and emitter. A copy keeps its slot for three times the clip's length.
class AudioSourceContainer {
public:
    AudioSourceContainer(AudioClipHash hash, AudioSourcePool& pool, uint32_t maxBufferSize);

    bool IsValid(AudioClipHash hash) const { return hash == _hash; }
    bool TryRent(IAudioSourceControl*& control);
    // Only when every slot is taken: a copy that has fallen silent early, or else the oldest that still sounds.
    bool TryToReuse(IAudioSourceControl*& control) const;
    // Stops the copies that have had their time and frees the slots of those that have rested. Returns the unscaled
    // time before which an update would do nothing, as long as no source is rented meanwhile: a reused copy only
    // starts again, which puts its time off. Infinity once every slot is empty.
    float OnUpdate();

private:
    AudioClipHash _hash;
    AudioSourcePool& _pool;
    // A source that was destroyed with the object it was attached to leaves its slot empty.
    std::vector<Engine::Ref<AudioSourceControl>> _controls;
};

class AudioGroupContext final : public Engine::Tracked,
                                public IAudioGroupContext,
                                public IAudioLongTermRentContract,
                                public IAudioTemporaryRentContract,
                                public Utility::Pooling::Distribution::IPoolCreateInstanceStrategy<AudioSourceControl> {
public:
    static constexpr float TrimDelay = 10;
    static constexpr int MinSize = 5;
    static constexpr float Volume = 1;
    static constexpr float Pitch = 1;
    static constexpr float ImmutableVolume = 0;

    AudioGroupContext(const std::string& tag, Engine::AudioMixerGroup& group, AudioSourceControl& prototype,
                      Engine::Transform& rentRoot, bool immutable);
    ~AudioGroupContext() override;

    const std::string& Name() const override { return _name; }
    const std::string& ToString() const { return _name; }
    bool Equals(const IAudioGroupContext* other) const { return other && other->Name() == _name; }
    Engine::AudioMixerGroup& Group() const override { return *_group; }
    bool IsImmutable() const override { return _isImmutable; }
    bool SetVolume(float decibels) override;
    bool TryGetVolume(float& decibels) const override;
    float OnUpdate() override;

    bool TryReuseControl(AudioClipHash hash, IAudioSourceControl*& control) override;
    bool TryRentControl(AudioClipHash hash, uint32_t maxBufferSize, IAudioSourceControl*& control) override;
    Engine::Ref<AudioSourceControl> LongTermRent() override { return _pool.Rent(); }
    void Return(const Engine::Ref<AudioSourceControl>& control) override;

    void PoolCreateInstance(AudioSourceControl& instance) override;

private:
    Engine::Ref<Engine::AudioMixerGroup> _group;
    std::string _name;
    bool _isImmutable;
    AudioSourcePool _pool;
    // The containers in the order they were made, which is the order they are updated in, and each one's index.
    std::vector<std::unique_ptr<AudioSourceContainer>> _containers;
    Utility::Collections::CustomDictionary<uint32_t, size_t> _oneShotBuffer;
    // For each container, the time before which its update would do nothing, and the least of them. Most containers
    // hold nothing most of the time, and are not looked at.
    std::vector<float> _idleUntil;
    float _groupIdleUntil = Engine::Infinity;
};

}
