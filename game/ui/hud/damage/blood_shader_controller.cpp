/*
 * Shows hits as a red screen edge or as one turning picture. The controller keeps a remaining time
 * and a strength for each piece: a hit sets both, and the update on each frame counts the times
 * down and publishes the strengths to the shaders. One binder passes directions from a signal to
 * the controller on its node. The other needs no controller and fades its own image with a tween.
 */
#include "game/ui/hud/damage/blood_shader_controller.h"

#include "game/ui/binding/binders/view_binder_base.h"
#include "platform/assets/registry.h"
#include "platform/base/clock.h"
#include "platform/base/random.h"
#include "platform/canvas/graphics/image.h"
#include "platform/render/material.h"
#include "platform/render/screen.h"
#include "platform/tween/tween.h"

namespace GameLayer::UserInterface::Binder::BloodScreen {

using GameCore::UserInterfaceFramework::Binder::ViewBinderBase;
using GameCore::UserInterfaceFramework::DataBinding::BindContext;

REGISTER_TYPE(BloodShaderController)

void BloodShaderController::OnStart() {
    _screenProportion = static_cast<float>(Engine::Screen::Height()) / static_cast<float>(Engine::Screen::Width());
    RefreshProperties();
}

void BloodShaderController::RefreshProperties() {
    // The update reads these cached values, so a change to either stored duration has no effect
    // until this runs again.
    _duration = _fadeOutDuration + _delayBeforeFadeOut;
    _iFadeOutDuration = 1 / _fadeOutDuration;
}

void BloodShaderController::FillPieces(Engine::Vector2 direction, float angleDiapason) {
    // Scaling x by height over width fits the direction to the screen's shape: at 1920 by 1080, x
    // shrinks to 0.5625 of itself.
    const Engine::Vector2 onScreen = Engine::Normalized(Engine::Vector2(_screenProportion * direction.x, direction.y));
    // Zero is straight behind, and the left side is positive: a hit from the left gives 90, one
    // from the right -90.
    const float angle = Engine::Angle(onScreen, {0, -1}) * (onScreen.x > 0 ? -1.0f : 1.0f);
    if (angleDiapason < PieceAngle) return FillPieceByAngle(angle);
    // Both ends are lit: a spread of 45 around 0 visits -22.5, 0 and 22.5, which are pieces 15, 0
    // and 1.
    for (float at = angle - angleDiapason / 2; at <= angle + angleDiapason / 2; at += PieceAngle) FillPieceByAngle(at);
}

void BloodShaderController::FillPieceByAngle(float targetAngle) {
    // The remainder of a negative number is negative in C++, hence the second wrap: -90 degrees
    // gives -4, then 12.
    const int piece = (Engine::RoundToInt(targetAngle * InversePieceAngle) % MaxValues + MaxValues) % MaxValues;
    _coefficients[piece] = 1;
    _times[piece] = _duration;
}

void BloodShaderController::UpdateCoefficients() {
    static const auto BloodPropertyKey = Engine::Shader::PropertyToId("BloodCoefs");
    for (int i = 0; i < MaxValues; ++i) {
        if (_times[i] < 0) {
            _coefficients[i] = 0;
            continue;
        }
        _times[i] -= Engine::Time::SmoothDelta();
        // During the delay the strength stays at the 1 that the hit gave it.
        if (_times[i] >= _fadeOutDuration) continue;
        // The input falls from 1 to 0, so the ease runs backwards; by default, 0.375 seconds left
        // gives 0.5. The outer clamp holds eases that overshoot.
        _coefficients[i] =
            Engine::Clamp01(Tweens::Evaluate(_fadeOutEase, Engine::Clamp01(_times[i] * _iFadeOutDuration)));
    }
    Engine::Shader::Globals().SetFloats(BloodPropertyKey, _coefficients);
    if (_picture) _picture->SetEnabled(std::ranges::max(_coefficients) > 0);
}

// Lights the piece of each direction that arrives.
class BloodScreenManagerBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_signalKey)

private:
    void OnBind(BindContext&) override {
        constexpr float OnePiece = 10;
        Binds().Signal<Engine::Vector2>(_signalKey, this, [this](Engine::Vector2 direction) {
            Own<BloodShaderController>().FillPieces(direction, OnePiece);
        });
    }

    std::string _signalKey;
};
REGISTER_TYPE(BloodScreenManagerBinder)

// The simple kind: one picture, turned by its material towards a direction in radians, that fades out.
class BloodScreenBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_signalKey, _fadeColor, _tweenDuration, _ease)

    void Test() { ShowBlood(Engine::Random::Shown().Range(0, 2 * Engine::Pi)); }

private:
    void OnAwake() override {
        auto& image = Own<Engine::RawImage>();
        // A copy keeps the rotation of this picture out of the material it was given. Without a
        // material, the picture fades but does not turn.
        if (image.GetMaterial()) image.SetMaterial(_targetMaterial = image.GetMaterial()->Copy());
    }

    void OnBind(BindContext&) override { Binds().Signal<float>(_signalKey, this, &BloodScreenBinder::ShowBlood); }

    void ShowBlood(float radianDir) {
        static const auto Rotation = Engine::Shader::PropertyToId("_Rotate");
        if (_targetMaterial) _targetMaterial->SetFloat(Rotation, radianDir);
        Tweens::To(Own<Engine::RawImage>(), &Engine::Graphic::GetColor, &Engine::Graphic::SetColor,
                   Engine::Color::Clear(), _tweenDuration)
            .From(_fadeColor)
            .SetEase(_ease)
            .SetId(this);
    }

    std::string _signalKey;
    Engine::Color _fadeColor = Engine::Color::Red();
    float _tweenDuration = 2;
    Tweens::Ease _ease = Tweens::Ease::Linear;
    Engine::Ref<Engine::Material> _targetMaterial;
};
REGISTER_TYPE(BloodScreenBinder)

}
