/*
 * Keeps the list of running tweens, steps it in the Tweens phase of the loop and drops what has
 * ended or moved into a sequence. Tween is a handle to a shared animation: its setters change that
 * animation, do nothing on an empty handle and return a copy for chaining. Sequence places other
 * tweens on its own time line, after which they are driven by the sequence and no longer by the
 * list.
 */
#include "platform/tween/tween.h"

#include <algorithm>

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/base/loop.h"

namespace Tweens {
namespace {

// The tweens that are not part of a sequence, oldest first.
std::vector<std::shared_ptr<Detail::Animation>> running;

// Takes the pointer by value, because a callback may launch a tween and make the list reallocate
// during the step.
void StepTween(std::shared_ptr<Detail::Animation> animation) {
    if (animation->IsNested() || !animation->IsPlaying()) return;
    if (!Engine::Guarded([&] { animation->Advance(Engine::Time::Delta()); })) animation->Kill();
}

// Tweens made by a callback wait for the next frame.
void StepTweens() {
    for (std::size_t i = 0, count = running.size(); i < count; ++i) StepTween(running[i]);
    // A finished tween with AutoKill off is still active and stays listed, so that it can be
    // played backwards later.
    std::erase_if(running, [](const auto& animation) { return !animation->IsActive() || animation->IsNested(); });
}

const Engine::Loop::System tweenSystem(Engine::Phase::Tweens, &StepTweens);
const Engine::ResetHook tweenReset([] {
    // The list is emptied before the kills, so that nothing they release can change it during the
    // loop.
    for (const auto& animation : std::exchange(running, {})) animation->Kill();
});

// A point in time with nothing to animate.
class Moment final : public Detail::Animation {
public:
    explicit Moment(Engine::Owner owner) : Animation(std::move(owner), 0.0f, Ease::Linear) {}

private:
    void Apply(float, bool) override {}
};

}  // namespace

void Detail::Launch(std::shared_ptr<Animation> animation) { running.push_back(std::move(animation)); }

bool Tween::IsActive() const { return _animation && _animation->IsActive(); }

bool Tween::IsPlaying() const { return _animation && _animation->IsPlaying(); }

float Tween::Duration() const { return _animation ? static_cast<float>(_animation->Length()) : 0.0f; }

Tween Tween::SetEase(Ease ease) const {
    if (_animation) _animation->Curve = ease;
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    // Has no effect on the start once the tween is in a sequence, since Insert has already added
    // the delay to it.
    if (_animation) _animation->Delay = std::max(seconds, 0.0f);
    return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const {
    if (!_animation) return *this;
    _animation->Loops = count == 0 ? 1 : count;
    _animation->Looping = type;
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    if (_animation) _animation->Relative = relative;
    return *this;
}

Tween Tween::SetAutoKill(bool autoKill) const {
    if (_animation) _animation->AutoKill = autoKill;
    return *this;
}

Tween Tween::SetId(const void* id) const {
    if (_animation) _animation->Id = id;
    return *this;
}

Tween Tween::OnComplete(Engine::Callback<> callback) const {
    // Replaces an earlier callback. An ended tween takes none, as it would hold on to what the
    // callback captured without calling it.
    if (IsActive()) _animation->Completed = std::move(callback);
    return *this;
}

Tween Tween::Pause() const {
    if (_animation) _animation->Paused = true;
    return *this;
}

Tween Tween::Play() const {
    if (_animation) _animation->Paused = false;
    return *this;
}

Tween Tween::PlayForward() const {
    if (_animation) _animation->Backwards = false;
    return Play();
}

Tween Tween::PlayBackwards() const {
    // A finished tween can turn back if SetAutoKill(false) was called before its end; otherwise
    // finishing has killed it.
    if (_animation) _animation->Backwards = true;
    return Play();
}

// The copies keep the animation alive when a callback overwrites this handle.
void Tween::Complete(bool withNestedCallbacks) const {
    if (const auto animation = _animation) animation->Complete(withNestedCallbacks);
}

void Tween::Kill(bool complete) const {
    const auto animation = _animation;
    if (!animation) return;
    // This still calls the tween's own callback, but not those nested in a sequence. Endless
    // tweens are just killed.
    if (complete) animation->Complete(false);
    animation->Kill();
}

Sequence::Sequence(Engine::Owner owner)
    : Tween(std::allocate_shared<Detail::SequenceAnimation>(
          Engine::Detail::SpareBlockAllocator<Detail::SequenceAnimation>(), std::move(owner))) {
    // The sequence runs from here on without a call to Play. Its items belong in it before the
    // next step: while empty it has length 0 and would complete at once.
    Detail::Launch(_animation);
}

Detail::SequenceAnimation* Sequence::Items() const {
    return IsActive() ? static_cast<Detail::SequenceAnimation*>(_animation.get()) : nullptr;
}

Sequence Sequence::Append(const Tween& tween) const {
    // After 2 seconds of items, the new tween starts at 2, and so do those joined to it.
    if (auto* items = Items()) items->JoinTime = items->Duration;
    return Join(tween);
}

Sequence Sequence::Join(const Tween& tween) const { return Insert(Items() ? Items()->JoinTime : 0.0f, tween); }

Sequence Sequence::Insert(float time, const Tween& tween) const {
    if (auto* items = Items())
        items->Insert(std::max(time, 0.0f), tween._animation);
    else
        tween.Kill();  // It would otherwise play on its own, after its sequence was stopped.
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (auto* items = Items()) {
        // Join after an interval starts together with the interval, Append after it: with 3
        // seconds of items and an interval of 1, they start at 3 and 4.
        items->JoinTime = items->Duration;
        items->Duration += std::max(seconds, 0.0f);
    }
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    if (auto* items = Items()) items->Shift(std::max(seconds, 0.0f));
    return *this;
}

Sequence Sequence::AppendCallback(Engine::Callback<> callback) const {
    if (!IsActive()) return *this;
    // The moment is not launched, so the sequence alone drives it. Having no length, it completes
    // when the sequence reaches it, which calls the callback.
    return Append(Tween(std::allocate_shared<Moment>(Engine::Detail::SpareBlockAllocator<Moment>(), _animation->Target))
                      .OnComplete(std::move(callback)));
}

Engine::Quaternion Blend(const Engine::Quaternion& from, const Engine::Quaternion& to, float progress) {
    // The exact end avoids a rounding error in the final rotation; unclamped, an ease that
    // overshoots can turn past it.
    return progress == 1.0f ? to : Engine::SlerpUnclamped(from, to, progress);
}

int KillAll(const Engine::Tracked* ownerOrId, bool complete) {
    int killed = 0;
    // Goes through a copy, because completion callbacks may launch tweens.
    for (const auto& animation : std::vector(running)) {
        if (!animation->IsActive() || animation->IsNested()) continue;
        // Nested tweens were passed over above, so a sequence is matched by its own id or owner
        // and counts as one.
        if (animation->Id != ownerOrId && animation->Target != Engine::Owner(ownerOrId)) continue;
        Tween(animation).Kill(complete);
        ++killed;
    }
    return killed;
}

}  // namespace Tweens
