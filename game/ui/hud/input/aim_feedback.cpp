/*
 * Turns aiming, shooting and hits into tweens that a view receives through bound triggers.
 * SetShooting fades the aim in while two wings slide in from the sides, and reverses this when
 * shooting stops. SetAiming puts them away when the avatar goes, and PlayHit pulses scale and
 * position and flashes a glow. Two flags hold the state and let repeated calls drop out, so that a
 * tween is not started again for nothing.
 */
#include "game/ui/hud/input/aim_feedback.h"

namespace GameLayer::UserInterface::Panels::GameHud {
namespace {

using namespace Framework::TweenAnimation::Data;
using Engine::Vector3;
using Tweens::Ease;

constexpr float DamageGlowAnimDelayTime = 0.35f;
constexpr TweenSettingsData AimTweenSettings(0.15f, Ease::InOutSine);
// Zero length, so that Reset jumps to its values without a visible slide.
constexpr TweenSettingsData AimTweenResetSettings(0, Ease::Unset);
constexpr TweenSettingsData DamageTweenShowSettings(0.07f, Ease::InOutSine);
constexpr TweenSettingsData DamageTweenHideSettings(0.1f, Ease::InOutSine);
constexpr TweenSettingsData DamageGlowTweenShowSettings(0.15f, Ease::InOutSine);
constexpr TweenSettingsData DamageGlowTweenHideSettings(0.2f, Ease::InOutSine);

constexpr Vector3 AimRest{0, 0, 0};
constexpr Vector3 MoveRightOffset{700, 0, 0};
constexpr Vector3 MoveLeftOffset{-700, 0, 0};
constexpr Vector3 DamageTweenScale{1.05f, 1.05f, 1.05f};
constexpr Vector3 DamageTweenPosR{80, -60, 0};
constexpr Vector3 DamageTweenPosL{-80, -60, 0};

template <class T>
ChangeInfo<TweenData<T>> OneChange(T source, T target, const TweenSettingsData& settings = AimTweenSettings) {
    return {0, 0, {{source, target, settings}}};
}

VectorChangeInfo Pulse(Vector3 rest, Vector3 peak) {
    return {0, 0, {{rest, peak, DamageTweenShowSettings}, {peak, rest, DamageTweenHideSettings}}};
}

}

void AimFeedback::Bind(BindContext& context) {
    context.Trigger("AimAlpha", _aimAlphaAnim);
    context.Trigger("AimMoveRight", _aimMoveRightAnim);
    context.Trigger("AimMoveLeft", _aimMoveLeftAnim);
    context.Trigger("AimScale", _damageScaleAnim);
    context.Trigger("AimPosR", _damagePosRAnim);
    context.Trigger("AimPosL", _damagePosLAnim);
    context.Trigger("DamageGlow", _damageAlphaGlowAnim);
    context.Bind("AimActivation", _aiming);
}

// The shooting listener goes with the avatar, so the wings would stay out through the respawn.
void AimFeedback::SetAiming(bool hasAvatar) {
    if (_aiming.Value() == hasAvatar) return;
    if (!hasAvatar) Reset();
    _aiming.SetValue(hasAvatar);
}

void AimFeedback::SetShooting(bool isShooting) {
    if (std::exchange(_isShooting, isShooting) == isShooting) return;
    // Swaps the ends to suit the direction: for alpha, shooting runs from 0 to 1 and stopping from
    // 1 to 0.
    const auto between = [isShooting](auto away, auto shown) {
        return isShooting ? OneChange(away, shown) : OneChange(shown, away);
    };
    _aimAlphaAnim.Execute(between(0.0f, 1.0f));
    _aimMoveRightAnim.Execute(between(MoveRightOffset, AimRest));
    _aimMoveLeftAnim.Execute(between(MoveLeftOffset, AimRest));
}

void AimFeedback::Reset() {
    // If the avatar went while shooting, a flag left true would make SetShooting take the next
    // start for a repeat, and the wings would stay away.
    _isShooting = false;
    _aimAlphaAnim.Execute(OneChange(0.0f, 0.0f, AimTweenResetSettings));
    _aimMoveRightAnim.Execute(OneChange(AimRest, MoveRightOffset, AimTweenResetSettings));
    _aimMoveLeftAnim.Execute(OneChange(AimRest, MoveLeftOffset, AimTweenResetSettings));
}

void AimFeedback::PlayHit() {
    _damageScaleAnim.Execute(Pulse(Vector3(1), DamageTweenScale));
    _damagePosRAnim.Execute(Pulse(AimRest, DamageTweenPosR));
    _damagePosLAnim.Execute(Pulse(AimRest, DamageTweenPosL));
    // Slower than the pulses, with 0.15 up and 0.2 down, and it carries a delay that they lack.
    _damageAlphaGlowAnim.Execute(AlphaChangeInfo(
        0, DamageGlowAnimDelayTime, {{0, 1, DamageGlowTweenShowSettings}, {1, 0, DamageGlowTweenHideSettings}}));
}

}
