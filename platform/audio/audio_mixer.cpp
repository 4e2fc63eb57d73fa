/*
 * Computes the loudness of mixer groups and checks the names that tie groups and snapshots
 * together. Group volumes stay in decibels until a gain is asked for, while snapshot levels become
 * factors when a transition begins. Gains are derived from the clock on request, so a running
 * transition needs no update per frame. OnLoaded has to come before any gain is read, because it
 * sets the mixer pointer that SnapshotGain follows.
 */
#include "platform/audio/audio_mixer.h"

#include "platform/assets/registry.h"
#include "platform/base/clock.h"

namespace Engine {
namespace {

// -20 decibels gives 0.1 and 20 gives 10. At -80 the formula would give 0.0001, so silence is made
// an exact 0.
float GainOf(float decibels) { return decibels <= AudioMixer::LeastVolume ? 0 : std::pow(10.0f, decibels / 20); }

}

REGISTER_TYPE(AudioMixer)

float AudioMixerGroup::Gain() const {
    return GainOf(_volume) * SnapshotGain() * (_parentGroup ? _parentGroup->Gain() : 1);
}

float AudioMixerGroup::SnapshotGain() const {
    // This also keeps a length of zero out of the division below.
    if (_mixer->_transitionLength <= 0) return _snapshotTo;
    return Lerp(_snapshotFrom, _snapshotTo,
                (Time::UnscaledNow() - _mixer->_transitionStart) / _mixer->_transitionLength);
}

void AudioMixer::Snapshots::Load(const Data& data) {
    // A list of pairs keeps the order of the data, which decides the snapshot that OnLoaded starts
    // with.
    Named.clear();
    for (const Data& member : data.Members())
        Named.emplace_back(member.Key(), Read<std::map<std::string, float>>(member));
}

void AudioMixer::OnLoaded() {
    for (AudioMixerGroup& group : _groups) {
        group._mixer = this;
        if (group._parent.empty()) continue;
        group._parentGroup = FindGroup(group._parent).Get();
        // Groups sit in one vector, so comparing addresses compares positions. Refusing a parent
        // at or after its child rules out cycles, and the recursion in Gain ends. These pointers
        // hold only while the vector is not resized.
        if (!group._parentGroup || group._parentGroup >= &group) {
            throw ContentError("The mixer group " + group._name + " must come after its parent " + group._parent);
        }
    }
    for (const auto& [snapshot, levels] : _snapshots.Named) {
        for (const auto& [group, level] : levels) {
            if (!FindGroup(group)) throw ContentError("The snapshot " + snapshot + " names the unknown group " + group);
        }
    }
    if (!_snapshots.Named.empty()) TransitionTo(_snapshots.Named.front().first, 0);
}

std::vector<Ref<AudioMixerGroup>> AudioMixer::Groups() { return {_groups.begin(), _groups.end()}; }

Ref<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) {
    const auto found = std::ranges::find(_groups, name, &AudioMixerGroup::_name);
    return found == _groups.end() ? nullptr : &*found;
}

bool AudioMixer::SetVolume(std::string_view group, float decibels) {
    const Ref<AudioMixerGroup> found = FindGroup(group);
    if (!found || !found->_exposed || std::isnan(decibels)) return false;
    found->_volume = Clamp(decibels, LeastVolume, MostVolume);
    return true;
}

bool AudioMixer::TryGetVolume(std::string_view group, float& decibels) {
    const Ref<AudioMixerGroup> found = FindGroup(group);
    const bool exposed = found && found->_exposed;
    decibels = exposed ? found->_volume : 0;
    return exposed;
}

void AudioMixer::TransitionTo(std::string_view snapshot, float seconds) {
    const auto found =
        std::ranges::find_if(_snapshots.Named, [&](const auto& named) { return named.first == snapshot; });
    if (found == _snapshots.Named.end()) {
        throw ArgumentError("The mixer " + Name() + " has no snapshot " + std::string(snapshot), "snapshot");
    }
    for (AudioMixerGroup& group : _groups) {
        const auto level = found->second.find(group._name);
        // Read before the target, start and length change, since SnapshotGain uses all three.
        // Interrupting a fade from 1 to 0 halfway starts the next at 0.5, without a jump. Groups
        // the snapshot leaves out go to 1.
        group._snapshotFrom = group.SnapshotGain();
        group._snapshotTo = level == found->second.end() ? 1 : GainOf(level->second);
    }
    _transitionStart = Time::UnscaledNow();
    _transitionLength = seconds;
}

}
