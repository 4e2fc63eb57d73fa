// Holds one source for one clip, for music and other long sounds. It loads the clip itself, and requests that come
// before the clip are played when it arrives. Dispose it to give the source back.
#pragma once

#include <vector>

#include "game/core/objects/disposable_object.h"
#include "game/presentation/audio/audio_providers.h"
#include "platform/tween/tween.h"

namespace GameCore::AudioSystem {

namespace Mixer {
class AudioSourceControl;
class IAudioLongTermRentContract;
}

// A request that waits for its clip. Its start delay is not kept.
struct PlayInfo {
    Engine::Ref<Engine::Transform> Parent;
    Engine::Vector3 WorldPosition;
    Engine::Quaternion WorldRotation;
    bool IsLoop = false;
    bool Force = false;
};

class AudioSourcePlayer final : public Utility::Objects::DisposableObject, public IAudioSourcePlayer {
public:
    AudioSourcePlayer(const std::string& audioClip, IAudioClipsProvider& audioClipsProvider,
                      Mixer::IAudioLongTermRentContract& longTermRentContract,
                      const Mixer::AudioConfig3D& audioConfig3D);

    bool IsReady() const override { return _isReady; }
    bool IsPlaying() const override { return _isPlaying; }
    void Play(bool isLoop, bool force = false, float startDelay = 0) override;
    void Play(bool isLoop, Engine::Vector3 position, Engine::Quaternion rotation, bool force = false,
              float startDelay = 0) override;
    void Play(bool isLoop, const Engine::Ref<Engine::Transform>& parent, bool force = false,
              float startDelay = 0) override;
    void Pause() override;
    void Stop(bool force = false) override;

private:
    void OnDispose() override;
    void OnClipLoaded(uint32_t clipHash);
    void OnClipFailed(uint32_t clipHash);

    Engine::AudioSource& Source() const;
    bool TryAcceptStart(bool isLoop, float spatialBlend, bool force);
    void Start(float startDelay);
    void Sound();
    void Silence();
    void Fade(float from, float to, float duration);

    IAudioClipsProvider& _audioClipsProvider;
    Engine::Ref<Mixer::IAudioLongTermRentContract> _longTermRentContract;
    float _startDurationV;
    float _endDurationV;
    float _targetVolume;
    Engine::Ref<Mixer::AudioSourceControl> _audioSourceControl;
    std::vector<PlayInfo> _readyToPlayTransform;
    std::vector<PlayInfo> _readyToPlayVector;
    std::vector<PlayInfo> _readyToPlayLoop;
    Tweens::Tween _playTween;
    Tweens::Tween _fadeTween;
    bool _isReady = false;
    bool _isPlaying = false;
};

}
