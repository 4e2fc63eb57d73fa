// A pooled sound source, which knows when it was last started and so when it may be reused or taken back.
#pragma once

#include "game/presentation/audio/audio_config.h"
#include "platform/scene/constraints.h"

namespace GameCore::AudioSystem::Mixer {

class IAudioSourceControl {
public:
    virtual ~IAudioSourceControl() = default;

    // Within three times the clip's length of the last start.
    virtual bool IsActivated() const = 0;
    // Within the clip's length of it.
    virtual bool IsLiving() const = 0;
    virtual Engine::Transform& Transform() const = 0;
    virtual Engine::ParentConstraint& Constraint() const = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool HasClip() const = 0;
    virtual void SetData(const Engine::Ref<Engine::AudioClip>& clip, const AudioConfig3D& config, bool isLoop,
                         bool is3d) = 0;
    // Counts as a new start, with the clip that is on the source.
    virtual void ResetData(const AudioConfig3D& config, bool isLoop, bool is3d) = 0;
    virtual void Play() = 0;
};

// A time before which `now - start < limit` holds for every `now`, rounding and all: a step or two below
// `start + limit`.
float TimeWithin(float start, float limit);

// Sits beside an AudioSource and a ParentConstraint.
class AudioSourceControl : public Engine::Component, public IAudioSourceControl {
public:
    void Init();

    Engine::AudioSource& Source() const { return *_source; }
    Engine::Transform& Transform() const override { return GetTransform(); }
    Engine::ParentConstraint& Constraint() const override { return *_constraint; }

    bool HasClip() const override { return _source && _source->Clip(); }
    bool IsActivated() const override { return HasClip() && UsedTime() < _activateTimeLimit; }
    bool IsLiving() const override { return HasClip() && UsedTime() < _lifeTimeLimit; }
    bool IsPlaying() const override { return HasClip() && _source->IsPlaying(); }
    float UsedTime() const;
    // Unscaled times before which IsLiving and IsActivated surely still hold, unless the clip is taken away.
    float LivingUntil() const { return TimeWithin(_activateTime, _lifeTimeLimit); }
    float ActivatedUntil() const { return TimeWithin(_activateTime, _activateTimeLimit); }

    void SetData(const Engine::Ref<Engine::AudioClip>& clip, const AudioConfig3D& config, bool isLoop,
                 bool is3d) override;
    void ResetData(const AudioConfig3D& config, bool isLoop, bool is3d) override;
    void Play() override { _source->Play(); }
    void Stop() { _source->Stop(); }
    void RemoveClip() { _source->SetClip(nullptr); }
    // Switches the constraint off and forgets what it followed.
    void StopFollowing();

private:
    void OnAwake() override { Init(); }

    Engine::Ref<Engine::AudioSource> _source;
    Engine::Ref<Engine::ParentConstraint> _constraint;
    float _activateTime = 0;
    float _lifeTimeLimit = -1;
    float _activateTimeLimit = 0;
    bool _initialized = false;
};

}
