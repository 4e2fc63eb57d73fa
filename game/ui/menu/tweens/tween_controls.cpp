/*
 * Builds the tweens that carry one property of a view component from a change's source to its
 * target, with the duration and ease of the change's settings. Each control hands PlayOnce or
 * PlayLooped a small setter for its property, and PlayLooped is PlayOnce with looping added.
 * Slider shares and rotation goals are worked out before the tween is made, so the setters just
 * write what they are given. The setters hold the component by reference, so it must be alive at
 * each write; it is also passed as the tween's owner.
 */
#include "game/ui/menu/tweens/tween_controls.h"

#include "platform/assets/registry.h"
#include "platform/base/format.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/controls/slider.h"
#include "platform/canvas/graphics/label.h"
#include "platform/localisation/localisation.h"

namespace GameLayer::UserInterface::Panels::TweenAnimation::Control {
namespace {

using Engine::Vector3;
using TweenData::TweenSettingsData;

// The getter returns a copy of the source instead of reading the component, so a change plays the
// same way whatever the component shows at that moment. Source and target both deduce T, so they
// must have exactly the same type.
template <class T, class Write>
Tweens::Tween PlayOnce(Engine::Owner owner, T source, T target, const TweenSettingsData& settings, Write write) {
    return Tweens::To(
               owner, [source] { return source; }, write, target, settings.Duration())
        .SetEase(settings.Ease());
}

template <class T, class Write>
Tweens::Tween PlayLooped(Engine::Owner owner, T source, T target, const TweenSettingsData& settings, Write write) {
    // LoopCount counts only while IsLoop is set; otherwise 0 is passed, whatever count the
    // settings hold. With Yoyo every second pass runs backwards, so an alpha going from 0 to 1
    // fades back to 0 instead of jumping there.
    return PlayOnce(owner, source, target, settings, write)
        .SetLoops(settings.IsLoop() ? settings.LoopCount() : 0, Tweens::LoopType::Yoyo);
}

}

REGISTER_TYPE(AlphaTweenControl)
REGISTER_TYPE(NumberTweenControl)
REGISTER_TYPE(SliderValueTweenControl)
REGISTER_TYPE(SliderTextTweenControl)
REGISTER_TYPE(PositionTweenControl)
REGISTER_TYPE(RotationTweenControl)
REGISTER_TYPE(ScaleTweenControl)

Tweens::Tween AlphaTweenControl::ConstructChange(Engine::CanvasGroup& component,
                                                 const TweenData::AlphaTweenData& change) {
    return PlayLooped(component, change.Source(), change.Target(), change.TweenSettings(),
                      [&component](float alpha) { component.SetAlpha(alpha); });
}

Tweens::Tween NumberTweenControl::ConstructChange(Engine::Label& component, const TweenData::NumberTweenData& change) {
    // The setter takes an int, so the label shows whole numbers on the way; std::to_string adds no
    // digit grouping, and 1500 reads "1500".
    return PlayOnce(component, change.Source(), change.Target(), change.TweenSettings(),
                    [&component](int number) { component.SetText(std::to_string(number)); });
}

// A scale that ends at zero counts as full.
Tweens::Tween SliderValueTweenControl::ConstructChange(Engine::Slider& component,
                                                       const TweenData::SliderTweenData& change) {
    // The slider is fed shares of the end value: with an end of 200, a change from 50 to 150 runs
    // from 0.25 to 0.75. An end of zero is caught first because the division would give infinity
    // or NaN; both ends are then 1 and the slider stays full.
    const auto share = [&](float value) {
        return change.EndValue() == 0 ? 1 : GetTempSliderValue(value, change.EndValue());
    };
    return PlayOnce(component, share(change.Source()), share(change.Target()), change.TweenSettings(),
                    [&component](float value) { component.SetValue(value); });
}

Tweens::Tween SliderTextTweenControl::ConstructChange(Engine::Label& component,
                                                      const TweenData::SliderTweenData& change) {
    // Unlike the slider's own control, this one tweens the raw values, since the text shows them.
    // The end value is captured by copy, because the setter runs later, when the change it came
    // from may be gone.
    return PlayOnce(component, change.Source(), change.Target(), change.TweenSettings(),
                    [&component, end = change.EndValue()](float value) {
                        component.SetText(Localisation::Format("{0:F0} / {1:F0}", value, end));
                    });
}

Tweens::Tween PositionTweenControl::DoAnimate(Engine::RectTransform& component,
                                              const TweenData::VectorTweenData& change) {
    return PlayLooped(component, change.Source(), change.Target(), change.TweenSettings(),
                      [&component](Vector3 position) { component.SetAnchoredPosition(position); });
}

Tweens::Tween RotationTweenControl::DoAnimate(Engine::RectTransform& component,
                                              const TweenData::VectorTweenData& change) {
    Vector3 target = change.Source();
    // DeltaAngle gives the signed shortest turn, which is added to the source on each axis. From
    // 350 to 10 it is 20, so the goal becomes 370 and the view turns 20 degrees on, not 340 back.
    // The goal can therefore lie outside 0 to 360, and a change from 0 to 360 does not turn at
    // all.
    for (int axis = 0; axis < 3; ++axis) target[axis] += Engine::DeltaAngle(target[axis], change.Target()[axis]);
    return PlayLooped(component, change.Source(), target, change.TweenSettings(),
                      [&component](Vector3 degrees) { component.SetLocalEulerAngles(degrees); });
}

Tweens::Tween ScaleTweenControl::DoAnimate(Engine::RectTransform& component, const TweenData::VectorTweenData& change) {
    return PlayLooped(component, change.Source(), change.Target(), change.TweenSettings(),
                      [&component](Vector3 scale) { component.SetLocalScale(scale); });
}

}
