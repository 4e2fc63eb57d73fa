// Reddens the screen's edge on the side of a hit. The edge is 16 pieces, clockwise from the bottom (a hit from behind);
// their strengths go to the shaders as the global "BloodCoefs".
#pragma once

#include <array>

#include "platform/base/stored.h"
#include "platform/scene/node.h"
#include "platform/tween/ease.h"

namespace Engine {
class Graphic;
}

namespace GameLayer::UserInterface::Binder::BloodScreen {

class BloodShaderController final : public Engine::Component {
public:
    static constexpr int MaxValues = 16;
    static constexpr float PieceAngle = 22.5f;
    static constexpr float InversePieceAngle = 1 / PieceAngle;

    STORED_FIELDS(_fadeOutDuration, _delayBeforeFadeOut, _fadeOutEase, _picture)

    // The direction has x to the right and y to the front; the spread is in degrees.
    void FillPieces(Engine::Vector2 direction, float angleDiapason);
    void FillPieceByAngle(float targetAngle);
    void RefreshProperties();

private:
    void OnStart() override;
    void OnUpdate() override { UpdateCoefficients(); }
    void UpdateCoefficients();

    float _fadeOutDuration = 0.75f;
    float _delayBeforeFadeOut = 0.25f;
    Tweens::Ease _fadeOutEase = Tweens::Ease::Linear;
    // Optional. It covers the screen, which is dear to draw, so it is enabled only while a piece is lit.
    Engine::Ref<Engine::Graphic> _picture;

    std::array<float, MaxValues> _coefficients{}, _times{};
    float _duration = 1;
    float _iFadeOutDuration = 1;
    float _screenProportion = 1;
};

}
