// The settings of one sound.
#pragma once

#include "platform/audio/audio_source.h"

namespace GameCore::AudioSystem::Mixer {

// A plain value without setters; a variant is made by building a new one, as AudioConfigExt does.
// The constructors check no ranges, and what they don't take keeps the initial value given at the
// field.
class AudioConfig3D {
public:
    // Only declared here, because the class is still incomplete at this point; the definition
    // follows it.
    static const AudioConfig3D Default;

    constexpr AudioConfig3D() = default;
    // Explicit, so a bare number does not turn into a config. AudioConfig3D(0.5f) has volume 0.5,
    // blend 1, priority 128 and distances 1 to 100.
    constexpr explicit AudioConfig3D(float volume, float spatialBlend = 1)
        : _volume(volume), _spatialBlend(spatialBlend) {}
    // All six arguments are floats, so swapped ones still compile. Distances and rolloff keep
    // their initial values.
    constexpr AudioConfig3D(float priority, float volume, float delay, float startSmooth, float endSmooth,
                            float spatialBlend)
        : _priority(priority),
          _volume(volume),
          _spatialBlend(spatialBlend),
          _delay(delay),
          _startSmooth(startSmooth),
          _endSmooth(endSmooth) {}
    // Sets all nine fields. It must not become explicit, since the AudioConfigExt functions return
    // braced lists that convert through it.
    constexpr AudioConfig3D(float priority, float minDistance, float maxDistance, Engine::AudioRolloffMode rolloffMode,
                            float volume, float delay, float startSmooth, float endSmooth, float spatialBlend)
        : _priority(priority),
          _minDistance(minDistance),
          _maxDistance(maxDistance),
          _rolloffMode(rolloffMode),
          _volume(volume),
          _spatialBlend(spatialBlend),
          _delay(delay),
          _startSmooth(startSmooth),
          _endSmooth(endSmooth) {}

    // 0 is the highest.
    float Priority() const { return _priority; }
    float MinDistance() const { return _minDistance; }
    float MaxDistance() const { return _maxDistance; }
    Engine::AudioRolloffMode RolloffMode() const { return _rolloffMode; }
    float Volume() const { return _volume; }
    // 0 flat, 1 fully positional.
    float SpatialBlend() const { return _spatialBlend; }
    float Delay() const { return _delay; }
    // Seconds over which a long-lived player fades in and out.
    float StartSmooth() const { return _startSmooth; }
    float EndSmooth() const { return _endSmooth; }

    // A new field has to be named here too if it is to be stored with the others.
    STORED_FIELDS(_priority, _minDistance, _maxDistance, _rolloffMode, _volume, _spatialBlend, _delay, _startSmooth,
                  _endSmooth)

private:
    float _priority = 128;
    float _minDistance = 1;
    float _maxDistance = 100;
    Engine::AudioRolloffMode _rolloffMode = Engine::AudioRolloffMode::Logarithmic;
    float _volume = 1;
    float _spatialBlend = 1;
    float _delay = 0;
    float _startSmooth = 0;
    float _endSmooth = 0;
};
inline constexpr AudioConfig3D AudioConfig3D::Default;

// Copies with one change. Each also drops the delay and the fades, and all but the last make the sound positional.
namespace AudioConfigExt {

// Distance(AudioConfig3D::Default, 5, 50) keeps priority 128, logarithmic rolloff and volume 1.
// The two distances are not checked against each other.
inline AudioConfig3D Distance(const AudioConfig3D& config, float min, float max) {
    return {config.Priority(), min, max, config.RolloffMode(), config.Volume(), 0, 0, 0, 1};
}
inline AudioConfig3D RolloffMode(const AudioConfig3D& config, Engine::AudioRolloffMode mode) {
    return {config.Priority(), config.MinDistance(), config.MaxDistance(), mode, config.Volume(), 0, 0, 0, 1};
}
inline AudioConfig3D Volume(const AudioConfig3D& config, float volume) {
    return {config.Priority(), config.MinDistance(), config.MaxDistance(), config.RolloffMode(), volume, 0, 0, 0, 1};
}
// Comes last in a chain, because the other three set the blend back to 1: SpatialBlend(Volume(c,
// 0.5f), 0) is flat, while Volume(SpatialBlend(c, 0), 0.5f) is positional.
inline AudioConfig3D SpatialBlend(const AudioConfig3D& config, float blend) {
    return {config.Priority(),
            config.MinDistance(),
            config.MaxDistance(),
            config.RolloffMode(),
            config.Volume(),
            0,
            0,
            0,
            blend};
}

}
}
