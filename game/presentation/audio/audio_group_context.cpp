/*
 * Lends audio sources from a group's pool and takes them back once their time is over. For
 * one-shots, a container per clip and emitter has a fixed number of slots: TryRentControl fills an
 * empty one, and TryReuseControl offers a source already in use when none is empty. OnUpdate stops
 * and returns the sources whose time is up, and skips containers with nothing due. Sources lent
 * for the long term bypass the containers and come back through Return.
 */
#include "game/presentation/audio/audio_group_context.h"

#include "game/core/logging/debug_log.h"
#include "platform/base/clock.h"

namespace GameCore::AudioSystem::Mixer {

using Logging::DebugLog;
using Logging::LogCtg;

// A size of 0 is raised to 1, so each container can hold at least one source.
AudioSourceContainer::AudioSourceContainer(AudioClipHash hash, AudioSourcePool& pool, uint32_t maxBufferSize)
    : _hash(hash), _pool(pool), _controls(std::max(maxBufferSize, 1u)) {}

bool AudioSourceContainer::TryRent(IAudioSourceControl*& control) {
    const auto empty = std::ranges::find_if(_controls, [](const auto& slot) { return !slot; });
    control = empty == _controls.end() ? nullptr : (*empty = _pool.Rent()).Get();
    return control != nullptr;
}

bool AudioSourceContainer::TryToReuse(IAudioSourceControl*& control) const {
    control = nullptr;
    if (std::ranges::any_of(_controls, [](const auto& slot) { return !slot; })) return false;

    // Below any used time, so the first living copy is taken even if it has only just started.
    float longestUse = -Engine::Infinity;
    for (const Engine::Ref<AudioSourceControl>& slot : _controls) {
        // Copies past their time are left for OnUpdate to return to the pool.
        if (!slot->IsLiving()) continue;
        if (!slot->IsPlaying()) {
            control = slot.Get();
            break;
        }
        // Used times of 1.5, 3 and 2 pick the second copy; on a tie the later slot wins.
        if (slot->UsedTime() < longestUse) continue;
        longestUse = slot->UsedTime();
        control = slot.Get();
    }
    return control != nullptr;
}

// A copy that has had its time is stopped in each update until it has rested, which changes nothing after the first.
float AudioSourceContainer::OnUpdate() {
    float idleUntil = Engine::Infinity;
    for (Engine::Ref<AudioSourceControl>& slot : _controls) {
        // A source without a clip adds no time to wait for, so whoever rents it needs to set the
        // clip before the next update.
        if (!slot || !slot->HasClip()) continue;
        if (slot->IsLiving()) {
            idleUntil = std::min(idleUntil, slot->LivingUntil());
            continue;
        }
        slot->Stop();
        // A source goes back in two stages. If it lives until 12 and is activated until 14, an
        // update before 12 returns 12, the one that stops it returns 14, and a later one frees the
        // slot.
        if (slot->IsActivated()) {
            idleUntil = std::min(idleUntil, slot->ActivatedUntil());
            continue;
        }
        slot->StopFollowing();
        slot->RemoveClip();
        _pool.Return(std::exchange(slot, nullptr));
    }
    return idleUntil;
}

// The pool gets this object as its strategy for new instances while it is still being built.
// `_group` is declared ahead of `_pool`, so it is already set when PoolCreateInstance needs it.
AudioGroupContext::AudioGroupContext(const std::string& tag, Engine::AudioMixerGroup& group,
                                     AudioSourceControl& prototype, Engine::Transform& rentRoot, bool immutable)
    : _group(group), _name(group.Name()), _isImmutable(immutable), _pool(tag, prototype, *this, rentRoot) {
    _pool.SetAutoTrimOption(Utility::Pooling::AutoTrimming::AutoTrimOption::After(TrimDelay, MinSize));
}

AudioGroupContext::~AudioGroupContext() {
    // The root may already be gone, so it is checked first.
    if (_pool.PoolRoot()) Engine::Destroy(_pool.PoolRoot()->GetNode());
}

// The group's own name serves as the mixer's parameter name.
bool AudioGroupContext::SetVolume(float decibels) {
    if (!_isImmutable) return _group->Mixer().SetVolume(_name, decibels);
    DebugLog::WarningFormat(LogCtg::Content, "Audio Group {0} has immutable status,cannot be changed, dB value: {1}",
                            _name, ImmutableVolume);
    return false;
}

// An immutable group still succeeds and reports 0 dB.
bool AudioGroupContext::TryGetVolume(float& decibels) const {
    if (!_isImmutable) return _group->Mixer().TryGetVolume(_name, decibels);
    DebugLog::WarningFormat(LogCtg::Content, "Audio Group {0} has immutable status, dB value: {1}", _name,
                            ImmutableVolume);
    decibels = ImmutableVolume;
    return true;
}

float AudioGroupContext::OnUpdate() {
    const float now = Engine::Time::UnscaledNow();
    if (now < _groupIdleUntil) return _groupIdleUntil;
    _groupIdleUntil = Engine::Infinity;
    for (size_t i = 0; i < _containers.size(); ++i) {
        // At time 10 with containers due at 12, 9 and never, only the second is updated; if it
        // answers 15, the group is next due at 12.
        if (!(now < _idleUntil[i])) _idleUntil[i] = _containers[i]->OnUpdate();
        _groupIdleUntil = std::min(_groupIdleUntil, _idleUntil[i]);
    }
    return _groupIdleUntil;
}

bool AudioGroupContext::TryReuseControl(AudioClipHash hash, IAudioSourceControl*& control) {
    control = nullptr;
    const size_t* index = _oneShotBuffer.Find(hash.FullHash());
    // The due times stay as they are. A clip and emitter that never rented have no container, and
    // the result is false.
    return index && _containers[*index]->TryToReuse(control);
}

bool AudioGroupContext::TryRentControl(AudioClipHash hash, uint32_t maxBufferSize, IAudioSourceControl*& control) {
    const size_t* found = _oneShotBuffer.Find(hash.FullHash());
    // The next free index. The dictionary, the containers and the due times grow together, so one
    // index fits both lists.
    const size_t index = found ? *found : _containers.size();
    if (!found) {
        _oneShotBuffer.Add(hash.FullHash(), index);
        _containers.push_back(std::make_unique<AudioSourceContainer>(hash, _pool, maxBufferSize));
        _idleUntil.push_back(Engine::Infinity);
    }
    // A full buffer leaves the due times unchanged.
    if (!_containers[index]->TryRent(control)) return false;
    // Its next update has the new copy to look after.
    _idleUntil[index] = _groupIdleUntil = -Engine::Infinity;
    return true;
}

// Unlike the container's update, this calls neither Stop nor RemoveClip before handing the source
// back.
void AudioGroupContext::Return(const Engine::Ref<AudioSourceControl>& control) {
    control->StopFollowing();
    _pool.Return(control);
}

// Prepares a new source for this group: its output goes to the group's mixer, at volume 1 and
// pitch 1.
void AudioGroupContext::PoolCreateInstance(AudioSourceControl& instance) {
    instance.Init();
    instance.Source().SetOutput(_group);
    instance.Source().SetVolume(Volume);
    instance.Source().SetPitch(Pitch);
}

}
