// A component pool that tells a distributor about the creation, rent, return and disposal of its instances. The
// distributor implements whichever strategies it cares about; a failure in one never skips the pool's own step.
#pragma once

#include "game/core/pooling/component_pool.h"
#include "platform/scene/cast.h"

namespace Utility::Pooling::Distribution {

class IPoolStrategies {
public:
    virtual ~IPoolStrategies() = default;
};

template <class T>
class IPoolCreateInstanceStrategy : public virtual IPoolStrategies {
public:
    // Before the new instance is deactivated.
    virtual void PoolCreateInstance(T& instance) = 0;
};

template <class T>
class IPoolDisposeInstanceStrategy : public virtual IPoolStrategies {
public:
    virtual void PoolDisposeInstance(T& instance) = 0;
};

template <class T>
class IPoolRendStrategy : public virtual IPoolStrategies {
public:
    virtual void PoolBeforeRent(T& instance) = 0;
};

template <class T>
class IPoolReturnStrategy : public virtual IPoolStrategies {
public:
    virtual void PoolBeforeReturn(T& instance) = 0;
};

template <class T>
class IPoolInstanceStrategy : public IPoolCreateInstanceStrategy<T>, public IPoolDisposeInstanceStrategy<T> {};

// The distributor has to outlive the pool; usually it owns it.
template <class T, class TStrategies = IPoolStrategies>
class VessinComponentDPool : public VessinComponentPool<T> {
    using Base = VessinComponentPool<T>;

public:
    using Instance = Engine::Ref<T>;
    using Root = Engine::Ref<Engine::Transform>;

    VessinComponentDPool(std::string poolTag, Instance original, TStrategies& distributor, Root rentRoot = {},
                         Root poolRoot = {})
        : Base(std::move(poolTag), std::move(original), std::move(rentRoot), std::move(poolRoot)),
          _distributor(distributor) {}

    VessinComponentDPool(const Instance& original, TStrategies& distributor, Root rentRoot = {}, Root poolRoot = {})
        : Base(original, std::move(rentRoot), std::move(poolRoot)), _distributor(distributor) {}

protected:
    Instance CreateInstance() override {
        const Instance instance = Base::CreateInstance();
        TellThen(&IPoolCreateInstanceStrategy<T>::PoolCreateInstance, instance, [&] { Base::PostCreate(instance); });
        return instance;
    }

    void OnBeforeRent(const Instance& instance) override {
        TellThen(&IPoolRendStrategy<T>::PoolBeforeRent, instance, [&] { Base::OnBeforeRent(instance); });
    }

    void OnAfterReturn(const Instance& instance) override {
        TellThen(&IPoolReturnStrategy<T>::PoolBeforeReturn, instance, [&] { Base::OnAfterReturn(instance); });
    }

    void OnClear(const Instance& instance) override {
        TellThen(&IPoolDisposeInstanceStrategy<T>::PoolDisposeInstance, instance, [&] { Base::OnClear(instance); });
    }

private:
    template <class Strategy, class Step>
    void TellThen(void (Strategy::*tell)(T&), const Instance& instance, Step ownStep) {
        // Asked at each rent and return, so by the remembered cast.
        auto* strategy = Engine::As<Strategy>(&_distributor);
        try {
            if (strategy && instance) (strategy->*tell)(*instance);
        } catch (...) {
            ownStep();
            throw;
        }
        ownStep();
    }

    TStrategies& _distributor;
};

}
