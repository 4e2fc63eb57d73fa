/*
 * Flies one number over the place of a hit. SetData stores what to show, and Animate then puts the
 * node at the screen point and moves, scales and fades the inner element from there. At the end
 * the caller gets the bubble back, and disabling it resets the element for its next use.
 */
#include "game/ui/hud/damage/text_bubble_element.h"

#include "platform/assets/registry.h"
#include "platform/base/random.h"
#include "platform/canvas/graphics/label.h"
#include "platform/render/camera.h"
#include "platform/tween/transform_tweens.h"

namespace GameLayer::UserInterface::GameHud::DamageInfo {
namespace {

constexpr float BubbleFlatness = 0.1f;
constexpr Engine::Vector2 BubbleLastRise(0, 25);

}

REGISTER_TYPE(TextBubbleElement)

void TextBubbleElement::SetData(const std::string& text, Engine::Color color, Engine::Vector3 targetWorldPosition,
                                float sizeMtp) {
    _text->SetText(text);
    _text->SetColor(color);
    _targetWorldPosition = targetWorldPosition;
    _sizeMtp = sizeMtp;
}

void TextBubbleElement::Animate(Engine::Callback<TextBubbleElement&> onComplete) {
    Engine::Random& random = Engine::Random::Shown();
    const Engine::Vector3 anyWay = random.OnUnitSphere();
    // Flattening y makes the flight mostly sideways: (0.6, 0.8) becomes (0.6, 0.08), or about
    // (0.99, 0.13) once normalised.
    const Engine::Vector2 direction = Engine::Normalized(Engine::Vector2(anyWay.x, BubbleFlatness * anyWay.y));
    // Taken once for each flight, so the bubble does not follow the target or the camera
    // afterwards.
    CalculatePosition();
    _text->SetAlpha(0);
    _animatedElement->SetLocalScale({_sizeDeltaStart, 0});

    // Move, scale and fade-in start together; the fade-out and the last rise follow as a second
    // step.
    const Tweens::Sequence flight =
        Tweens::Sequence(this)
            .Append(MoveBy(direction * random.Range(_minDistance, _maxDistance), _duration))
            .Join(Tweens::Scale(*_animatedElement, {_sizeMtp * _sizeDeltaEnd, 0}, _duration).SetEase(_easeType))
            .Join(FadeTo(1, _fadeOnDuration))
            .Append(FadeTo(0, _fadeOffDuration))
            .Join(MoveBy(BubbleLastRise, _fadeOffDuration));
    flight.OnComplete(this, [this, onComplete] { onComplete(*this); });
}

// On an overlay canvas the world is the screen.
void TextBubbleElement::CalculatePosition() {
    const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
    if (camera) GetTransform().SetPosition({Engine::Vector2(camera->WorldToScreenPoint(_targetWorldPosition)), 0});
}

Tweens::Tween TextBubbleElement::MoveBy(Engine::Vector2 offset, float duration) const {
    using Engine::RectTransform;
    // Relative, so the last rise starts from wherever the sideways move ended.
    return Tweens::To(*_animatedElement, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition, offset,
                      duration)
        .SetRelative()
        .SetEase(_easeType);
}

Tweens::Tween TextBubbleElement::FadeTo(float alpha, float duration) const {
    return Tweens::To(*_text, &Engine::Label::Alpha, &Engine::Label::SetAlpha, alpha, duration).SetEase(_easeType);
}

void TextBubbleElement::OnDisable() {
    if (!_animatedElement || !_text) return;
    // The moves are relative, so an offset left over here would shift the next flight. Alpha needs
    // no reset, since Animate starts it at 0.
    _animatedElement->SetAnchoredPosition({0, 0});
    _animatedElement->SetLocalScale(Engine::Vector3(1));
    _text->SetText("");
}

}
