#include "game/ui/routes/utilities/blinking_tween.h"

#include "platform/assets/registry.h"

namespace Utility::UserInterface::Tweens {

REGISTER_TYPE(BlinkingTween)

void BlinkingTween::OnEnable() {
    _sequence = ::Tweens::Sequence(this);
    _restingColors.clear();
    for (const Engine::Ref<Engine::Graphic>& graphic : _graphics) {
        const auto blink =
            ::Tweens::To(*graphic, &Engine::Graphic::GetColor, &Engine::Graphic::SetColor, _blinkColor, _blinkDuration);
        _sequence.Insert(_interval * float(_restingColors.size()),
                         blink.SetEase(_ease).SetLoops(2, ::Tweens::LoopType::Yoyo));
        _restingColors.push_back(graphic->GetColor());
    }
    _sequence.SetLoops(::Tweens::Endless);
}

// An endless sequence has no end to jump to, so the colours that each round ends on are put back by hand.
void BlinkingTween::OnDisable() {
    _sequence.Kill();
    for (size_t i = 0; i < _restingColors.size(); ++i) {
        if (_graphics[i]) _graphics[i]->SetColor(_restingColors[i]);
    }
}

}
