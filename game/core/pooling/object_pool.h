// Pools of reusable objects, last returned first rented. A pool stores handles (shared_ptr, Engine::Ref), and does not
// notice one that is returned twice or never came from it.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "game/core/objects/disposable_object.h"
#include "game/core/pooling/auto_trim_option.h"

namespace Utility::Pooling {

namespace AutoTrimming {
class IPoolTrimmer;
}

// What a trimmer sees of a pool. A shrink keeps the given share of the idle instances, but at least minSize.
class IObjectPool : public virtual Objects::IDisposableObject {
public:
    virtual void Clear(bool callOnBeforeRent = false) = 0;
    virtual void Shrink(float instanceCountRatio, int minSize, bool callOnBeforeRent = false) = 0;
    virtual bool CanShrink(float instanceCountRatio, int minSize) const = 0;
};

template <class TFacade>
class IObjectPoolOf : public virtual IObjectPool {
public:
    virtual TFacade Rent() = 0;
    virtual void Return(TFacade item) = 0;
};

// The part of a pool that does not depend on what it holds. Use after disposal is logged and carried out.
class PoolCore : public Objects::DisposableObject, public virtual IObjectPool {
public:
    PoolCore() = default;
    PoolCore(const PoolCore&) = delete;
    ~PoolCore() override;

    // Idle instances.
    virtual int Count() const = 0;
    int RentedCount() const { return _rentedCount; }
    int TotalCount() const { return Count() + _rentedCount; }
    virtual bool IsReady() const { return true; }

    void Clear(bool callOnBeforeRent = false) final { Shrink(0, 0, callOnBeforeRent); }
    void Shrink(float instanceCountRatio, int minSize, bool callOnBeforeRent = false) final;
    bool CanShrink(float instanceCountRatio, int minSize) const final;

    const AutoTrimming::AutoTrimOption& AutoTrimOption() const { return _autoTrim; }
    // Starts, updates or stops the trimmer. A running one keeps its deadline.
    void SetAutoTrimOption(const AutoTrimming::AutoTrimOption& option);

protected:
    void OnDispose() override;

    virtual void ClearNewest(bool callOnBeforeRent) = 0;
    void PostponeTrim();
    static void ReportInvalidRent(bool justCreated);
    static void ReportInvalidReturn(const std::type_info& type);

    int _rentedCount = 0;

private:
    int KeepSize(float instanceCountRatio, int minSize) const;
    void StopTrimmer();

    AutoTrimming::AutoTrimOption _autoTrim;
    std::shared_ptr<AutoTrimming::IPoolTrimmer> _trimmer;
};

// T is the handle that the hooks see and TFacade the one that callers see; each converts to the other.
template <class T, class TFacade>
class FacadeObjectPoolBase : public PoolCore, public IObjectPoolOf<TFacade> {
public:
    int Count() const final { return static_cast<int>(_poolStack.size()); }

    TFacade Rent() final {
        CheckAndThrowDisposed();
        T instance = TakeValid();
        ++_rentedCount;
        OnBeforeRent(instance);
        return static_cast<TFacade>(instance);
    }

    void Return(TFacade item) final {
        CheckAndThrowDisposed();
        if (!IsValid(item)) return ReportInvalidReturn(typeid(TFacade));
        --_rentedCount;
        Store(static_cast<T>(item));
    }

protected:
    virtual T CreateInstance() = 0;
    virtual void PostCreate(const T&) {}
    // An invalid instance is dropped without any hook.
    virtual bool IsValid(const TFacade&) const { return true; }
    virtual void OnBeforeRent(const T& instance) = 0;
    virtual void OnAfterReturn(const T& instance) = 0;
    // The instance leaves the pool for good.
    virtual void OnClear(const T& instance) = 0;

    // Takes in an instance without counting it as one that was rented.
    void Store(const T& instance) {
        _poolStack.push_back(instance);
        OnAfterReturn(instance);
        PostponeTrim();
    }

private:
    T TakeValid() {
        while (!_poolStack.empty()) {
            T instance = Pop();
            if (IsValid(static_cast<TFacade>(instance))) return instance;
            ReportInvalidRent(false);
        }
        T created = CreateInstance();
        PostCreate(created);
        if (!IsValid(static_cast<TFacade>(created))) ReportInvalidRent(true);
        return created;
    }

    void ClearNewest(bool callOnBeforeRent) final {
        const T instance = Pop();
        if (callOnBeforeRent) OnBeforeRent(instance);
        OnClear(instance);
    }

    T Pop() {
        T instance = std::move(_poolStack.back());
        _poolStack.pop_back();
        return instance;
    }

    std::vector<T> _poolStack;
};

template <class T>
using ObjectPoolBase = FacadeObjectPoolBase<T, T>;

// Default-constructs its objects and does nothing else to them.
template <class T>
class ObjectPoolNew : public ObjectPoolBase<std::shared_ptr<T>> {
protected:
    std::shared_ptr<T> CreateInstance() override { return std::make_shared<T>(); }
    void OnBeforeRent(const std::shared_ptr<T>&) override {}
    void OnAfterReturn(const std::shared_ptr<T>&) override {}
    void OnClear(const std::shared_ptr<T>&) override {}
};

// Takes its hooks as functions; all but the first are optional.
template <class T>
class ObjectPoolStrategy : public ObjectPoolBase<std::shared_ptr<T>> {
public:
    using Hook = std::function<void(T&)>;

    explicit ObjectPoolStrategy(std::function<std::shared_ptr<T>()> construct, Hook beforeReturn = {},
                                Hook beforeRent = {}, Hook cleanup = {})
        : _construct(std::move(construct)),
          _beforeReturn(std::move(beforeReturn)),
          _beforeRent(std::move(beforeRent)),
          _cleanup(std::move(cleanup)) {}

protected:
    std::shared_ptr<T> CreateInstance() override { return _construct(); }
    bool IsValid(const std::shared_ptr<T>& target) const override { return target != nullptr; }
    void OnBeforeRent(const std::shared_ptr<T>& instance) override { Call(_beforeRent, *instance); }
    void OnAfterReturn(const std::shared_ptr<T>& instance) override { Call(_beforeReturn, *instance); }
    void OnClear(const std::shared_ptr<T>& instance) override { Call(_cleanup, *instance); }

private:
    static void Call(const Hook& hook, T& instance) {
        if (hook) hook(instance);
    }

    std::function<std::shared_ptr<T>()> _construct;
    Hook _beforeReturn;
    Hook _beforeRent;
    Hook _cleanup;
};

}
