/*
 * Animates one notification in two independent layers. NotifySlotComponent finds both controls on
 * awakening and forwards its calls: the body control moves the slot along the flow, and the
 * content control slides and fades what it carries. Enabling resets both, SetConfig then fills and
 * places the slot, and Show, Move and Hide start the tweens. Disabling kills the tweens and clears
 * their flags, so a slot that is used again does not carry on an old movement.
 */
#include "game/ui/hud/notices/notify_slot_component.h"

#include "platform/assets/registry.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/graphics/image.h"
#include "platform/canvas/graphics/label.h"
#include "platform/tween/transform_tweens.h"

namespace GameLayer::UserInterface::UIControls {

using Engine::Color;
using Engine::RectTransform;
using Engine::Vector2;
using Engine::Vector3;
namespace RectTransformExtensions = Utility::UserInterface::AnchorPresets::RectTransformExtensions;

REGISTER_TYPE(NotifyBodyTweenControl)
REGISTER_TYPE(NotifyTweenContentControl)
REGISTER_TYPE(NotifySlotComponent)

void NotifyBodyTweenControl::ApplyConfig(Vector2 sizeDelta, AnchorPresets anchors, PivotPreset pivot,
                                         Vector2 startAnchoredPosition) {
    RectTransform& rect = GetRectTransform();
    rect.SetSizeDelta(sizeDelta);
    _sizeDelta = rect.SizeDelta();
    RectTransformExtensions::SetAnchor(rect, anchors);
    RectTransformExtensions::SetPivot(rect, pivot);
    // The target is set with the position, since OnMove adds its step to the target; one left from
    // an earlier use would send the slot to the wrong place.
    rect.SetAnchoredPosition(_target = startAnchoredPosition);
}

void NotifyBodyTweenControl::OnMove(float moveDuration, Vector2 direction) {
    const Vector2 position = GetRectTransform().AnchoredPosition();
    // The position cancels out, leaving the old target plus the step. Halfway from 0 to -40, a
    // further step of -40 gives -20 - 40 - 20 = -80.
    _target = position + direction + (_target - position);
    if (_isMoving) {
        // Heads for the new place from where it is, over the whole duration again.
        if (_moveTween.IsPlaying()) _moveTween.ChangeEndValue(_target);
        return;
    }
    // Only a move that starts from rest uses moveDuration; a step added on the way keeps the
    // running tween.
    _isMoving = true;
    _moveTween = Tweens::To(GetRectTransform(), &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition,
                            _target, moveDuration)
                     .SetEase(_ease)
                     .OnComplete(this, [this] { _isMoving = false; });
}

void NotifyBodyTweenControl::Dispose() {
    if (!_moveTween) return;
    _moveTween.Kill();
    // Cleared by hand, not left to the completion callback. If it stayed set, the next OnMove
    // would take the slot for moving and start no tween.
    _isMoving = false;
}

void NotifyTweenContentControl::Initialize() {
    ApplyConfig({}, Color::White(), Color::Black());
    // Invisible until OnShow fades it in.
    _canvasGroup->SetAlpha(0);
    // An earlier hiding may have left the content slid aside.
    _contentRectTransform->SetAnchoredPosition({0, 0});
    // With a central pivot the minimum is minus half the size, so (-100, -20) gives a slide of
    // (200, 40).
    _deltaSize = -2.0f * _contentRectTransform->LocalRect().Min();
}

void NotifyTweenContentControl::ApplyConfig(const std::string& message, Color foreground, Color background) {
    _text->SetText(message);
    _text->SetColor(foreground);
    _background->SetColor(background);
}

void NotifyTweenContentControl::OnShow(float moveDuration, Vector2 moveDirection, float appearanceDuration) {
    _appearance = true;
    // The present place is where the slide ends, so the content is first set off by the offset and
    // then returns. The direction thus names the side it comes from: (0, 5) is normalized to (0,
    // 1), and a height of 40 starts it 40 higher.
    const Vector3 rest = _contentRectTransform->LocalPosition();
    _contentRectTransform->SetLocalPosition(rest + Offset(moveDirection));
    _contentShowSequence = Play(rest, moveDuration, 1, appearanceDuration, _appearance);
}

void NotifyTweenContentControl::OnHide(float moveDuration, Vector2 moveDirection, float disappearanceDuration) {
    _disappearance = true;
    // Here the offset is the end of the slide, so the direction names the side it leaves by.
    _contentHideSequence = Play(_contentRectTransform->LocalPosition() + Offset(moveDirection), moveDuration, 0,
                                disappearanceDuration, _disappearance);
}

// Slide and fade run side by side, and running is cleared when the longer one ends: after 0.5 for
// a slide of 0.3 and a fade of 0.5. The callback keeps a reference to running, so it must be a
// member and never a local variable.
Tweens::Tween NotifyTweenContentControl::Play(Vector3 position, float moveDuration, float alpha, float alphaDuration,
                                              bool& running) {
    return Tweens::Sequence(this)
        .Append(Tweens::LocalMove(*_contentRectTransform, position, moveDuration))
        .Join(Tweens::To(*_canvasGroup, &Engine::CanvasGroup::Alpha, &Engine::CanvasGroup::SetAlpha, alpha,
                         alphaDuration))
        .SetEase(_ease)
        .OnComplete(this, [&running] { running = false; });
}

void NotifyTweenContentControl::Dispose() {
    // Either sequence may not have been started yet, and both may be running if the hiding began
    // during the appearance.
    if (_contentHideSequence) _contentHideSequence.Kill();
    if (_contentShowSequence) _contentShowSequence.Kill();
    _appearance = _disappearance = false;
}

void NotifySlotComponent::OnAwake() {
    _bodyTweenControl = GetComponent<NotifyBodyTweenControl>();
    _tweenContentControl = GetComponent<NotifyTweenContentControl>();
}

void NotifySlotComponent::OnEnable() {
    _bodyTweenControl->Initialize();
    _tweenContentControl->Initialize();
}

void NotifySlotComponent::SetConfig(const std::string& message, Color foreground, Color background, Vector2 sizeDelta,
                                    AnchorPresets anchors, PivotPreset pivot, Vector2 startAnchoredPosition) {
    _tweenContentControl->ApplyConfig(message, foreground, background);
    _bodyTweenControl->ApplyConfig(sizeDelta, anchors, pivot, startAnchoredPosition);
}

// The easing is the content control's own, not taken from config.
void NotifySlotComponent::Show(const NotifyTweenConfig& config) {
    _tweenContentControl->OnShow(config.MovementDuration, config.MovementDirection, config.AlphaDuration);
}

void NotifySlotComponent::Hide(const NotifyTweenConfig& config) {
    _tweenContentControl->OnHide(config.MovementDuration, config.MovementDirection, config.AlphaDuration);
}

void NotifySlotComponent::Dispose() {
    // Also works while the controls have not been found yet.
    if (_bodyTweenControl) _bodyTweenControl->Dispose();
    if (_tweenContentControl) _tweenContentControl->Dispose();
}

}
