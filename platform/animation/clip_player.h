// Plays one clip on the nodes below it: for props that need no states.
#pragma once

#include "platform/animation/rig.h"
#include "platform/base/event.h"

namespace Engine {

class ClipPlayer : public Component {
public:
    const Ref<AnimationClip>& Clip() const { return _clip; }

    // From the start.
    void Play();
    // Leaves the pose as it is.
    void Stop() { _hook.Dispose(); }
    bool IsPlaying() const { return static_cast<bool>(_hook); }

    STORED_FIELDS(_clip, _playOnEnable, _speed)

private:
    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void Advance();

    Ref<AnimationClip> _clip;
    bool _playOnEnable = true;
    float _speed = 1;

    Rig _rig;
    float _phase = 0;
    Subscription _hook;
};

}
