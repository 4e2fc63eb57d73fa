// Keeps a short history of a remote peer's snapshots and estimates how late and how often they arrive. From these
// follows the delay by which the local clock is turned back, so that there is a snapshot on either side to draw
// between.
#pragma once

#include <cmath>

#include "game/collections/deque.h"

namespace Utility::Networking {

template <class TValue>
class IInterpolator {
public:
    virtual ~IInterpolator() = default;

    // Smoothed seconds between the remote times of successive snapshots.
    virtual float UpdateTime() const = 0;
    // Smoothed seconds from a snapshot's remote time to its arrival.
    virtual float Latency() const = 0;
    virtual int HistoryCount() const = 0;
    virtual float HistoryTimeLimit() const = 0;
    virtual float Delay() const = 0;

    // False, with nothing changed, for a sample that is not newer than the last or whose times are not finite.
    virtual bool AddSample(float remoteTime, float localTime, const TValue& snapshot) = 0;
    virtual void Reset(float remoteTime, float clientTime, const TValue& snapshot) = 0;
    // The value at a remote time; false when the history cannot give one.
    virtual bool Interpolate(float interpolateTime, TValue& snapshot) = 0;
    // Turns a local time into the remote time to interpolate at.
    virtual void ToInterpolationTime(float& convertTime) const = 0;
};

template <class TValue>
class InterpolatorBase : public IInterpolator<TValue> {
public:
    struct Snapshot {
        float RemoteTime = 0;
        TValue Value{};
    };

    static constexpr float IncreaseLatencyPct = 3;
    static constexpr float IncreaseLatencyCoef = 1 + IncreaseLatencyPct / 100;
    static constexpr int IncreaseDivisor = 8;
    static constexpr int DecreaseDivisor = 32;

    explicit InterpolatorBase(float cachedTime = 5)
        : _history(InitialCapacity(cachedTime)), _historyTimeLimit(cachedTime) {}

    float UpdateTime() const final { return _updateTime; }
    float Latency() const final { return _latency; }
    int HistoryCount() const final { return _history.Count(); }
    float HistoryTimeLimit() const final { return _historyTimeLimit; }
    float Delay() const final { return (_updateTime + _latency) * IncreaseLatencyCoef; }

    bool AddSample(float remoteTime, float localTime, const TValue& snapshot) override {
        if (!EstimateTimings(remoteTime, localTime)) return false;
        if (_history.Count() == 0) _oldestTime = remoteTime;
        _history.AddToRight({remoteTime, snapshot});
        _newestTime = remoteTime;

        // The oldest sample's time is kept here, so that the history's far end is read only when it is due.
        const float cut = remoteTime - _historyTimeLimit;
        if (!(_oldestTime <= cut)) return true;
        int stale = 0;
        while (stale < _history.Count() && _history.PeekItem(stale).RemoteTime <= cut) ++stale;
        _history.RemoveBegin(stale);
        if (_history.Count() > 0) _oldestTime = _history.PeekBegin().RemoteTime;
        return true;
    }

    void Reset(float remoteTime, float clientTime, const TValue& snapshot) override {
        _history.Clear();
        _history.AddToRight({remoteTime, snapshot});
        _oldestTime = _newestTime = remoteTime;
        _latency = _updateTime = clientTime - remoteTime;
    }

    void ToInterpolationTime(float& convertTime) const override { convertTime -= _updateTime + _latency; }

protected:
    // 0 is the newest snapshot, 1 the one before it.
    Snapshot HistorySnapshot(int offset) const { return _history.PeekEnd(offset); }

private:
    // Room for the whole history at a sample each fixed step or frame, up to 64 a second, so that a new history does
    // not grow by doubling over its first seconds, moving all it holds each time.
    static constexpr float MostSamplesPerSecond = 64;
    static constexpr int LeastCapacity = 64, MostInitialCapacity = 1024;
    static int InitialCapacity(float cachedTime) {
        const float samples = std::ceil(cachedTime * MostSamplesPerSecond);
        return samples > LeastCapacity && samples < MostInitialCapacity ? static_cast<int>(samples) : LeastCapacity;
    }

    bool EstimateTimings(float remoteTime, float clientTime) {
        // One NaN would stay in both estimates for good.
        const float sample = clientTime - remoteTime;
        if (!std::isfinite(sample)) return false;
        if (_history.Count() == 0) {
            _latency = _updateTime = sample;
            return true;
        }
        if (_newestTime >= remoteTime) return false;
        EstimateValue(sample, _latency);
        EstimateValue(remoteTime - _newestTime, _updateTime);
        return true;
    }

    // Rises quickly and falls slowly: too short a delay is seen as stutter, too long a one hardly at all.
    static void EstimateValue(float currentValue, float& bufferedValue) {
        const auto divisor = static_cast<float>(bufferedValue < currentValue ? IncreaseDivisor : DecreaseDivisor);
        bufferedValue = (currentValue + bufferedValue * (divisor - 1)) / divisor;
    }

    float _latency = 0;
    float _updateTime = 0;
    // The remote times of the history's ends, while it holds anything.
    float _oldestTime = 0;
    float _newestTime = 0;
    Collections::Deque<Snapshot> _history;
    float _historyTimeLimit;
};

}
