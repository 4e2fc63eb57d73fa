/*
 * Gives the scene stands their own movement on top of the shared steps. Each refresh collects the
 * view's animation or trail components again, and a reset empties those lists, so the public calls
 * simply loop over nothing on an empty stand. The swaying stand works by its enabled state
 * instead, starting and killing its tweens with it. The ship stand also keeps its animator enabled
 * only between refresh and reset.
 */
#include "game/presentation/previews/preview_holders.h"

#include "game/core/logging/debug_log.h"
#include "game/ecs/entities/views/characters/animate_component.h"
#include "game/ecs/entities/views/i_view.h"
#include "platform/animation/animator.h"
#include "platform/assets/registry.h"
#include "platform/base/clock.h"
#include "platform/render/particle_system.h"
#include "platform/tween/transform_tweens.h"

namespace GameLayer::PreviewHolder {

using GameCore::Logging::DebugLog;
using GameCore::Logging::LogCtg;

REGISTER_TYPE(PreviewHolder)
REGISTER_TYPE(PreviewAnimationHolder)
REGISTER_TYPE(PreviewAutoMovementHolder)
REGISTER_TYPE(PreviewShipHolder)

void PreviewAnimationHolder::PlayState(const std::string& key) {
    for (const auto& component : _animComponents) component->PlayState(key);
}

void PreviewAnimationHolder::ToTrigger(const std::string& key) {
    for (const auto& component : _animComponents) component->SetTrigger(key);
}

void PreviewAnimationHolder::OnUpdate() {
    for (const auto& component : _animComponents) component->DoAnimate(Engine::Time::Delta());
}

void PreviewAnimationHolder::OnRefreshViewSecondary(IView& view) {
    PreviewColoredHolder::OnRefreshViewSecondary(view);
    _animComponents.clear();
    view.GetComponents(_animComponents);
    Engine::Ref<GameEntities::Views::Components::EntityAnimatorView> animatorView;
    if (view.TryGetComponent(animatorView)) animatorView->SwitchCurrentController(false);
    // Animates once right away, so the components have been stepped before the view is switched on
    // by the rest of the refresh.
    OnUpdate();
}

void PreviewAnimationHolder::OnResetPreview() {
    PreviewColoredHolder::OnResetPreview();
    _animComponents.clear();
}

void PreviewAutoMovementHolder::OnEnable() {
    PreviewColoredHolder::OnEnable();
    const Engine::Quaternion yaw = Engine::AngleAxis(_moveData.Amplitude.y, Engine::Axis::Up);
    const Engine::Quaternion roll = Engine::AngleAxis(_moveData.Amplitude.z, Engine::Axis::Forward);
    _tweenY = Sway(yaw, _moveData.Duration.y);
    _tweenZ = Sway(roll * yaw, _moveData.Duration.z);
}

// The tweens have no end of their own, so they are killed here, and the transform is put straight
// again.
void PreviewAutoMovementHolder::OnDisable() {
    PreviewColoredHolder::OnDisable();
    _tweenY.Kill();
    _tweenZ.Kill();
    if (_autoMoveTransform) _autoMoveTransform->SetLocalRotation({});
}

// The view hangs under the swaying transform in place of the shell point, and so moves with it.
void PreviewAutoMovementHolder::OnRefreshViewParent(IView& view) { view.ViewTransform().SetParent(_autoMoveTransform); }

// Starts at the opposite rotation and goes back and forth. With an amplitude of 10 and 2 seconds,
// it goes from -10 to 10 degrees in 2 seconds and is back after 4.
Tweens::Tween PreviewAutoMovementHolder::Sway(Engine::Quaternion to, float seconds) const {
    return Tweens::LocalRotate(*_autoMoveTransform, to, seconds)
        .From(Engine::Inverse(to))
        .SetEase(_moveData.Ease)
        .SetLoops(Tweens::Endless, Tweens::LoopType::Yoyo);
}

void PreviewShipHolder::SwitchAnimState(bool state) {
    if (IsAnimating()) _animator->SetBool(BoolAnimState, state);
}

void PreviewShipHolder::ToIdle() {
    if (IsAnimating()) _animator->SetTrigger(ToIdleState);
}

// Only the trail follows `active`; the glow is switched on either way.
void PreviewShipHolder::SwitchTrailState(bool active) {
    for (const auto& trail : _trailComponents) {
        trail->SwitchGlow(true);
        trail->SwitchTrail(active);
    }
}

// An animator set on the stand wins over one found in its children. Without either the stand still
// works, as the other methods check for it. It stays disabled until a view comes.
void PreviewShipHolder::OnAwake() {
    PreviewColoredHolder::OnAwake();
    if (!_animator) _animator = GetComponentInChildren<Engine::Animator>();
    if (!_animator) return DebugLog::Warning(LogCtg::GamePlay, "PlatformAnimation: Animator component is not found!");
    _animator->SetEnabled(false);
}

void PreviewShipHolder::OnRefreshViewSecondary(IView& view) {
    PreviewColoredHolder::OnRefreshViewSecondary(view);
    // Enabled before SwitchAnimState below, which is ignored while the animator is off.
    if (_animator) {
        _animator->SetEnabled(true);
        _animator->Update(0);
    }
    _trailComponents.clear();
    view.GetComponents(_trailComponents);
    SwitchTrailState(false);
    if (_autoShowed) SwitchAnimState(true);
}

void PreviewShipHolder::OnResetPreview() {
    PreviewColoredHolder::OnResetPreview();
    // The flag has to be lowered before the animator is disabled, or IsAnimating would refuse the
    // change.
    if (_autoShowed) SwitchAnimState(false);
    if (_animator) _animator->SetEnabled(false);
    _trailComponents.clear();
}

void PreviewShipHolder::OnSetColor(Common::RecolorTag tag, Engine::Color color) {
    // Trails take the colour of this one tag; the others colour the view alone.
    if (tag != Common::RecolorTag::Detail5) return;
    for (const auto& trail : _trailComponents) trail->SetColor(color);
}

void PreviewShipHolder::OnResetColors() {
    for (const auto& trail : _trailComponents) trail->ResetColor();
}

bool PreviewShipHolder::IsAnimating() const { return _animator && _animator->IsActiveAndEnabled(); }

}
