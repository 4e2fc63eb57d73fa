/*
 * Carries a view through its time on a stand. InitPreview stores the view and refreshes it, a
 * refresh runs parent, primary and secondary steps before switching the view on or off, and
 * ResetPreview lets it go. Derived classes join in through the virtual steps, and rotation,
 * platform and colour calls check their own conditions first. Enabling and disabling the stand
 * registers it with the preview manager and removes it.
 */
#include "game/presentation/previews/preview_holder_base.h"

#include "game/core/logging/debug_log.h"
#include "game/ecs/entities/views/i_view.h"
#include "game/ecs/entities/views/recolor/dynamic_recolor_entity_view.h"
#include "game/presentation/previews/preview_manager.h"
#include "platform/render/particle_system.h"
#include "platform/tween/transform_tweens.h"

namespace GameLayer::PreviewHolder {

using namespace GameCore::PreviewSystem;
using GameCore::Logging::DebugLog;

void PreviewHolderBase::OnAwake() {
    _viewShellPoint->SetLocalPosition(_shellPosOffset);
    _viewShellPoint->SetLocalEulerAngles(_shellRotOffset);
    _viewShellPoint->SetLocalScale(_shellScale);
}

void PreviewHolderBase::OnEnable() { PreviewManager::Register(*this); }

void PreviewHolderBase::OnDisable() { PreviewManager::Remove(*this); }

// The view and the flag are set before the refresh, which does nothing on an empty stand.
// ViewShoved comes last, so listeners find the view already placed and its components collected.
void PreviewHolderBase::InitPreview(const std::string& key, const Engine::Ref<IView>& viewInstance, bool withShowed) {
    _viewKey = key;
    _isInitialized = true;
    _view = viewInstance;
    RefreshPreview(withShowed);
    ViewShoved();
}

// The view gets its neutral local transform back while it is still held. OnResetPreview runs after
// it is dropped, so overrides must not use View() there.
void PreviewHolderBase::ResetPreview() {
    if (_view) OnRefreshViewPrimary(*_view);
    _view = {};
    _isInitialized = false;
    _viewKey.clear();
    OnResetPreview();
}

// The parent is set first because the local position, rotation and scale that follow are measured
// from it. Components are collected before the view is switched on or off.
void PreviewHolderBase::RefreshPreview(bool withShowed) {
    if (!_isInitialized) return;
    OnRefreshViewParent(*_view);
    OnRefreshViewPrimary(*_view);
    OnRefreshViewSecondary(*_view);
    SetActiveView(*_view, withShowed);
}

void PreviewHolderBase::OnRefreshViewParent(IView& view) { view.ViewTransform().SetParent(_viewShellPoint); }

void PreviewHolderBase::OnRefreshViewPrimary(IView& view) {
    view.SetLocalPosition({});
    view.SetLocalRotation({});
    view.ViewTransform().SetLocalScale(Engine::Vector3(1));
}

void PreviewHolderBase::OnRefreshViewSecondary(IView& view) {
    _blinkComponents.clear();
    view.GetComponents(_blinkComponents);
}

void PreviewHolderBase::SetActiveView(IView& view, bool withShowed) {
    view.ViewTransform().GetNode().SetActive(withShowed);
    // A character that is switched on turns to where it last faced in the world.
    view.SetLocalRotation({});
}

// An empty stand ignores this, and the flag stays as it was.
void PreviewHolderBase::SetShowed(bool showed) {
    if (!_isInitialized) return;
    _isShowed = showed;
    SetActiveView(*_view, showed);
}

void PreviewHolderBase::PlayWithBlink(Engine::ParticleSystem& particles) {
    particles.Play();
    for (const auto& blink : _blinkComponents) blink->Execute();
}

// The permission survives ResetPreview, but MayRotate asks again whether a view is held, so it has
// no effect on an empty stand.
void PreviewRotationHolderBase::AllowRotation(bool state) {
    _canRotate = _enableRotation && IsInitialized() && state;
    if (!_enableRotation) _tween.Kill(true);
}

// A running turn back is stopped first, or it would keep writing the same rotation; it stops even
// if the stand may not rotate now.
void PreviewRotationHolderBase::Rotate(Engine::Vector3 degrees) {
    _tween.Kill();
    if (MayRotate()) _rotationTransform->SetLocalEulerAngles(_rotationTransform->LocalEulerAngles() + degrees);
}

// Turns to the identity rotation. The tween is kept so that the next Rotate can stop it.
void PreviewRotationHolderBase::TweenBack(const TweenHolderData& data, Engine::Callback<> onComplete) {
    if (!MayRotate()) return;
    _tween = Tweens::LocalRotate(*_rotationTransform, Engine::Quaternion(), data.BackDuration)
                 .SetEase(data.BackEase)
                 .SetDelay(data.BackDelay)
                 .OnComplete(std::move(onComplete));
}

// Static switches the static node on and the dynamic one off, Dynamic does the reverse, and
// Disable switches both off. Either node may be unset. A stand without a platform returns before
// the value is checked.
void BottomControlPreviewHolder::SwitchState(BottomHolderState state) {
    if (!_enableBot) return;
    if (!Engine::IsDefined(state))
        throw Engine::ArgumentOutOfRangeError("There is no such state of the platform", "state");
    if (_staticBot) _staticBot->SetActive(state == BottomHolderState::Static);
    if (_dynamicBot) _dynamicBot->SetActive(state == BottomHolderState::Dynamic);
}

void PreviewColoredHolder::SetColor(Common::RecolorTag recolorTag, Engine::Color color) {
    if (!CanRecolor()) return;
    _viewRecolor->SetColor(static_cast<uint8_t>(recolorTag), color);
    OnSetColor(recolorTag, color);
}

void PreviewColoredHolder::ResetColors() {
    if (!CanRecolor()) return;
    _viewRecolor->ResetColors();
    OnResetColors();
}

void PreviewColoredHolder::OnRefreshViewSecondary(IView& view) {
    BottomControlPreviewHolder::OnRefreshViewSecondary(view);
    if (!view.TryGetComponent(_viewRecolor)) {
        DebugLog::WarningFormat("View {0} hasn't recolor component", view.ViewTransform().Name());
    }
}

void PreviewColoredHolder::OnResetPreview() {
    BottomControlPreviewHolder::OnResetPreview();
    _viewRecolor = {};
}

// The view is checked first, because the second warning reads its name.
bool PreviewColoredHolder::CanRecolor() const {
    if (!IsInitialized()) {
        DebugLog::Warning("View is not assigned");
        return false;
    }
    if (!_viewRecolor) DebugLog::WarningFormat("View {0} no has recolor component", View()->ViewTransform().Name());
    return static_cast<bool>(_viewRecolor);
}

}
