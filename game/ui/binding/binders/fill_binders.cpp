// Binders that show numbers as fill levels, and those that give images their sprites, colours and textures.
#include "game/ui/binding/binders/fill_item_binder.h"
#include "platform/assets/registry.h"
#include "platform/base/clock.h"
#include "platform/canvas/controls/slider.h"
#include "platform/canvas/events/pointer_relay.h"
#include "platform/canvas/graphics/image.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/rx/sources.h"
#include "platform/tween/tween.h"

namespace GameCore::UserInterfaceFramework::Binder {

// The inverse of the mapping in RefreshValue. With fills from 0 to 1 and values from 10 to 30, an
// input of 0.25 gives 10 + 0.25 * 20 / 1 = 15. The two fill limits must differ, because their
// difference is the divisor. An input outside the fill range gives a value outside the minimum and
// maximum.
float FillItemBinder::MapInputToValue(float inputValue) const {
    return _minValue + (inputValue - _minFillValue) * (_maxValue - _minValue) / (_maxFillValue - _minFillValue);
}

void FillItemBinder::OnBind(BindContext&) {
    // The limits are bound ahead of the value, so that a value delivered while binding is mapped
    // with the limits already in place.
    Binds().Bind<float>(_minValueBindKey, this, &FillItemBinder::MinValueChanged);
    Binds().Bind<float>(_maxValueBindKey, this, &FillItemBinder::MaxValueChanged);
    Binds().Bind<float>(_deltaValueBindKey, this, [this](float data) { _delta = data; });
    Binds().Bind(_valueBindKey, GetObservableValue(), this, [this](float data) { Change(_value, data); });
    Binds().TextData(_valueOutputKey, _valueTextOutput);
}

// The fields are reset directly and not through Change, so unbinding draws nothing and the last
// fill stays visible. A next binding without limit keys then starts from the range 0 to 1.
void FillItemBinder::OnUnbind() {
    _delta = _minValue = _value = 0;
    _maxValue = 1;
}

void FillItemBinder::OnLateUpdate() {
    // Growth stops at the maximum: at 9.9 with a delta of 5 and a frame of 0.1 seconds, 10.4 is
    // cut to 10. A delta of zero or below moves nothing, and a value already above the maximum is
    // pulled down to it.
    if (_delta > 0) Change(_value, std::min(_value + _delta * Engine::Time::Delta(), _maxValue));
}

void FillItemBinder::MinValueChanged(float data) {
    // Judged with the new minimum before Change stores it, because Change redraws at once and
    // RefreshValue divides by the difference. Going from 0..1 to 10..20, the minimum arrives first
    // and 1 - 10 is negative, so that redraw is skipped; the maximum then makes the range valid
    // and draws.
    _rangeIsValid = _maxValue - data > Engine::Epsilon;
    Change(_minValue, data);
}

void FillItemBinder::MaxValueChanged(float data) {
    _rangeIsValid = data - _minValue > Engine::Epsilon;
    Change(_maxValue, data);
}

void FillItemBinder::Change(float& field, float data) {
    field = data;
    RefreshValue();
}

void FillItemBinder::RefreshValue() {
    // Text and fill both keep their last state while the range is empty or reversed. The new field
    // is stored already, so the next valid limit shows it.
    if (!_rangeIsValid) return;
    _valueTextOutput.SetValue(_value);
    // With values from 10 to 30 and fills from 0.1 to 0.9, a value of 15 gives 0.1 + 5 * 0.8 / 20
    // = 0.3.
    OnRefreshValue(_minFillValue + (_value - _minValue) * (_maxFillValue - _minFillValue) / (_maxValue - _minValue));
}

class SliderBinder final : public FillItemBinder {
public:
    STORED_FIELDS_WITH(FillItemBinder, _endDrugSignalKey)

private:
    void OnBind(BindContext& bindContext) override {
        FillItemBinder::OnBind(bindContext);
        if (!DataBinding::IsValidKey(_endDrugSignalKey)) return;
        auto& released = Engine::PointerRelay::On(GetNode(), Engine::PointerMessage::Up);
        // The value is read from the slider at the moment of release, and is mapped back from the
        // fill before it is sent.
        Binds().Trigger(_endDrugSignalKey, Rx::FromEvent(this, released, [this](const Engine::PointerEvent&) {
                            return MapInputToValue(Own<Engine::Slider>().Value());
                        }));
    }

    Rx::Observable<float> GetObservableValue() override {
        return Rx::FromEvent(this, Own<Engine::Slider>().ValueChanged,
                             [this](float fill) { return MapInputToValue(fill); });
    }

    // ValueChanged feeds the value's key, so a setter that raised it would send bound data
    // straight back as if the user had moved the slider.
    void OnRefreshValue(float value) override { Own<Engine::Slider>().SetValueSilently(value); }

    std::string _endDrugSignalKey;
};
REGISTER_TYPE(SliderBinder)

namespace Image {

using SpriteRef = Engine::Ref<Engine::Sprite>;

// Shows what is missing, not what is there.
class FilledImageWithDeltaBinder final : public FillItemBinder {
    void OnRefreshValue(float value) override { Own<Engine::Image>().SetFillAmount(1 - value); }
};
REGISTER_TYPE(FilledImageWithDeltaBinder)

enum class FilledDirectionTween { WithoutTween, AnyWay, IncreaseWay, DecreaseWay };
ENUM_NAMES(FilledDirectionTween, WithoutTween, AnyWay, IncreaseWay, DecreaseWay)

class FilledImageBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_valueBindKey, _tween, _tweenDuration)

private:
    void OnBind(BindContext&) override { Binds().Bind<float>(_valueBindKey, this, &FilledImageBinder::FillTo); }

    void FillTo(float value) {
        using enum FilledDirectionTween;
        // The old tween ends before the fill is read, so a new glide starts from what is shown now
        // and two tweens never write to the same image.
        _running.Kill();
        auto& image = Own<Engine::Image>();
        const float difference = value - image.FillAmount();
        // With IncreaseWay, 0.2 to 0.8 glides while 0.8 to 0.2 jumps. WithoutTween matches neither
        // comparison, so it always jumps.
        const bool glides =
            difference != 0 && (_tween == AnyWay || _tween == (difference > 0 ? IncreaseWay : DecreaseWay));
        if (!glides) return image.SetFillAmount(value);
        // The duration scales with the distance, which keeps the average speed the same: at 1.5
        // seconds for a full change, 0.2 to 0.8 takes 0.9 seconds.
        _running = Tweens::To(image, &Engine::Image::FillAmount, &Engine::Image::SetFillAmount, value,
                              std::abs(difference) * _tweenDuration);
    }

    std::string _valueBindKey;
    FilledDirectionTween _tween = FilledDirectionTween::AnyWay;
    // For a change from empty to full.
    float _tweenDuration = 1.5f;
    Tweens::Tween _running;
};
REGISTER_TYPE(FilledImageBinder)

// An image whose binder has gone shows nothing.
class SpriteBinderBase : public ViewBinderBase {
    void OnUnbind() final {
        if (const auto image = GetComponent<Engine::Image>()) image->SetSprite({});
    }
};

class UiImageBinder final : public SpriteBinderBase {
public:
    STORED_FIELDS(_spriteKey)

private:
    void OnBind(BindContext&) override {
        auto& image = Own<Engine::Image>();
        // Cleared ahead of the binding, so the image does not show the sprite it was authored with
        // while it waits for a bound one.
        image.SetSprite({});
        if (!Binds().Bind<SpriteRef>(_spriteKey, &image, &Engine::Image::SetSprite))
            throw Engine::ArgumentError("The image binder has no key", "_spriteKey");
    }

    std::string _spriteKey;
};
REGISTER_TYPE(UiImageBinder)

class UiImageSetBinder final : public SpriteBinderBase {
public:
    STORED_FIELDS(_spriteIdxKey, _sprites)

private:
    void OnBind(BindContext&) override {
        Binds().Bind<int>(_spriteIdxKey, this, [this](int index) {
            // An index outside the list leaves the previous sprite in place: with three sprites,
            // -1 and 3 are both ignored.
            if (index >= 0 && index < std::ssize(_sprites)) Own<Engine::Image>().SetSprite(_sprites[index]);
        });
    }

    std::string _spriteIdxKey;
    std::vector<SpriteRef> _sprites;
};
REGISTER_TYPE(UiImageSetBinder)

enum class ColorMixingMode { DisableMixing, MixWithCurrent, MixWithBuffered };
ENUM_NAMES(ColorMixingMode, DisableMixing, MixWithCurrent, MixWithBuffered)

// The image gets its own colour back on unbinding, so that a pooled view mixes from the same start each time.
class UiImageColorBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_colorKey, _mixing)

private:
    static constexpr float MixedColorCoef = 0.5f;

    void OnBind(BindContext&) override {
        _image = Own<Engine::Image>();
        // Taken before the key is bound, since a colour delivered during binding would otherwise
        // be cached as the image's own.
        _cachedColor = _image->GetColor();
        if (!Binds().Bind<Engine::Color>(_colorKey, this, &UiImageColorBinder::ColorChanged))
            throw Engine::ArgumentError("Incorrect color binder key.");
    }

    void OnUnbind() override {
        if (_image) _image->SetColor(_cachedColor);
    }

    void ColorChanged(Engine::Color color) {
        if (_mixing == ColorMixingMode::DisableMixing) return _image->SetColor(color);
        // MixWithCurrent builds on its own results: a channel at 1 that receives 0 twice goes to
        // 0.5 and then 0.25. MixWithBuffered starts from the cached colour each time and stays at
        // 0.5.
        const Engine::Color other = _mixing == ColorMixingMode::MixWithCurrent ? _image->GetColor() : _cachedColor;
        _image->SetColor((other + color) * MixedColorCoef);
    }

    std::string _colorKey;
    ColorMixingMode _mixing = ColorMixingMode::DisableMixing;
    Engine::Ref<Engine::Image> _image;
    Engine::Color _cachedColor = Engine::Color::White();
};
REGISTER_TYPE(UiImageColorBinder)

class UiRawImageBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_textureKey, _colorKey)

    void TextureChanged(Engine::Ref<Engine::Texture> texture) {
        Own<Engine::RawImage>().SetTexture(std::move(texture));
    }
    void ColorChanged(Engine::Color color) { Own<Engine::RawImage>().SetColor(color); }

private:
    void OnBind(BindContext&) override {
        // Unlike in UiImageBinder, the results of both binds are ignored, so either key may be
        // left out.
        Binds().Bind<Engine::Ref<Engine::Texture>>(_textureKey, this, &UiRawImageBinder::TextureChanged);
        Binds().Bind<Engine::Color>(_colorKey, this, &UiRawImageBinder::ColorChanged);
    }

    std::string _textureKey, _colorKey;
};
REGISTER_TYPE(UiRawImageBinder)

}

}
