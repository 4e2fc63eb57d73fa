#include "game/presentation/audio/audio_group_context.h"

#include "game/core/logging/debug_log.h"

namespace GameCore::AudioSystem::Mixer {

using Logging::DebugLog;
using Logging::LogCtg;

AudioSourceContainer::AudioSourceContainer(AudioClipHash hash, AudioSourcePool& pool, uint32_t maxBufferSize)
    : _hash(hash), _pool(pool), _controls(std::max(maxBufferSize, 1u)) {}

bool AudioSourceContainer::TryRent(IAudioSourceControl*& control) {
    const auto empty = std::ranges::find_if(_controls, [](const auto& slot) { return !slot; });
    control = empty == _controls.end() ? nullptr : (*empty = _pool.Rent()).Get();
    _holdsSources |= control != nullptr;
    return control != nullptr;
}

bool AudioSourceContainer::TryToReuse(IAudioSourceControl*& control) const {
    control = nullptr;
    if (std::ranges::any_of(_controls, [](const auto& slot) { return !slot; })) return false;

    float longestUse = -Engine::Infinity;
    for (const Engine::Ref<AudioSourceControl>& slot : _controls) {
        if (!slot->IsLiving()) continue;
        if (!slot->IsPlaying()) {
            control = slot.Get();
            break;
        }
        if (slot->UsedTime() < longestUse) continue;
        longestUse = slot->UsedTime();
        control = slot.Get();
    }
    return control != nullptr;
}

// Most clips sound now and then, so most containers hold nothing on most frames, and are passed over.
void AudioSourceContainer::OnUpdate() {
    if (!_holdsSources) return;
    bool holds = false;
    for (Engine::Ref<AudioSourceControl>& slot : _controls) {
        if (!slot) continue;
        holds = true;
        if (!slot->HasClip() || slot->IsLiving()) continue;
        slot->Stop();
        if (slot->IsActivated()) continue;
        slot->StopFollowing();
        slot->RemoveClip();
        _pool.Return(std::exchange(slot, nullptr));
    }
    _holdsSources = holds;
}

AudioGroupContext::AudioGroupContext(const std::string& tag, Engine::AudioMixerGroup& group,
                                     AudioSourceControl& prototype, Engine::Transform& rentRoot, bool immutable)
    : _group(group), _name(group.Name()), _isImmutable(immutable), _pool(tag, prototype, *this, rentRoot) {
    _pool.SetAutoTrimOption(Utility::Pooling::AutoTrimming::AutoTrimOption::After(TrimDelay, MinSize));
}

AudioGroupContext::~AudioGroupContext() {
    if (_pool.PoolRoot()) Engine::Destroy(_pool.PoolRoot()->GetNode());
}

bool AudioGroupContext::SetVolume(float decibels) {
    if (!_isImmutable) return _group->Mixer().SetVolume(_name, decibels);
    DebugLog::WarningFormat(LogCtg::Content, "Audio Group {0} has immutable status,cannot be changed, dB value: {1}",
                            _name, ImmutableVolume);
    return false;
}

bool AudioGroupContext::TryGetVolume(float& decibels) const {
    if (!_isImmutable) return _group->Mixer().TryGetVolume(_name, decibels);
    DebugLog::WarningFormat(LogCtg::Content, "Audio Group {0} has immutable status, dB value: {1}", _name,
                            ImmutableVolume);
    decibels = ImmutableVolume;
    return true;
}

void AudioGroupContext::OnUpdate() {
    for (const auto& buffer : _oneShotBuffer.Values()) buffer->OnUpdate();
}

bool AudioGroupContext::TryReuseControl(AudioClipHash hash, IAudioSourceControl*& control) {
    control = nullptr;
    const auto* buffer = _oneShotBuffer.Find(hash.FullHash());
    return buffer && (*buffer)->TryToReuse(control);
}

bool AudioGroupContext::TryRentControl(AudioClipHash hash, uint32_t maxBufferSize, IAudioSourceControl*& control) {
    if (!_oneShotBuffer.ContainsKey(hash.FullHash())) {
        _oneShotBuffer.Add(hash.FullHash(), std::make_unique<AudioSourceContainer>(hash, _pool, maxBufferSize));
    }
    return _oneShotBuffer[hash.FullHash()]->TryRent(control);
}

void AudioGroupContext::Return(const Engine::Ref<AudioSourceControl>& control) {
    control->StopFollowing();
    _pool.Return(control);
}

void AudioGroupContext::PoolCreateInstance(AudioSourceControl& instance) {
    instance.Init();
    instance.Source().SetOutput(_group);
    instance.Source().SetVolume(Volume);
    instance.Source().SetPitch(Pitch);
}

}
