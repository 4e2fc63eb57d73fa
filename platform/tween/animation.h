// What a Tween handle points to: a stretch of time that can be sought, with loops, an ease and callbacks.
// Game code uses tween.h and never names these types.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/base/event.h"
#include "platform/tween/ease.h"

namespace Tweens {

enum class LoopType { Restart, Yoyo };
ENUM_NAMES(LoopType, Restart, Yoyo)

// A loop count that never ends.
inline constexpr int Endless = -1;

namespace Detail {

class Animation {
public:
    Animation(Engine::Owner target, float duration, Ease ease);
    virtual ~Animation() = default;

    // False once killed, finished or left without its target; the same holds for the sequences around it.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsNested() const { return _parent != nullptr; }

    // Seconds of all loops, without the delay; infinite for endless loops.
    double Length() const;

    void Advance(float deltaTime);
    void Complete(bool withNestedCallbacks);
    void Restart();
    virtual void Kill();

    Engine::Owner Target;
    const void* Id = nullptr;
    float Duration;
    float Delay = 0.0f;
    Ease Curve;
    int Loops = 1;
    LoopType Looping = LoopType::Restart;
    bool Relative = false;
    bool AutoKill = true;
    bool Paused = false;
    bool Backwards = false;
    Engine::Callback<> Completed;

protected:
    // Shows the state at `progress` of one pass; the ease is already applied.
    virtual void Apply(float progress, bool notify) = 0;
    // Called before a restarting loop jumps back.
    virtual void Rewind() {}

    bool _killed = false;

private:
    friend class SequenceAnimation;

    void Seek(double position, bool notify);
    void CrossLoops(long long from, long long to, bool notify);
    long long LoopAt(double position) const;
    float ProgressAt(double position) const;
    bool IsReturning(long long loop) const { return Looping == LoopType::Yoyo && loop % 2 == 1; }
    void Finish();

    Animation* _parent = nullptr;
    double _position = 0.0;
    float _waited = 0.0f;
    bool _complete = false;
};

class SequenceAnimation final : public Animation {
public:
    explicit SequenceAnimation(Engine::Owner owner) : Animation(std::move(owner), 0.0f, Ease::Linear) {}
    ~SequenceAnimation() override;

    void Insert(float time, std::shared_ptr<Animation> child);
    void Shift(float seconds);
    void Kill() override;

    // Where the last appended item starts, which is where Join puts the next.
    float JoinTime = 0.0f;

private:
    struct Item {
        std::shared_ptr<Animation> Child;
        float Start;
        float End;
        bool Entered = false;
    };

    void Apply(float progress, bool notify) override;
    void Rewind() override;
    void PlayUpTo(float time, bool notify);
    void PlayBackTo(float time);

    std::vector<Item> _items;  // by start time, then in the order added
    float _time = 0.0f;
};

template <class T>
class ValueAnimation final : public Animation {
public:
    using Blend = std::function<T(const T& from, const T& to, float progress)>;

    ValueAnimation(Engine::Owner target, std::function<T()> get, std::function<void(const T&)> set, T end,
                   float duration, Blend blend)
        : Animation(std::move(target), duration, Ease::Unset),
          End(std::move(end)),
          _get(std::move(get)),
          _set(std::move(set)),
          _blend(std::move(blend)) {}

    void Retarget(T end) {
        End = std::move(end);
        Start = _get();
        Relative = false;
    }

    std::optional<T> Start;
    T End;

private:
    void Apply(float progress, bool) override {
        if (!Start) Start = _get();
        if constexpr (requires { End = *Start + End; }) {
            if (std::exchange(Relative, false)) End = *Start + End;
        }
        _set(_blend(*Start, End, progress));
    }

    std::function<T()> _get;
    std::function<void(const T&)> _set;
    Blend _blend;
};

// Hands a new animation to the frame update.
void Launch(std::shared_ptr<Animation> animation);

}  // namespace Detail
}  // namespace Tweens
