// Tweens move a value to an end over time; sequences play tweens one after another or together.
//
//     _fade = Tweens::To(group, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha, 1.0f, 0.5f)
//                 .SetEase(Tweens::Ease::OutCubic)
//                 .OnComplete(this, [this] { OnShown(); });
//
// A tween starts by itself at the next frame and reads its start value then. It ends quietly when its owner goes.
// Tweens of one value do not stop each other: the later one writes last.
#pragma once

#include <cmath>
#include <concepts>
#include <string>

#include "platform/base/errors.h"
#include "platform/base/maths.h"
#include "platform/tween/animation.h"

namespace Tweens {

// A handle. Dropping it stops nothing, and every operation is harmless on an empty or finished one.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<Detail::Animation> animation) : _animation(std::move(animation)) {}

    // Whether the handle was ever given a tween, finished or not.
    explicit operator bool() const { return _animation != nullptr; }
    bool IsActive() const;
    bool IsPlaying() const;
    // Seconds of all loops, without the delay.
    float Duration() const;

    // On a sequence the ease bends the time of the whole, on top of its items' own eases.
    Tween SetEase(Ease ease) const;
    Tween SetDelay(float seconds) const;
    // A count of 0 plays once; Endless never completes.
    Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
    // The end value is an offset from the start value.
    Tween SetRelative(bool relative = true) const;
    // A tween that is not killed on completion can be played backwards or again.
    Tween SetAutoKill(bool autoKill) const;
    // A tag for KillAll, beside the owner.
    Tween SetId(const void* id) const;

    // Starts from this value instead of the current one. T is the tween's own value type.
    template <class T>
    Tween From(T start) const {
        if (IsActive()) ValueOf<T>().Start = std::move(start);
        return *this;
    }

    // Heads for a new end from the current value, taking the full duration again.
    template <class T>
    Tween ChangeEndValue(T end) const {
        if (!IsActive()) return *this;
        ValueOf<T>().Retarget(std::move(end));
        _animation->Restart();
        return *this;
    }

    // A second call replaces the first callback, and an empty callback removes it.
    Tween OnComplete(Engine::Callback<> callback) const;
    template <class O, class F>
    Tween OnComplete(O&& owner, F handler) const {
        return OnComplete(Engine::Callback<>(owner, std::move(handler)));
    }

    Tween Pause() const;
    Tween Play() const;
    Tween PlayForward() const;
    Tween PlayBackwards() const;

    // Jumps to the end now and calls the completion callback; a sequence's items call theirs only when asked.
    void Complete(bool withNestedCallbacks = false) const;
    // Stops where it stands without any callback, or completes first.
    void Kill(bool complete = false) const;

protected:
    friend class Sequence;

    std::shared_ptr<Detail::Animation> _animation;

private:
    template <class T>
    Detail::ValueAnimation<T>& ValueOf() const {
        auto* value = dynamic_cast<Detail::ValueAnimation<T>*>(_animation.get());
        if (!value) throw Engine::InvalidCastError("The tween animates a value of another type");
        return *value;
    }
};

// Takes over the tweens given to it: set their ease, delay and loops first. Finished ones are left out.
class Sequence : public Tween {
public:
    // An empty handle.
    Sequence() = default;
    // A new sequence, which counts as playing at once.
    explicit Sequence(Engine::Owner owner);

    Sequence Append(const Tween& tween) const;
    // Starts together with the item appended last.
    Sequence Join(const Tween& tween) const;
    Sequence Insert(float time, const Tween& tween) const;
    Sequence AppendInterval(float seconds) const;
    Sequence PrependInterval(float seconds) const;
    Sequence AppendCallback(Engine::Callback<> callback) const;
    template <class O, class F>
    Sequence AppendCallback(O&& owner, F handler) const {
        return AppendCallback(Engine::Callback<>(owner, std::move(handler)));
    }

private:
    Detail::SequenceAnimation* Items() const;
};

template <class T>
T Blend(const T& from, const T& to, float progress) {
    if (progress == 1.0f) return to;
    if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(std::llround(from + (static_cast<double>(to) - from) * progress));
    } else {
        return from + (to - from) * progress;
    }
}

// Rotations take the shortest way.
Engine::Quaternion Blend(const Engine::Quaternion& from, const Engine::Quaternion& to, float progress);

// The general form: `blend(from, to, progress)` gives the value in between.
template <class T>
Tween Custom(Engine::Owner owner, std::function<T()> get, std::function<void(const T&)> set, T end, float duration,
             typename Detail::ValueAnimation<T>::Blend blend) {
    auto animation = std::allocate_shared<Detail::ValueAnimation<T>>(
        Engine::Detail::SpareBlockAllocator<Detail::ValueAnimation<T>>(), std::move(owner), std::move(get),
        std::move(set), std::move(end), duration, std::move(blend));
    Detail::Launch(animation);
    return Tween(std::move(animation));
}

// Tweens a number, vector, colour or rotation through a getter and a setter.
template <class T, std::invocable Get, std::invocable<T> Set>
Tween To(Engine::Owner owner, Get get, Set set, T end, float duration) {
    return Custom<T>(std::move(owner), std::move(get), std::move(set), std::move(end), duration,
                     [](const T& from, const T& to, float progress) { return Blend(from, to, progress); });
}

// Tweens a property of an object, which owns the tween.
template <class Object, class T, class Get, class Set>
requires std::is_member_function_pointer_v<Get> Tween To(Object& object, Get get, Set set, T end, float duration) {
    return To(
        &object, [&object, get] { return T((object.*get)()); },
        [&object, set](const T& value) { (object.*set)(value); }, std::move(end), duration);
}

// Reveals `end` letter by letter, with random capitals in place of the letters still to come. Rich-text tags are
// kept whole and take no time.
Tween ScrambleText(Engine::Owner owner, std::function<void(const std::string&)> set, std::string end, float duration,
                   bool richText);

// Kills the tweens owned by, or tagged with, the object. Returns how many there were.
int KillAll(const Engine::Tracked* ownerOrId, bool complete = false);

}  // namespace Tweens
