// What makes sound in a scene, and what hears it. Playing follows the unscaled game clock, so a source starts and ends
// at the same frames with or without a sound device.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/node.h"

namespace Engine {

// How a placed sound fades from full volume at its least distance.
enum class AudioRolloffMode {
    Logarithmic,  // halves each time the distance doubles, up to the greatest distance
    Linear,       // evenly, to silence at the greatest distance
    Custom,       // the two multiplied: quickly at first, and silent at the greatest distance
};
ENUM_NAMES(AudioRolloffMode, Logarithmic, Linear, Custom)

// Placed sounds are heard from the listener that was enabled last.
class AudioListener : public Component {
    void OnEnable() override;
    void OnDisable() override;
};

class AudioSource : public Component {
public:
    const Ref<AudioClip>& Clip() const { return _clip; }
    // Another clip stops the source.
    void SetClip(Ref<AudioClip> clip);
    Ref<AudioMixerGroup> Output() const;
    void SetOutput(const Ref<AudioMixerGroup>& group);

    float Volume() const { return _volume; }
    void SetVolume(float volume) { _volume = Clamp01(volume); }
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    void SetPlayOnEnable(bool play) { _playOnEnable = play; }
    // 0 is the most important. When the device runs out of channels, the least important sounds go unheard.
    int Priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }

    // 0 flat, 1 fully placed.
    float SpatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float blend) { _spatialBlend = Clamp01(blend); }
    float MinDistance() const { return _minDistance; }
    void SetMinDistance(float distance) { _minDistance = distance; }
    float MaxDistance() const { return _maxDistance; }
    void SetMaxDistance(float distance) { _maxDistance = distance; }
    AudioRolloffMode RolloffMode() const { return _rolloffMode; }
    void SetRolloffMode(AudioRolloffMode mode) { _rolloffMode = mode; }

    // From the start. Does nothing without a clip, or while the source is not active and enabled.
    void Play();
    // Falls silent and keeps its place; a paused source is not playing.
    void Pause();
    void Stop();
    bool IsPlaying() const { return _playing; }
    // Seconds into the clip.
    // How loud it reaches the listener, as a factor: volume, mixer and distance together.
    float AudibleGain() const;

    STORED_FIELDS(_clip, _mixer, _group, _volume, _pitch, _loop, _playOnEnable, _priority, _spatialBlend, _minDistance,
                  _maxDistance, _rolloffMode)

private:
    friend class Playback;

    void OnEnable() override;
    void OnDisable() override { Stop(); }
    float Rolloff(float distance) const;

    Ref<AudioClip> _clip;
    Ref<AudioMixer> _mixer;
    std::string _group;
    float _volume = 1;
    float _pitch = 1;
    bool _loop = false;
    bool _playOnEnable = false;
    int _priority = 128;
    float _spatialBlend = 0;
    float _minDistance = 1;
    float _maxDistance = 500;
    AudioRolloffMode _rolloffMode = AudioRolloffMode::Logarithmic;

    bool _playing = false;
    float _playedTime = 0;  // while it plays, kept by the playback
    int _channel = -1;
};

namespace Audio {

// Makes sounds heard (`Audience::Heard`), until the engine is reset; call it before any clip is loaded. False when the
// machine has no sound output, which is no error: everything else works without one.
bool OpenDevice();

}
}
