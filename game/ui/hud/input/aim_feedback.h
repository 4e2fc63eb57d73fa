// The sight's animations: its two wings close in while the avatar shoots, and it pulses when a shot hurts somebody.
// Without a living avatar there is nothing to aim, so the sight is hidden and its wings put away.
#pragma once

#include "game/ui/routes/tweens/tween_data.h"
#include "game/ui/screen.h"

namespace GameLayer::UserInterface::Panels::GameHud {

class AimFeedback {
public:
    void Bind(BindContext& context);

    void SetShooting(bool isShooting);
    void SetAiming(bool hasAvatar);
    // Puts the wings away at once.
    void Reset();
    void PlayHit();

private:
    using AlphaCommand = Rx::ReactiveCommand<Framework::TweenAnimation::Data::AlphaChangeInfo>;
    using VectorCommand = Rx::ReactiveCommand<Framework::TweenAnimation::Data::VectorChangeInfo>;

    bool _isShooting = false;
    Rx::ReactiveProperty<bool> _aiming{false};
    AlphaCommand _aimAlphaAnim, _damageAlphaGlowAnim;
    VectorCommand _aimMoveRightAnim, _aimMoveLeftAnim;
    VectorCommand _damageScaleAnim, _damagePosRAnim, _damagePosLAnim;
};

}
