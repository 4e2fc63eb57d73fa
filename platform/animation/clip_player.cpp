/*
 * Play binds the rig to the clip and hooks Advance into the animation phase, where each call moves
 * the phase on and poses the nodes.
 */
#include "platform/animation/clip_player.h"

#include "platform/assets/registry.h"
#include "platform/base/loop.h"

namespace Engine {

REGISTER_TYPE(ClipPlayer)

void ClipPlayer::Play() {
    Stop();
    if (!_clip || !IsActiveAndEnabled()) return;
    _rig.Bind(GetNode(), *_clip);
    _phase = 0;
    _hook = Loop::On(Phase::Animation, this, [this] { Advance(); });
}

void ClipPlayer::OnEnable() {
    if (_playOnEnable) Play();
}

void ClipPlayer::Advance() {
    _phase = _clip->Wrapped(_phase + Time::Delta() * _speed / _clip->Length());
    _rig.Add(*_clip, _phase, 1);
    _rig.EndLayer(1, false);
    _rig.Apply();
    // Comes after Apply, so that a clip's last pose is still given.
    if (!_clip->Loops() && _phase >= 1) Stop();
}

}
