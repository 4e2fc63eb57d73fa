/*
 * Prepares a pooled source for a start and notes the moment, so that its age can be measured
 * against its clip's length. SetData puts the clip on and passes to ResetData, which stamps the
 * time and writes the settings; Play is a separate call after them. Init has to come first, as the
 * others write through the components it finds.
 */
#include "game/presentation/audio/audio_source_control.h"

#include <cmath>

#include "platform/assets/registry.h"
#include "platform/base/clock.h"

namespace GameCore::AudioSystem::Mixer {

REGISTER_TYPE(AudioSourceControl)

void AudioSourceControl::Init() {
    if (std::exchange(_initialized, true)) return;
    _source = GetComponent<Engine::AudioSource>();
    _constraint = GetComponent<Engine::ParentConstraint>();
}

float AudioSourceControl::UsedTime() const { return Engine::Time::UnscaledNow() - _activateTime; }

// Below `start + x`, with x the float just below the limit, `now - start` is below x, and so is its rounding; and the
// step below a rounded sum lies below the exact sum.
float TimeWithin(float start, float limit) {
    const float below = std::nextafter(limit, -Engine::Infinity);
    return std::nextafter(start + below, -Engine::Infinity);
}

void AudioSourceControl::SetData(const Engine::Ref<Engine::AudioClip>& clip, const AudioConfig3D& config, bool isLoop,
                                 bool is3d) {
    // The clip goes on first, because ResetData reads the length from the source.
    _source->SetClip(clip);
    ResetData(config, isLoop, is3d);
}

void AudioSourceControl::ResetData(const AudioConfig3D& config, bool isLoop, bool is3d) {
    // A clip of 2 seconds counts as living for 2 and as activated for 6, looped or not. Without a
    // clip both limits are 0.
    _lifeTimeLimit = HasClip() ? _source->Clip()->Length() : 0;
    _activateTimeLimit = 3 * _lifeTimeLimit;
    _activateTime = Engine::Time::UnscaledNow();

    _source->SetPlayOnEnable(false);
    _source->SetLoop(isLoop);
    _source->SetPriority(Engine::ToInteger(config.Priority()));
    _source->SetVolume(config.Volume());
    _source->SetRolloffMode(config.RolloffMode());
    _source->SetSpatialBlend(is3d ? config.SpatialBlend() : 0);
    if (!is3d) return;
    _source->SetMaxDistance(config.MaxDistance());
    _source->SetMinDistance(config.MinDistance());
}

void AudioSourceControl::StopFollowing() {
    _constraint->SetConstraintActive(false);
    while (_constraint->SourceCount() > 0) _constraint->RemoveSource(0);
}

}
