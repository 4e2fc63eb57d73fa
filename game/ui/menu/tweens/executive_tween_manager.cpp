/*
 * Joins the runs of several tween controls into one sequence, and plays a view's show and hide
 * animations as two such sets, of which starting one stops the other.
 */
#include "game/ui/menu/tweens/executive_tween_manager.h"

#include "platform/assets/registry.h"

namespace GameLayer::UserInterface::Panels::TweenAnimation {

REGISTER_TYPE(ExecutiveTweenManager)

void ExecutiveTweenManager::Run() {
    const Tweens::Sequence sequence = _run.Begin({this, [this] { Complete(); }});
    const auto join = [&sequence](const auto& controls) {
        // Join puts each run beside the others, not after them, so the longest one decides when
        // the whole sequence ends.
        for (const auto& control : controls) sequence.Join(control->Run());
    };
    join(_positionTween);
    join(_rotationTween);
    join(_scaleTween);
    join(_alphaTween);
    join(_numberTween);
    join(_sliderTween);
    join(_textTween);
}

namespace Control {

void SimpleViewAnimationControlBase::Play(ExecutiveTweenManager& wanted, ExecutiveTweenManager& opposite,
                                          bool isForce) {
    // The opposite set stops first, or both could drive the same view at once.
    opposite.Break();
    wanted.Run();
    // Only a run that has started can be forced to its end, so Run comes first even here.
    if (isForce) wanted.ForceComplete();
}

void SimpleViewAnimationControlBase::Reset() {
    if (_hidingManager) _hidingManager->Break();
    if (_showingManager) _showingManager->Break();
}

void SimpleViewAnimationControlBase::OnEnable() {
    _showingManager->Complete.Add(this, &SimpleViewAnimationControlBase::OnShowingComplete);
    _hidingManager->Complete.Add(this, &SimpleViewAnimationControlBase::OnHidingComplete);
}

void SimpleViewAnimationControlBase::OnDisable() {
    // A manager may already be gone when the control is disabled, hence the checks.
    if (_showingManager) _showingManager->Complete.Remove(this, &SimpleViewAnimationControlBase::OnShowingComplete);
    if (_hidingManager) _hidingManager->Complete.Remove(this, &SimpleViewAnimationControlBase::OnHidingComplete);
}

}
}
