/*
 * Runs a decorative clip and its sound in an endless cycle driven by two timers: a random pause,
 * then one clip length of play. The audience check only wakes or puts to sleep the update that
 * counts them down.
 */
#include "game/core/graphics/wall_printer_control.h"

#include "platform/animation/clip_player.h"
#include "platform/assets/registry.h"
#include "platform/audio/audio_source.h"
#include "platform/base/audience.h"
#include "platform/base/clock.h"
#include "platform/base/random.h"

namespace Utility {

REGISTER_TYPE(WallPrinterControl)

void WallPrinterControl::OnAwake() {
    _clipLength = _animation->Clip()->Length();
    _random = Engine::Random(InstanceId());
}

void WallPrinterControl::OnEnable() {
    Engine::Audience::Changed().Add(this, &WallPrinterControl::FollowTheAudience);
    // The event tells only of later changes, so the present state is checked once here.
    FollowTheAudience();
}

// A device may open after the printer was enabled, and it plays from then on.
void WallPrinterControl::FollowTheAudience() {
    if (Engine::Audience::Drawn() || Engine::Audience::Heard()) {
        Wake(UpdateTick);
    } else {
        Sleep(UpdateTick);
    }
}

void WallPrinterControl::OnUpdate() {
    // With a pause of 2 s and a clip of 3 s, the pause runs out first, the next update starts the
    // clip, and later ones count the 3 s down, only while it plays.
    if (_delayTime > 0) {
        _delayTime -= Engine::Time::Delta();
    } else if (_playingTime <= 0) {
        // Both timers are zero after enabling, so the first update lands here and draws a pause
        // before anything plays.
        Stop();
        InitRandom();
    } else if (_animation->IsPlaying()) {
        _playingTime -= Engine::Time::Delta();
    } else {
        Play();
    }
}

void WallPrinterControl::OnDisable() {
    Engine::Audience::Changed().Remove(this, &WallPrinterControl::FollowTheAudience);
    Stop();
    _delayTime = _playingTime = 0;
}

void WallPrinterControl::Play() {
    _animation->Play();
    _audioSource->Play();
}

void WallPrinterControl::Stop() {
    if (!_animation || !_animation->IsPlaying()) return;
    _animation->Stop();
    if (_audioSource) _audioSource->Stop();
}

void WallPrinterControl::InitRandom() {
    _delayTime = _random.Range(minMaxDelayTime.x, minMaxDelayTime.y);
    _playingTime = _clipLength;
}

}
