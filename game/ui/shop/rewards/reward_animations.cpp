// The view components of the reward screens. Only content names them.
#include "game/ui/menu/tweens/tween_binders.h"
#include "platform/assets/registry.h"
#include "platform/canvas/rect_transform.h"
#include "platform/tween/transform_tweens.h"

namespace GameLayer::UserInterface::Panels::Rewards {

using TweenAnimation::Binder::BindContext;
using TweenAnimation::Binder::SimpleViewAnimationBinderBase;
using TweenAnimation::Binder::ViewBinderBase;
using TweenAnimation::Control::SimpleViewAnimationControlBase;

// Adds nothing to its base. The separate type gives content a name to refer to and lets the binder
// below find exactly this kind of control.
class RewardsAnimationControl final : public SimpleViewAnimationControlBase {};
class RewardsAnimationBinder final : public SimpleViewAnimationBinderBase<RewardsAnimationControl> {};
REGISTER_TYPE(RewardsAnimationControl)
REGISTER_TYPE(RewardsAnimationBinder)

class BatteryMovementAnimationControl final : public SimpleViewAnimationControlBase {};
class BatteryMovementAnimationBinder final : public SimpleViewAnimationBinderBase<BatteryMovementAnimationControl> {};
REGISTER_TYPE(BatteryMovementAnimationControl)
REGISTER_TYPE(BatteryMovementAnimationBinder)

// Plays whatever has been scheduled on the controls of its manager.
class GameRewardsAnimationControl final : public Engine::Component {
public:
    STORED_FIELDS(_tweenManager)

    void Run(bool isForce) {
        // Started even when forced, so that the scheduled changes are under way before
        // ForceComplete takes them to their end.
        _tweenManager->Run();
        if (isForce) _tweenManager->ForceComplete();
    }

    void Reset() {
        // The manager may not be set, and unbinding still has to work then.
        if (_tweenManager) _tweenManager->Break();
    }

    // Only when a run ends by itself.
    Engine::Event<> Complete;

private:
    void OnEnable() override {
        // Followed only while the component is enabled. The handler captures this, so OnDisable
        // has to drop it.
        _relay = _tweenManager->Complete.Add(this, [this] { Complete(); });
    }
    void OnDisable() override { _relay.Dispose(); }

    Engine::Ref<TweenAnimation::ExecutiveTweenManager> _tweenManager;
    Engine::Subscription _relay;
};
REGISTER_TYPE(GameRewardsAnimationControl)

// The view's side of a TweenGroupRunner.
class GameRewardsAnimationBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_executeKey, _completeKey, _control)

private:
    void OnBind(BindContext&) override {
        if (!_control) _control = Own<GameRewardsAnimationControl>();
        // The value of the command arrives as isForce, so one key serves both ordinary and forced
        // runs.
        Binds().Signal<bool>(_executeKey, _control.Get(), &GameRewardsAnimationControl::Run);
        Binds().Trigger(_completeKey, Rx::FromEvent(*_control, _control->Complete));
    }

    void OnUnbind() override {
        // Breaks off a run in progress, so that it doesn't go on after the view has lost its
        // presenter.
        if (_control) _control->Reset();
    }

    // Set in content. They have to match the names a presenter registers, such as
    // ExecuteTweenRewards and CompleteTweenRewards.
    std::string _executeKey, _completeKey;
    Engine::Ref<GameRewardsAnimationControl> _control;  // by default the one on the same node
};
REGISTER_TYPE(GameRewardsAnimationBinder)

namespace DailyRewardButton {

// Wobbles and pulses a button, to say that a reward waits.
class DailyRewardButtonAnimation final : public Engine::Component {
public:
    STORED_FIELDS(_target, _scaleEase)

    void BeginAnimation() {
        // The sequence is built at the first start and reused afterwards, so repeated starts don't
        // stack several tweens on one target.
        if (_sequence)
            _sequence.Play();
        else
            MakeSequence();
    }

    // Pauses rather than ends, so the next BeginAnimation goes on from the same point of the
    // wobble.
    void EndAnimation() { _sequence.Pause(); }

private:
    // Enabling the node again does not resume the animation; that takes another BeginAnimation.
    void OnDisable() override { EndAnimation(); }

    void MakeSequence() {
        // Six passes of 0.5 take 3, the same length as the punch they are joined to. With Yoyo an
        // even number of passes ends at the starting scale, so the endless sequence repeats
        // without a jump.
        const Tweens::Tween pulse = Tweens::Scale(*_target, Engine::Vector3(1.15f), 0.5f);
        _sequence = Tweens::Sequence(this)
                        .Append(Tweens::PunchRotation(*_target, {0, 0, -15}, 3, 3, 0.2f))
                        .Join(pulse.SetEase(_scaleEase).SetLoops(6, Tweens::LoopType::Yoyo));
        _sequence.SetLoops(Tweens::Endless);
    }

    Engine::Ref<Engine::RectTransform> _target;
    Tweens::Ease _scaleEase = Tweens::Ease::InOutSine;
    Tweens::Sequence _sequence;
};
REGISTER_TYPE(DailyRewardButtonAnimation)

class DailyRewardButtonAnimationBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_activeKey)

private:
    void OnBind(BindContext&) override {
        Binds().Bind<bool>(_activeKey, this, &DailyRewardButtonAnimationBinder::OnActiveChanged);
    }

    void OnActiveChanged(bool active) {
        // The animation is expected on the same node as this binder.
        auto& animation = Own<DailyRewardButtonAnimation>();
        if (active)
            animation.BeginAnimation();
        else
            animation.EndAnimation();
    }

    // Names a bool property: true starts the animation and false pauses it.
    std::string _activeKey;
};
REGISTER_TYPE(DailyRewardButtonAnimationBinder)

}
}
