// A pooled number that pops up over a hit, flies off to the side as it grows, and fades.
#pragma once

#include "platform/canvas/rect_transform.h"
#include "platform/tween/tween.h"

namespace Engine {
class Label;
}

namespace GameLayer::UserInterface::GameHud::DamageInfo {

class TextBubbleElement final : public Engine::UiComponent {
public:
    STORED_FIELDS(_text, _animatedElement, _minDistance, _maxDistance, _duration, _fadeOnDuration, _fadeOffDuration,
                  _sizeDeltaStart, _sizeDeltaEnd, _easeType)

    // The multiplier scales the size that it ends with.
    void SetData(const std::string& text, Engine::Color color, Engine::Vector3 targetWorldPosition, float sizeMtp);
    void Animate(Engine::Callback<TextBubbleElement&> onComplete);

private:
    void OnDisable() override;
    void CalculatePosition();
    Tweens::Tween MoveBy(Engine::Vector2 offset, float duration) const;
    Tweens::Tween FadeTo(float alpha, float duration) const;

    Engine::Ref<Engine::Label> _text;
    Engine::Ref<Engine::RectTransform> _animatedElement;
    float _minDistance = 0, _maxDistance = 0;
    float _duration = 0.35f;
    float _fadeOnDuration = 0.2f;
    float _fadeOffDuration = 0.1f;
    Engine::Vector2 _sizeDeltaStart{1}, _sizeDeltaEnd{1};  // scales
    Tweens::Ease _easeType = Tweens::Ease::Unset;

    float _sizeMtp = 1;
    Engine::Vector3 _targetWorldPosition{0};
};

}
