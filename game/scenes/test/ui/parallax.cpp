// Layers of a canvas shift against each other with the mouse or the turning of the device, and drift back to rest.
#include "game/core/logging/debug_log.h"
#include "platform/assets/registry.h"
#include "platform/base/clock.h"
#include "platform/canvas/canvas.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"

namespace Scenes::TestUiParticles {

using namespace Engine;

enum class ParallaxInputType { Mouse, Gyroscope };
ENUM_NAMES(ParallaxInputType, Mouse, Gyroscope)

class TransformData {
public:
    STORED_FIELDS(Transform, MoveXModifier, MoveYModifier, MinOffsetCapPct, MaxOffsetCapPct)

    Vector2 BasePosition() const { return _basePosition; }

    // Shift works from this remembered position and not from the current one, so offsets do not
    // pile up from frame to frame. Without a transform the base stays at zero, and Shift later
    // skips the element.
    void RememberBasePosition() {
        if (!Transform) return GameCore::Logging::DebugLog::Warning("Can`t set base position. Transform is null.");
        _basePosition = Transform->AnchoredPosition();
    }

    Ref<RectTransform> Transform;
    float MoveXModifier = 1, MoveYModifier = 1;
    // The bounds of the whole position, in halves of the display.
    Vector2 MinOffsetCapPct{-1}, MaxOffsetCapPct{1};

private:
    Vector2 _basePosition{0};
};

// The layer's modifiers multiply those of its elements: a layer at 2 with an element at 0.5 moves
// that element by the plain offset.
struct ParallaxLayer {
    STORED_FIELDS(LayerMoveXModifier, LayerMoveYModifier, Transforms)

    float LayerMoveXModifier = 1, LayerMoveYModifier = 1;
    std::vector<TransformData> Transforms;
};

class UiParallaxController final : public Component {
public:
    STORED_FIELDS(_inputType, _rootCanvas, _dumpSmoothTime, _dumpMaxSpeed, _pixelsCoefficient, _degreesCoefficient,
                  _layers)

private:
    // Choosing the gyroscope on a device that has none gives false here. ReadInput then returns
    // zero and the layers stay at rest.
    bool UsesGyroscope() const { return _inputType == ParallaxInputType::Gyroscope && Input::HasGyroscope(); }

    void OnStart() override {
        // The canvas size is multiplied by its scale factor to get display pixels. Without a
        // canvas the screen size takes its place.
        _displaySize =
            _rootCanvas ? _rootCanvas->GetRectTransform().Size() * _rootCanvas->ScaleFactor() : Vector2(Screen::Size());
        _centerPivot = _displaySize * 0.5f;
        for (ParallaxLayer& layer : _layers) {
            for (TransformData& element : layer.Transforms) element.RememberBasePosition();
        }
        // Without this the first frame would measure the mouse from zero: a pointer at 800 would
        // give 800 * 0.005 = 4, and the layers would jump to the limit of 1.
        _lastMousePosition = Input::MousePosition();
    }

    void OnEnable() override {
        if (!UsesGyroscope()) return;
        // The former state is saved before the switch, so that OnDisable can put it back.
        _gyroState = Input::GyroscopeEnabled();
        Input::SetGyroscopeEnabled(true);
    }

    void OnDisable() override {
        // The exchange empties the saved state, so the gyroscope is restored once for each time it
        // was switched on here, and left alone if it never was.
        if (const auto before = std::exchange(_gyroState, {})) Input::SetGyroscopeEnabled(*before);
    }

    void OnUpdate() override {
        // New input is added and clamped first, then the layers move, and only then does the value
        // drift towards zero. The clamp stops a long mouse sweep from building up an offset that
        // would take long to fade.
        _acomulatedDelta = glm::clamp(_acomulatedDelta + ReadInput(), -1.0f, 1.0f);
        for (const ParallaxLayer& layer : _layers) Shift(layer);
        _acomulatedDelta = SmoothDamp({_acomulatedDelta, 0}, Vector3(0), _parallaxVelocity, _dumpSmoothTime,
                                      _dumpMaxSpeed, Time::Delta());
    }

    Vector2 ReadInput() {
        // The axes are swapped on purpose of the geometry: turning about the y axis shifts the
        // layers sideways, and turning about x shifts them up or down.
        if (UsesGyroscope())
            return Vector2(Input::GyroscopeRate().y, Input::GyroscopeRate().x) * _degreesCoefficient * DegreesToRadians;
        if (_inputType != ParallaxInputType::Mouse) return Vector2(0);
        // The exchange returns the old position while storing the new one, so this is the movement
        // since the last frame. A move of 100 pixels gives 100 * 0.005 = 0.5.
        return (Input::MousePosition() - std::exchange(_lastMousePosition, Input::MousePosition())) *
               _pixelsCoefficient;
    }

    void Shift(const ParallaxLayer& layer) const {
        // On a display 1920 wide the half is 960, so an accumulated 0.5 with a layer modifier of 1
        // gives 480. An element modifier of 0.1 then moves that element by 48.
        const Vector2 offset =
            _centerPivot * _acomulatedDelta * Vector2(layer.LayerMoveXModifier, layer.LayerMoveYModifier);
        for (const TransformData& element : layer.Transforms) {
            if (!element.Transform) continue;
            const Vector2 position =
                element.BasePosition() + offset * Vector2(element.MoveXModifier, element.MoveYModifier);
            // The limit applies to base and offset together. With a half width of 960 and a cap of
            // 1, a base of 900 shifted by 200 stops at 960.
            element.Transform->SetAnchoredPosition(
                glm::clamp(position, element.MinOffsetCapPct * _centerPivot, element.MaxOffsetCapPct * _centerPivot));
        }
    }

    ParallaxInputType _inputType = ParallaxInputType::Mouse;
    Ref<Canvas> _rootCanvas;
    float _dumpSmoothTime = 1, _dumpMaxSpeed = 1;
    float _pixelsCoefficient = 0.005f, _degreesCoefficient = 5;
    std::vector<ParallaxLayer> _layers;

    Vector2 _displaySize{0}, _centerPivot{0}, _lastMousePosition{0};
    Vector2 _acomulatedDelta{0};  // each axis in -1..1
    // SmoothDamp keeps its speed here between frames, so it must not be reset while the layers
    // drift back.
    Vector3 _parallaxVelocity{0};
    // Whether the gyroscope was on before this switched it on.
    std::optional<bool> _gyroState;
};
REGISTER_TYPE(UiParallaxController)

}
