/*
 * Connects clips, listeners and sources to the shared Playback. Play marks a source as playing and
 * adds it there, and Pause undoes both. Stopping, changing the clip and disabling all go through
 * Pause.
 */
#include "platform/audio/audio_source.h"

#include "platform/assets/registry.h"
#include "platform/audio/playback.h"
#include "platform/base/loop.h"

namespace Engine {

REGISTER_TYPE(AudioClip)
REGISTER_TYPE(AudioListener)
REGISTER_TYPE(AudioSource)
REGISTER_ACTION(AudioSource, Play)
REGISTER_ACTION(AudioSource, Stop)

void AudioClip::OnLoaded() {
    Synthesis::Check(_recipe);
    Playback::Instance().Prepare(*this);
}

void AudioListener::OnEnable() { Playback::Instance().Add(*this); }

void AudioListener::OnDisable() { Playback::Instance().Remove(*this); }

void AudioSource::SetClip(Ref<AudioClip> clip) {
    if (clip != _clip) Stop();
    _clip = std::move(clip);
}

// Looked up by name on each call; AudibleGain counts a missing group as a factor of 1.
Ref<AudioMixerGroup> AudioSource::Output() const { return _mixer ? _mixer->FindGroup(_group) : nullptr; }

void AudioSource::SetOutput(const Ref<AudioMixerGroup>& group) {
    _mixer = group ? &group->Mixer() : nullptr;
    _group = group ? group->Name() : "";
}

void AudioSource::SetPitch(float pitch) {
    _pitch = pitch;
    if (_playing) Playback::Instance().Restyle(*this);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_playing) Playback::Instance().Restyle(*this);
}

void AudioSource::Play() {
    // Comes before the guard, so a playing source is restarted, and one that cannot play is still
    // rewound.
    Stop();
    if (!_clip || !IsActiveAndEnabled()) return;
    _playing = true;
    Playback::Instance().Add(*this);
}

void AudioSource::Pause() {
    // The exchange makes a repeated Pause harmless: Remove is called only if the source was
    // playing.
    if (std::exchange(_playing, false)) Playback::Instance().Remove(*this);
}

void AudioSource::Stop() {
    Pause();
    _playedTime = 0;
}

float AudioSource::AudibleGain() const {
    const Ref<AudioMixerGroup> output = Output();
    // With volume 0.5, no output group, a rolloff of 0.5 and a blend of 0.5, the result is 0.5 *
    // 0.75 = 0.375.
    const float distance = Length(Playback::Instance().AsHeard(GetTransform().Position()));
    return _volume * (output ? output->Gain() : 1) *
           (_spatialBlend > 0 ? Lerp(1.0f, Rolloff(distance), _spatialBlend) : 1);
}

void AudioSource::OnEnable() {
    if (_playOnEnable) Play();
}

float AudioSource::Rolloff(float distance) const {
    if (distance <= _minDistance) return 1;
    // The distance is held between the two limits. With limits 1 and 500, distance 2 gives 0.5,
    // and everything past 500 stays at 0.002.
    const float logarithmic = _minDistance / std::max(std::min(distance, _maxDistance), _minDistance);
    const float linear = InverseLerp(_maxDistance, _minDistance, distance);
    switch (_rolloffMode) {
        case AudioRolloffMode::Logarithmic: return logarithmic;
        case AudioRolloffMode::Linear: return linear;
        default: return logarithmic * linear;
    }
}

bool Audio::OpenDevice() { return Playback::Instance().OpenDevice(); }

}
