// One notification of a flow. Its body is moved along the flow step by step, while its content slides and fades in and
// out on its own.
#pragma once

#include "game/ui/routes/utilities/anchor_presets.h"
#include "platform/canvas/rect_transform.h"
#include "platform/tween/tween.h"

namespace Engine {
class CanvasGroup;
class Image;
class Label;
}

namespace GameLayer::UserInterface::UIControls {

using Utility::UserInterface::AnchorPresets::AnchorPresets;
using Utility::UserInterface::AnchorPresets::PivotPreset;

// The appearing or the hiding of a notification. A direction of (0, 0) only fades.
struct NotifyTweenConfig {
    STORED_FIELDS(MovementDirection, MovementDuration, AlphaDuration, Delay, EaseType)

    Engine::Vector2 MovementDirection{0};
    float MovementDuration = 0;
    float AlphaDuration = 0;
    float Delay = 0;
    Tweens::Ease EaseType = Tweens::Ease::Linear;
};

class NotifyBodyTweenControl final : public Engine::UiComponent {
public:
    STORED_FIELDS(_ease)

    // As the rectangle reported it back when configured.
    Engine::Vector2 SizeDelta() const { return _sizeDelta; }
    bool IsMoving() const { return _isMoving; }

    void Initialize() { GetRectTransform().SetAnchoredPosition({0, 0}); }
    void ApplyConfig(Engine::Vector2 sizeDelta, AnchorPresets anchors, PivotPreset pivot,
                     Engine::Vector2 startAnchoredPosition);
    // Moves the place that it is heading for, so that no step is lost in mid-move.
    void OnMove(float moveDuration, Engine::Vector2 direction);
    void Dispose();

private:
    Tweens::Ease _ease = Tweens::Ease::Linear;
    Tweens::Tween _moveTween;
    Engine::Vector2 _target{0}, _sizeDelta{0};
    bool _isMoving = false;
};

class NotifyTweenContentControl final : public Engine::Component {
public:
    STORED_FIELDS(_canvasGroup, _text, _background, _ease, _contentRectTransform)

    // Set while a show or a hide that was started has not completed; a later one does not stop an earlier one.
    bool Appearance() const { return _appearance; }
    bool Disappearance() const { return _disappearance; }

    void Initialize();
    void ApplyConfig(const std::string& message, Engine::Color foreground, Engine::Color background);
    void OnShow(float moveDuration, Engine::Vector2 moveDirection, float appearanceDuration);
    void OnHide(float moveDuration, Engine::Vector2 moveDirection, float disappearanceDuration);
    void Dispose();

private:
    Engine::Vector3 Offset(Engine::Vector2 direction) const { return {Engine::Normalized(direction) * _deltaSize, 0}; }
    Tweens::Tween Play(Engine::Vector3 position, float moveDuration, float alpha, float alphaDuration, bool& running);

    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::Label> _text;
    Engine::Ref<Engine::Image> _background;
    Tweens::Ease _ease = Tweens::Ease::Linear;
    Engine::Ref<Engine::RectTransform> _contentRectTransform;

    Tweens::Tween _contentShowSequence, _contentHideSequence;
    Engine::Vector2 _deltaSize{0};  // how far the content slides
    bool _appearance = false, _disappearance = false;
};

class NotifySlotComponent final : public Engine::Component {
public:
    bool Appearance() const { return _tweenContentControl->Appearance(); }
    bool Disappearance() const { return _tweenContentControl->Disappearance(); }
    bool IsMoving() const { return _bodyTweenControl->IsMoving(); }
    Engine::Vector2 SizeDelta() const { return _bodyTweenControl->SizeDelta(); }

    void SetConfig(const std::string& message, Engine::Color foreground, Engine::Color background,
                   Engine::Vector2 sizeDelta, AnchorPresets anchors, PivotPreset pivot,
                   Engine::Vector2 startAnchoredPosition);
    void Show(const NotifyTweenConfig& config);
    void Hide(const NotifyTweenConfig& config);
    void Move(float moveDuration, Engine::Vector2 direction) { _bodyTweenControl->OnMove(moveDuration, direction); }
    void Dispose();

private:
    void OnAwake() override;
    void OnEnable() override;
    void OnDisable() override { Dispose(); }

    Engine::Ref<NotifyBodyTweenControl> _bodyTweenControl;
    Engine::Ref<NotifyTweenContentControl> _tweenContentControl;
};

}
