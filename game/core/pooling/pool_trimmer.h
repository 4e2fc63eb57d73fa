// Shrinks one pool step by step, one step per delay, for as long as nothing is returned to it.
#pragma once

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

private:
    void OnDispose() override;

    Engine::Ref<IObjectPool> _objectPool;
    // The earliest unscaled time of the next trim.
    float _delayPoint = std::numeric_limits<float>::lowest();
    AutoTrimOption _settings;
};

// Checks every trimmer once a frame, after the regular updates.
class PoolTrimManager final {
public:
    static PoolTrimManager& Instance();

    void Add(IPoolTrimmer& trimmer) { _poolsToCheck.emplace_back(trimmer); }
    void Remove(IPoolTrimmer& trimmer);
    void Sweep();

private:
    std::vector<Engine::Ref<IPoolTrimmer>> _poolsToCheck;
};

}
