/*
 * Puts an animator into a known state whenever its view is switched on or off, and passes
 * triggers, flags and states on to it. Either the animator runs by itself or DoAnimate steps it by
 * hand; _autoAnimate picks one, so that time is not added twice. A second, separate view only
 * swaps the set of animations.
 */
#include "game/ecs/entities/views/characters/animate_component.h"

#include "game/core/logging/debug_log.h"
#include "platform/animation/animator.h"
#include "platform/assets/registry.h"

namespace GameLayer::GameEntities::Views::Components {

using GameCore::Logging::DebugLog;
using GameCore::Logging::LogCtg;

REGISTER_TYPE(EntityAnimatorView)

void AnimateComponentBase::OnAwake() {
    // A stored reference wins; the children are searched only when there is none.
    if (!_animator) _animator = GetComponentInChildren<Engine::Animator>();
    if (!_animator) DebugLog::Warning(LogCtg::GamePlay, "CharacterAnimation: Animator component is not found!");
}

void AnimateComponentBase::OnStart() {
    if (_animator) _animator->Rebind();
}

void AnimateComponentBase::OnEnable() {
    if (!_animator) return;
    // Must be read before the next line overwrites it, since OnDisable gives this value back to
    // the animator.
    _animatorStateCache = _animator->Enabled();
    _animator->SetEnabled(_autoAnimate);
    // Virtual, so a derived view clears its own state here too.
    ResetState();
}

void AnimateComponentBase::OnDisable() {
    if (!_animator) return;
    _animator->SetEnabled(_animatorStateCache);
    ResetState();
}

void AnimateComponentBase::DoAnimate(float deltaTime) {
    if (!_autoAnimate && IsActiveAndEnabled()) _animator->Update(deltaTime);
}

void AnimateComponentBase::SetAutoAnimate(bool autoAnimate) {
    if (autoAnimate == _autoAnimate) return;
    // Kept even while the view is inactive, because OnEnable hands it to the animator.
    _autoAnimate = autoAnimate;
    if (IsActiveAndEnabled() && _animator && _animator->IsActiveAndEnabled()) _animator->SetEnabled(autoAnimate);
}

void AnimateComponentBase::SetTrigger(const std::string& key) { _animator->SetTrigger(key); }
void AnimateComponentBase::ResetTrigger(const std::string& key) { _animator->ResetTrigger(key); }
void AnimateComponentBase::SwitchState(const std::string& key, bool state) { _animator->SetBool(key, state); }
void AnimateComponentBase::PlayState(const std::string& key) { _animator->Play(key); }
void AnimateComponentBase::ResetState() { _animator->WriteDefaultValues(); }

void EntityAnimatorView::OnAwake() {
    if (!_animator) _animator = GetComponent<Engine::Animator>();
}

void EntityAnimatorView::SwitchCurrentController(bool toGame) {
    _animator->SetController(toGame ? _gameAnimatorController : _menuAnimatorController);
}

}
