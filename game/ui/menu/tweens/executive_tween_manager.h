// Several tween controls played as one, and a view's show and hide animation made of two such sets.
#pragma once

#include "game/ui/menu/tweens/tween_controls.h"

namespace GameLayer::UserInterface::Panels::TweenAnimation {

class ExecutiveTweenManager final : public Engine::Component {
public:
    STORED_FIELDS(_positionTween, _rotationTween, _scaleTween, _alphaTween, _numberTween, _sliderTween, _textTween)

    // Breaks the run before, and starts every control at the same moment.
    void Run();
    // Everything jumps to its end. Only a warning unless it is playing.
    void ForceComplete() { _run.ForceComplete(); }
    // Everything stays where it is.
    void Break() { _run.Break(); }

    // Only when the run ends by itself.
    Engine::Event<> Complete;

private:
    template <class T>
    using Controls = std::vector<Engine::Ref<T>>;

    Controls<Control::PositionTweenControl> _positionTween;
    Controls<Control::RotationTweenControl> _rotationTween;
    Controls<Control::ScaleTweenControl> _scaleTween;
    Controls<Control::AlphaTweenControl> _alphaTween;
    Controls<Control::NumberTweenControl> _numberTween;
    Controls<Control::SliderValueTweenControl> _sliderTween;
    Controls<Control::SliderTextTweenControl> _textTween;
    GameCore::UserInterfaceFramework::TweenAnimation::Control::TweenRun _run;
};

namespace Control {

// Each screen that uses it derives a class of its own, and registers that.
class SimpleViewAnimationControlBase : public Engine::Component {
public:
    STORED_FIELDS(_showingManager, _hidingManager)

    void Show(bool isForce) { Play(*_showingManager, *_hidingManager, isForce); }
    void Hide(bool isForce) { Play(*_hidingManager, *_showingManager, isForce); }
    // Both animations stop where they are.
    void Reset();

    // Only for an animation that ends by itself while the control is enabled.
    Engine::Event<> Showed;
    Engine::Event<> Hidden;

protected:
    SimpleViewAnimationControlBase() = default;

    void OnEnable() override;
    void OnDisable() override;

private:
    static void Play(ExecutiveTweenManager& wanted, ExecutiveTweenManager& opposite, bool isForce);
    void OnShowingComplete() { Showed(); }
    void OnHidingComplete() { Hidden(); }

    Engine::Ref<ExecutiveTweenManager> _showingManager, _hidingManager;
};

}
}
