// Shrinks one pool step by step, one step per delay, for as long as nothing is returned to it.
#pragma once

#include <algorithm>
#include <limits>
#include <vector>

#include "game/core/pooling/object_pool.h"

namespace Utility::Pooling::AutoTrimming {

class IPoolTrimmer : public virtual Di::IDisposable {
public:
    virtual float TrimDelay() const = 0;
    virtual void SetTrimDelay(float seconds) = 0;
    virtual float TrimRatio() const = 0;
    virtual void SetTrimRatio(float ratio) = 0;
    virtual int MinSize() const = 0;
    virtual void SetMinSize(int size) = 0;
    virtual bool CallOnBeforeRent() const = 0;
    virtual void SetCallOnBeforeRent(bool call) = 0;

    virtual void OnReturn() = 0;
    virtual void Check() = 0;
    // The unscaled time before which Check does nothing.
    virtual float DueTime() const = 0;
};

class PoolTrimmer final : public Objects::DisposableObject, public IPoolTrimmer {
public:
    // Registers with the PoolTrimManager. The first check trims at once.
    explicit PoolTrimmer(IObjectPool& objectPool);

    float TrimDelay() const override { return _settings.TrimDelay(); }
    void SetTrimDelay(float seconds) override;
    float TrimRatio() const override { return _settings.TrimRatio(); }
    void SetTrimRatio(float ratio) override;
    int MinSize() const override { return _settings.MinSize(); }
    void SetMinSize(int size) override;
    bool CallOnBeforeRent() const override { return _settings.CallOnBeforeRent; }
    void SetCallOnBeforeRent(bool call) override { _settings.CallOnBeforeRent = call; }

    void OnReturn() override;
    void Check() override;
    float DueTime() const override { return _delayPoint; }

private:
    void OnDispose() override;

    Engine::Ref<IObjectPool> _objectPool;
    // The earliest unscaled time of the next trim.
    float _delayPoint = std::numeric_limits<float>::lowest();
    AutoTrimOption _settings;
};

// Checks every trimmer once a frame, after the regular updates; in a frame before the earliest due time of them all it
// reads none of them.
class PoolTrimManager final {
public:
    static PoolTrimManager& Instance();

    void Add(IPoolTrimmer& trimmer) {
        _poolsToCheck.emplace_back(trimmer);
        Postponed(trimmer.DueTime());
    }
    void Remove(IPoolTrimmer& trimmer);
    // A trimmer's due time moved to this, from earlier or later.
    void Postponed(float dueTime) { _earliestDue = std::min(_earliestDue, dueTime); }
    void Sweep();

private:
    std::vector<Engine::Ref<IPoolTrimmer>> _poolsToCheck;
    // At most the due time of every trimmer in the list.
    float _earliestDue = std::numeric_limits<float>::max();
};

}
