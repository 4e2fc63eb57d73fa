/*
 * Builds runs of tweens and ends them early. A run joins one sequence per change info, and a
 * StepBuilder chains that info's tweens with their pauses. Forced changes complete while the run
 * is being built, so their events fire before Run returns.
 */
#include "game/ui/routes/tweens/tween_control.h"

#include "game/core/logging/debug_log.h"

namespace GameCore::UserInterfaceFramework::TweenAnimation::Control {

const Tweens::Sequence& TweenRun::Begin(Engine::Callback<> onComplete) {
    Break();
    // The owner has to be read before the callback is moved away.
    _sequence = Tweens::Sequence(onComplete.GetOwner());
    _sequence.OnComplete(std::move(onComplete));
    return _sequence;
}

Tweens::Tween TweenRun::ForceComplete() {
    const Tweens::Tween sequence = _sequence;
    // The run's own callback is replaced by an empty one, as Complete(true) would call it.
    if (sequence.IsPlaying())
        sequence.OnComplete({}).Complete(true);
    else
        Logging::DebugLog::Warning("Tween sequence can't be complete");
    return sequence;
}

// A copy of the handle, because the event of a forced change may start the next run.
Tweens::Tween TweenControl::Run() {
    const Tweens::Sequence sequence = _run.Begin({this, [this] { FullComplete(); }});
    JoinSteps(sequence);
    return sequence;
}

void TweenControl::WarnNothingScheduled() { Logging::DebugLog::Warning("Scheduled changed array is empty"); }

TweenControl::StepBuilder::StepBuilder(TweenControl& control, const Data::ChangeInfoBase& info, std::uint16_t step,
                                       const TweenChangeComplete& onComplete)
    : _control(control), _info(info), _onComplete(onComplete), _sequence(&control), _step(step) {}

void TweenControl::StepBuilder::Add(const Tweens::Tween& tween, const Data::TweenSettingsData& settings, bool isForce,
                                    bool isLast) {
    // The builder is gone when this fires, so the numbers are copied; the event belongs to the
    // control.
    tween.OnComplete(&_control, [&event = _onComplete, step = _step, change = _change++] { event(step, change); });
    if (isForce) return tween.Complete(true);
    _animates = true;
    // With delays of 0.1 and 0.2, a tween of 0.5 and an interval of 0.3, the next change begins at
    // 1.1.
    _sequence.AppendInterval(settings.PreDelay()).Append(tween).AppendInterval(settings.PostDelay());
    if (!isLast) _sequence.AppendInterval(_info.IntervalTime());
}

Tweens::Sequence TweenControl::StepBuilder::Finish() {
    if (_animates) _sequence.PrependInterval(_info.StartTime());
    if (_info.IsForce()) _sequence.Complete(true);
    return _sequence;
}

}
