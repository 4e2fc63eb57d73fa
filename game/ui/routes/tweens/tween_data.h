// What a presenter sends to a tween binder. A change moves one value from a source to a target; a change info plays
// its changes one after another, as one step of a run.
//
//     _fade.Execute(AlphaChangeInfo(0, 0, {{0, 1, TweenSettingsData(0.5f, Ease::OutQuad)}}));
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/maths.h"
#include "platform/base/stored.h"
#include "platform/tween/ease.h"

namespace GameCore::UserInterfaceFramework::TweenAnimation::Data {

// Times are seconds.
class TweenSettingsData {
public:
    STORED_FIELDS(_duration, _ease, _isLoop, _loopCount, _preDelay, _postDelay)

    static const TweenSettingsData Default;

    constexpr TweenSettingsData() = default;
    constexpr TweenSettingsData(float duration, Tweens::Ease ease, float preDelay = 0, float postDelay = 0,
                                bool isLoop = false, std::uint16_t loopCount = 0)
        : _duration(duration),
          _ease(ease),
          _isLoop(isLoop),
          _loopCount(loopCount),
          _preDelay(preDelay),
          _postDelay(postDelay) {}

    // Of one pass.
    float Duration() const { return _duration; }
    Tweens::Ease Ease() const { return _ease; }
    bool IsLoop() const { return _isLoop; }
    // The passes of a loop, each reversing the one before.
    std::uint16_t LoopCount() const { return _loopCount; }
    float PreDelay() const { return _preDelay; }
    float PostDelay() const { return _postDelay; }

private:
    float _duration = 0;
    Tweens::Ease _ease = Tweens::Ease::Unset;
    bool _isLoop = false;
    std::uint16_t _loopCount = 0;
    float _preDelay = 0;
    float _postDelay = 0;
};

inline constexpr TweenSettingsData TweenSettingsData::Default;

// A forced change completes as its run is built, and takes no time.
template <class TValue>
class TweenData {
public:
    STORED_FIELDS(_source, _target, _tweenSettings)

    TweenData() = default;
    TweenData(TValue source, TValue target, TweenSettingsData tweenSettings = {}, bool force = false)
        : _source(source), _target(target), _tweenSettings(tweenSettings), _isForce(force) {}

    TValue Source() const { return _source; }
    TValue Target() const { return _target; }
    const TweenSettingsData& TweenSettings() const { return _tweenSettings; }
    bool IsForce() const { return _isForce; }
    void SwitchForce(bool state) { _isForce = state; }

private:
    TValue _source{};
    TValue _target{};
    TweenSettingsData _tweenSettings;
    bool _isForce = false;
};

using AlphaTweenData = TweenData<float>;
using NumberTweenData = TweenData<int>;
using VectorTweenData = TweenData<Engine::Vector3>;

class SliderTweenData : public TweenData<float> {
public:
    STORED_FIELDS_WITH(TweenData<float>, _endValue)

    SliderTweenData() = default;
    SliderTweenData(float source, float target, float endValue, TweenSettingsData tweenSettings = {},
                    bool force = false)
        : TweenData(source, target, tweenSettings, force), _endValue(endValue) {}

    // The value of a full slider.
    float EndValue() const { return _endValue; }

private:
    float _endValue = 0;
};

// The part of a change info that does not depend on its kind of change.
class ChangeInfoBase {
public:
    // Before the first change, unless all are forced.
    float StartTime() const { return _startTime; }
    // Between two changes.
    float IntervalTime() const { return _intervalTime; }
    // The whole step completes as its run is built.
    bool IsForce() const { return _isForce; }

protected:
    ChangeInfoBase(float startTime, float intervalTime) : _startTime(startTime), _intervalTime(intervalTime) {}

    static void CheckIndex(int idx, int length);
    static void CheckRange(int idxFrom, int count, int length);

    float _startTime;
    float _intervalTime;
    bool _isForce = false;
};

// Copies share their changes, but each has its own IsForce. TKind only tells apart infos of the same changes.
template <class TChange, class TKind = void>
class ChangeInfo : public ChangeInfoBase {
public:
    using Change = TChange;

    STORED_FIELDS(_startTime, _intervalTime, _changes)

    ChangeInfo() : ChangeInfo(0, 0, {}) {}
    ChangeInfo(float startTime, float intervalTime, std::vector<TChange> changes)
        : ChangeInfoBase(startTime, intervalTime),
          _changes(std::make_shared<std::vector<TChange>>(std::move(changes))) {}

    const std::vector<TChange>& Changes() const { return *_changes; }
    int Count() const { return static_cast<int>(_changes->size()); }

    void ReplaceChange(int idx, TChange change) {
        CheckIndex(idx, Count());
        (*_changes)[idx] = change;
    }

    void SwitchForce(int changeIdx, bool isForce) {
        CheckIndex(changeIdx, Count());
        (*_changes)[changeIdx].SwitchForce(isForce);
    }

    void SwitchForce(int idxFrom, int count, bool isForce) {
        CheckRange(idxFrom, count, Count());
        for (int i = 0; i < count; ++i) (*_changes)[idxFrom + i].SwitchForce(isForce);
    }

    // The info's own flag, and that of every change.
    void SwitchForce(bool isForce) {
        _isForce = isForce;
        SwitchForce(0, Count(), isForce);
    }

    void Reset() { SwitchForce(false); }

private:
    std::shared_ptr<std::vector<TChange>> _changes;
};

using AlphaChangeInfo = ChangeInfo<AlphaTweenData>;
using NumberChangeInfo = ChangeInfo<NumberTweenData>;
using SliderTextChangeInfo = ChangeInfo<SliderTweenData, struct AsSliderText>;
using SliderValueChangeInfo = ChangeInfo<SliderTweenData, struct AsSliderValue>;
using VectorChangeInfo = ChangeInfo<VectorTweenData>;

// The payload of a tween binder's completion keys: the index of the step in its run, and of the change in its step.
using StepChange = std::pair<std::uint16_t, std::uint16_t>;

}
