// While enabled, lights its graphics one after another, again and again.
#pragma once

#include "platform/canvas/graphics/graphic.h"
#include "platform/tween/tween.h"

namespace Utility::UserInterface::Tweens {

class BlinkingTween final : public Engine::Component {
public:
    STORED_FIELDS(_graphics, _blinkColor, _blinkDuration, _interval, _ease)

private:
    void OnEnable() override;
    void OnDisable() override;

    std::vector<Engine::Ref<Engine::Graphic>> _graphics;
    Engine::Color _blinkColor = Engine::Color::White();
    float _blinkDuration = 1;  // each way
    float _interval = 0.5f;    // between the starts of two neighbours
    ::Tweens::Ease _ease = ::Tweens::Ease::Unset;

    ::Tweens::Sequence _sequence;
    std::vector<Engine::Color> _restingColors;
};

}
