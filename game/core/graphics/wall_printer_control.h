// A decorative prop that plays its animation and sound again and again, with a random pause before each run. Where
// nothing is drawn or heard it rests, since nothing else reads it, until a device opens.
#pragma once

#include "platform/base/random.h"
#include "platform/scene/node.h"

namespace Engine {
class AudioSource;
class ClipPlayer;
}

namespace Utility {

class WallPrinterControl final : public Engine::Component {
public:
    STORED_FIELDS(_audioSource, _animation, minMaxDelayTime)

    // The shortest and the longest pause, in seconds.
    Engine::Vector2 minMaxDelayTime;

private:
    void OnAwake() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

    void FollowTheAudience();
    void Play();
    void Stop();
    void InitRandom();

    Engine::Ref<Engine::AudioSource> _audioSource;
    Engine::Ref<Engine::ClipPlayer> _animation;
    float _clipLength = 0;
    // Seconds left of the pause, and of the run after it.
    double _delayTime = 0;
    double _playingTime = 0;
    // Its own dice, so that a decoration leaves the shared ones, which the bots throw, and so the match, as they were.
    Engine::Random _random;
};

}
