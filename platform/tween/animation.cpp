/*
 * Plays a tween by its position in time: Advance turns frame time into a position, and Seek clamps
 * it, closes the loop being left and passes the eased progress to Apply. A sequence applies its
 * own progress by calling Seek on its children, so sequences nest through the same path. Setters
 * and callbacks run inside Seek and can kill the animation, which is why IsActive is asked again
 * between steps.
 */
#include "platform/tween/animation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ranges>

namespace Tweens::Detail {

Animation::Animation(Engine::Owner target, float duration, Ease ease)
    : Target(std::move(target)), Duration(duration > 0.0f ? duration : 0.0f), Curve(ease) {}

bool Animation::IsActive() const { return !_killed && Target.IsAlive() && (!_parent || _parent->IsActive()); }

bool Animation::IsPlaying() const {
    return IsActive() && !Paused && (!_complete || Backwards) && (!_parent || _parent->IsPlaying());
}

double Animation::Length() const {
    // Tested before the loops, so that an endless tween of no duration has length 0 and completes
    // on its first Seek.
    if (Duration == 0.0f) return 0.0;
    return Loops < 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(Duration) * Loops;
}

void Animation::Advance(float deltaTime) {
    if (Backwards) {
        // Playing backwards ignores the delay and calls no completion callbacks; at 0 the tween
        // pauses instead of ending, so it can be played again.
        Seek(std::max(0.0, _position - deltaTime), false);
        if (_position == 0.0) Paused = true;
        return;
    }
    if (_waited < Delay) {
        _waited += deltaTime;
        if (_waited < Delay) return;
        // With a delay of 0.5 and 0.4 already waited, a frame of 0.2 leaves 0.1 to play.
        deltaTime = _waited - Delay;
    }
    Seek(_position + deltaTime, true);
}

void Animation::Complete(bool withNestedCallbacks) {
    if (!IsActive() || _complete || std::isinf(Length())) return;
    _waited = Delay;
    Backwards = false;
    Seek(Length(), withNestedCallbacks);
    // The silent Seek held back this animation's own callback along with the nested ones, so it is
    // called here.
    if (!withNestedCallbacks && IsActive()) Finish();
}

void Animation::Restart() {
    _position = 0.0;
    _complete = false;
}

void Animation::Kill() {
    _killed = true;
    Completed = {};
}

void Animation::Seek(double position, bool notify) {
    const bool wasComplete = _complete;
    const long long loopBefore = LoopAt(_position);
    _position = std::min(position, Length());
    _complete = _position >= Length();

    CrossLoops(loopBefore, LoopAt(_position), notify);
    if (IsActive()) Apply(Evaluate(Curve, ProgressAt(_position)), notify);
    if (notify && _complete && !wasComplete && IsActive()) Finish();
}

// The pass being left runs to its end first, so that nothing in a sequence is skipped by a long frame.
void Animation::CrossLoops(long long from, long long to, bool notify) {
    if (to <= from) return;
    Apply(IsReturning(from) ? 0.0f : 1.0f, notify);
    if (Looping == LoopType::Restart && IsActive()) Rewind();
}

long long Animation::LoopAt(double position) const {
    // At the very end the division would give one loop too many: three loops of 2 seconds at
    // position 6 are still in loop 2.
    if (Duration == 0.0f || position >= Length()) return std::max(Loops - 1, 0);
    return static_cast<long long>(position / Duration);
}

float Animation::ProgressAt(double position) const {
    const long long loop = LoopAt(position);
    const float progress = position >= Length() ? 1.0f : static_cast<float>(position / Duration - loop);
    return IsReturning(loop) ? 1.0f - progress : progress;
}

// The handle already reads as finished inside the callback, which may therefore start the next tween.
void Animation::Finish() {
    // Kill clears Completed, so the callback is copied first. Nested animations are not killed
    // here, because their sequence may rewind and replay them.
    const Engine::Callback<> completed = Completed;
    if (AutoKill && !_parent) Kill();
    completed();
}

SequenceAnimation::~SequenceAnimation() {
    for (Item& item : _items) {
        item.Child->Kill();
        item.Child->_parent = nullptr;
    }
}

void SequenceAnimation::Insert(float time, std::shared_ptr<Animation> child) {
    if (!child || !child->IsActive() || child->_parent || child.get() == this) return;
    if (child->Loops < 0) child->Loops = 1;  // a sequence needs to know where its items end
    // Seek on a child does not wait for its delay, so the delay goes into the start: time 1, delay
    // 0.5 and length 2 give 1.5 to 3.5.
    const float start = time + child->Delay;
    const float end = start + static_cast<float>(child->Length());
    child->_parent = this;
    child->Paused = false;
    Duration = std::max(Duration, end);
    // Items come a few to a sequence: room for four at once instead of growing the list one item at a time.
    if (_items.empty()) _items.reserve(4);
    const auto place = std::ranges::upper_bound(_items, start, {}, &Item::Start);
    _items.insert(place, {std::move(child), start, end});
}

void SequenceAnimation::Shift(float seconds) {
    Duration += seconds;
    JoinTime += seconds;
    for (Item& item : _items) {
        item.Start += seconds;
        item.End += seconds;
    }
}

void SequenceAnimation::Kill() {
    Animation::Kill();
    for (Item& item : _items) item.Child->Kill();
}

void SequenceAnimation::Apply(float progress, bool notify) {
    // The end is taken as Duration itself, so rounding cannot miss the last item; an ease that
    // dips below 0 stays at the start.
    const float time = progress >= 1.0f ? Duration : std::max(progress, 0.0f) * Duration;
    if (time < std::exchange(_time, time)) {
        PlayBackTo(time);
    } else {
        PlayUpTo(time, notify);
    }
}

void SequenceAnimation::Rewind() {
    _time = 0.0f;
    PlayBackTo(-1.0f);
}

// By index, with a reference of its own to the child: callbacks may add to the sequence or kill it.
void SequenceAnimation::PlayUpTo(float time, bool notify) {
    for (std::size_t i = 0; i < _items.size() && _items[i].Start <= time && IsActive(); ++i) {
        const Item item = _items[i];
        if (!item.Child->IsActive() || item.Child->_complete) continue;
        _items[i].Entered = true;
        item.Child->Seek(time >= item.End ? item.Child->Length() : time - item.Start, notify);
    }
}

void SequenceAnimation::PlayBackTo(float time) {
    // Last to first, so that when two items drive the same value, the start of the earlier one is
    // written last and stays.
    for (std::size_t i = _items.size(); i-- > 0;) {
        const Item item = _items[i];
        if (!item.Entered || item.End <= time || !item.Child->IsActive()) continue;
        item.Child->Seek(std::max(time - item.Start, 0.0f), false);
        if (time >= item.Start) continue;
        item.Child->Rewind();
        // Seeking a zero-length child to 0 marks it complete; Restart clears that, or PlayUpTo
        // would skip it on the next pass.
        item.Child->Restart();
        _items[i].Entered = false;
    }
}

}  // namespace Tweens::Detail
