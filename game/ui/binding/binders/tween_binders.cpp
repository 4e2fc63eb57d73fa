// Binders through which a presenter fades, scales and moves a node, and hears when that is done.
#include "game/ui/binding/binders/view_binder_base.h"
#include "platform/assets/registry.h"
#include "platform/canvas/canvas.h"
#include "platform/tween/transform_tweens.h"

namespace GameCore::UserInterfaceFramework::Binder::Glidex {

class GlidexCanvasGroupAlphaBinder final : public ViewBinderBase {
public:
    // The duration isn't stored with the other fields: it stays 0 until a bound value arrives, and
    // then keeps that value across later binds.
    STORED_FIELDS(_alphaKey, _tweenDurationKey, _ease)

private:
    void OnBind(BindContext&) override {
        // The alpha is bound ahead of the duration, so a value delivered during the first bind
        // finds the duration at 0 and is set at once, without a fade.
        Binds().Bind<float>(_alphaKey, this, &GlidexCanvasGroupAlphaBinder::FadeTo);
        Binds().Bind<float>(_tweenDurationKey, this, [this](float seconds) { _tweenDuration = seconds; });
    }

    void FadeTo(float alpha) {
        using Engine::CanvasGroup;
        auto& group = Own<CanvasGroup>();
        // Caps at the top alone: 1.5 becomes 1, while 0.4 passes as it is.
        const float target = std::min(alpha, 1.0f);
        // The old fade has to stop before either branch, or it would go on writing its own alpha
        // over the new one.
        _fade.Kill();
        if (_tweenDuration <= 0) return group.SetAlpha(target);
        _fade = Tweens::To(group, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha, target, _tweenDuration).SetEase(_ease);
    }

    std::string _alphaKey, _tweenDurationKey;
    Tweens::Ease _ease = Tweens::Ease::Linear;
    float _tweenDuration = 0;
    Tweens::Tween _fade;
};
REGISTER_TYPE(GlidexCanvasGroupAlphaBinder)

class GlidexScaleBinder : public ViewBinderBase {
public:
    STORED_FIELDS(_tweenSignalKey, _tweenCompleteKey, _tweenDurationKey, _duration, _ease)

protected:
    // Starts one tween for each signal and returns it, so that an override can go on configuring
    // it. The duration is read here, so a changed one applies from the next signal on.
    virtual Tweens::Tween ScaleTo(Engine::Vector2 scale) {
        return Tweens::Scale(GetTransform(), {scale, 0}, _duration).SetEase(_ease).OnComplete(this, [this] {
            _tweenComplete.Execute();
        });
    }

private:
    // Final, so a derived binder varies only ScaleTo, which the signal handler below calls
    // virtually.
    void OnBind(BindContext&) final {
        Binds().Bind<float>(_tweenDurationKey, this, [this](float seconds) { _duration = seconds; });
        Binds().Signal<Engine::Vector2>(_tweenSignalKey, this, [this](Engine::Vector2 scale) { ScaleTo(scale); });
        Binds().Trigger(_tweenCompleteKey, _tweenComplete);
    }

    std::string _tweenSignalKey, _tweenCompleteKey, _tweenDurationKey;
    float _duration = 1;
    Tweens::Ease _ease = Tweens::Ease::Linear;
    Rx::ReactiveCommand<> _tweenComplete;
};
REGISTER_TYPE(GlidexScaleBinder)

class GlidexLoopScaleBinder final : public GlidexScaleBinder {
public:
    STORED_FIELDS_WITH(GlidexScaleBinder, _loopType, _loopCount)

private:
    // A pulse that began in the middle of another would swing back to the wrong size.
    Tweens::Tween ScaleTo(Engine::Vector2 scale) override {
        _pulse.Complete();
        return _pulse = GlidexScaleBinder::ScaleTo(scale).SetLoops(_loopCount, _loopType);
    }

    Tweens::LoopType _loopType = Tweens::LoopType::Yoyo;
    // Two yoyo loops are one way out and one back: a pulse from scale 1 to 1.2 ends at 1 again.
    int _loopCount = 2;
    Tweens::Tween _pulse;
};
REGISTER_TYPE(GlidexLoopScaleBinder)

class GlidexMoveBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_moveKey, _completeKey, _duration)

private:
    using Order = std::pair<bool, Engine::Vector2>;

    void OnBind(BindContext&) override {
        Binds().Bind<Order>(_moveKey, this, &GlidexMoveBinder::Move);
        Binds().Trigger(_completeKey, _completed);
    }

    void Move(const Order& order) {
        // An order whose flag is false starts nothing, and its position is ignored.
        if (!order.first) return;
        Tweens::Move(GetTransform(), {order.second, 0}, _duration)
            .SetEase(Tweens::Ease::InSine)
            .OnComplete(this, [this] { _completed.OnNext(); });
    }

    std::string _moveKey, _completeKey;
    // Set by content alone; no key changes it, unlike the durations above.
    float _duration = 0.4f;
    Rx::Subject<> _completed;
};
REGISTER_TYPE(GlidexMoveBinder)

}
