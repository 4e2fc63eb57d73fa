// How views come and go: by a fade, or through an animator. Only content names these.
#include "game/ui/routes/views/view_base.h"
#include "platform/animation/animator.h"
#include "platform/assets/registry.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/graphics/image.h"
#include "platform/rx/composite_disposable.h"
#include "platform/tween/tween.h"

namespace GameCore::UserInterfaceFramework::Views {

namespace StateMachines {

// Turns entering and leaving an animator state into events. The overrides are final, so subclasses
// differ only by type, which is what GetBehaviour looks them up by.
class UiStateMachineBase : public Engine::StateBehaviour {
public:
    Engine::Event<> OnEnter, OnExit;

private:
    void OnStateEnter() final { OnEnter(); }
    void OnStateExit() final { OnExit(); }
};

// These mark the states that play the show and the hide.
class UiStateMachineShowing final : public UiStateMachineBase {};
class UiStateMachineHiding final : public UiStateMachineBase {};
REGISTER_SUBTYPE(Engine::StateBehaviour, UiStateMachineShowing)
REGISTER_SUBTYPE(Engine::StateBehaviour, UiStateMachineHiding)

}

// Plays show and hide by flipping one bool of the animator, whose own transitions do the rest. The
// stored callback runs when the animator leaves the marked state, not when the bool changes.
class ViewElementAnimator final : public ViewAnimationBase {
public:
    STORED_FIELDS(_animatorBoolKey, _hidedTrigger, _showedTrigger)

    void ShowAnimation(Engine::Callback<> showedCallback) override {
        // Stored before the bool is set, so that the exit of the showing state finds the new
        // callback.
        _showCallback = std::move(showedCallback);
        ViewAnimator().SetBool(Engine::AnimatorKey(_animatorBoolKey), true);
    }

    void HideAnimation(Engine::Callback<> hiddenCallback) override {
        _hideCallback = std::move(hiddenCallback);
        ViewAnimator().SetBool(Engine::AnimatorKey(_animatorBoolKey), false);
    }

    void ResetAnimation(bool hidden) override {
        // Only fires a trigger; the bool and the stored callbacks keep their values.
        ViewAnimator().SetTrigger(Engine::AnimatorKey(hidden ? _hidedTrigger : _showedTrigger));
    }

private:
    void OnEnable() override {
        const auto showing = ViewAnimator().GetBehaviour<StateMachines::UiStateMachineShowing>();
        const auto hiding = ViewAnimator().GetBehaviour<StateMachines::UiStateMachineHiding>();
        // Checked before subscribing, so a failure leaves no subscription behind.
        if (!showing || !hiding)
            throw Engine::InvalidOperationError("The animator of '" + Name() + "' lacks a showing or a hiding state");
        _exits.Add(showing->OnExit.Add(this, [this] { _showCallback(); }));
        _exits.Add(hiding->OnExit.Add(this, [this] { _hideCallback(); }));
    }

    // Pairs with OnEnable; without it, each new enabling would add another subscription and
    // callbacks would run more than once.
    void OnDisable() override { _exits.Clear(); }
    Engine::Animator& ViewAnimator() const { return *GetComponent<Engine::Animator>(); }

    // These have to match the parameter names in the animator.
    std::string _animatorBoolKey = "isShowing", _hidedTrigger = "hide", _showedTrigger = "show";
    Engine::Callback<> _hideCallback, _showCallback;
    Rx::CompositeDisposable _exits;
};
REGISTER_TYPE(ViewElementAnimator)

class ViewElementFadeBase : public ViewAnimationBase {
public:
    STORED_FIELDS(_canvasGroup, _showTime, _hideTime, _showEase, _hideEase)

    void ShowAnimation(Engine::Callback<> showedCallback) final {
        // A show starts from 0 even if a hide was halfway, whereas a hide starts from the current
        // alpha.
        Group().SetAlpha(0);
        OnShowAnimation();
        // The view stays at 0 during the delay, so by default the callback comes about 0.04 + 0.5
        // = 0.54 seconds after the call.
        FadeTo(1, _showTime).SetEase(_showEase).SetDelay(ShowDelay).OnComplete(std::move(showedCallback));
    }

    void HideAnimation(Engine::Callback<> hiddenCallback) final {
        // The hook waits for the end of the fade, so an effect lasts as long as the view can be
        // seen, and it runs before the callback, so whoever is told of the hide finds the effect
        // already ended.
        FadeTo(0, _hideTime).SetEase(_hideEase).OnComplete(this, [this, hiddenCallback] {
            OnHideAnimation();
            hiddenCallback();
        });
    }

    // A fade left running would go on under the view's next user.
    void ResetAnimation(bool hidden) final {
        _fade.Kill();
        Group().SetAlpha(hidden ? 0 : 1);
        OnResetAnimation();
    }

protected:
    virtual void OnShowAnimation() {}
    virtual void OnHideAnimation() {}
    virtual void OnResetAnimation() {}

private:
    static constexpr float ShowDelay = 0.04f;

    // A view that is opened hidden must not flash up.
    void OnAwake() final { Group().SetAlpha(0); }

    Engine::CanvasGroup& Group() const { return _canvasGroup ? *_canvasGroup : *GetComponent<Engine::CanvasGroup>(); }

    Tweens::Tween FadeTo(float alpha, float seconds) {
        // Two fades at once would both write the same alpha, so the older one goes first.
        _fade.Kill();
        return _fade = Tweens::To(Group(), &Engine::CanvasGroup::Alpha, &Engine::CanvasGroup::SetAlpha, alpha, seconds);
    }

    // By default the one on the same node.
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    float _showTime = 0.5f, _hideTime = 0.25f;
    Tweens::Ease _showEase = Tweens::Ease::Linear, _hideEase = Tweens::Ease::Linear;
    Tweens::Tween _fade;
};

// The plain fade, which leaves the hooks empty.
class ViewElementFade final : public ViewElementFadeBase {};
REGISTER_TYPE(ViewElementFade)

class ViewElementBlurSnapshot final : public ViewElementFadeBase {
public:
    STORED_FIELDS_WITH(ViewElementFadeBase, _effect)

private:
    void OnShowAnimation() override { _effect->Show(); }
    void OnHideAnimation() override { _effect->Hide(); }

    // Unlike the canvas group this has no fallback, so it must be set before the first show or
    // hide.
    Engine::Ref<Engine::BlurPanel> _effect;
};
REGISTER_TYPE(ViewElementBlurSnapshot)

}
