// Wraps a pool so that renting takes an argument with which the instance is set up.
#pragma once

#include <functional>

#include "game/core/pooling/object_pool.h"

namespace Utility::Pooling {

// Sits in front of a pool without being one: Rent adds the argument step, Return passes straight
// through.
template <class TArg, class T>
class PoolInitializer {
public:
    explicit PoolInitializer(ObjectPoolBase<T>& objectPool) : _objectPool(objectPool) {}
    virtual ~PoolInitializer() = default;

    T Rent(TArg arg) {
        // The pool's own OnBeforeRent has run by the time this returns, so the hook below sees an
        // instance already prepared for use.
        T obj = _objectPool->Rent();
        OnBeforeRent(obj, std::move(arg));
        return obj;
    }

    void Return(T value) { _objectPool->Return(std::move(value)); }

protected:
    virtual void OnBeforeRent(const T& obj, TArg arg) = 0;

private:
    Engine::Ref<ObjectPoolBase<T>> _objectPool;
};

template <class TArg, class T>
class ActionInitPool final : public PoolInitializer<TArg, T> {
public:
    using Initializer = std::function<void(const T&, TArg)>;

    ActionInitPool(ObjectPoolBase<T>& objectPool, Initializer initializer)
        : PoolInitializer<TArg, T>(objectPool), _initializer(std::move(initializer)) {}

protected:
    // An initializer is required: calling an empty std::function throws std::bad_function_call.
    void OnBeforeRent(const T& obj, TArg arg) override { _initializer(obj, std::move(arg)); }

private:
    Initializer _initializer;
};

struct PoolExtensions {
    // TArg cannot be deduced from the nested Initializer type, so callers name it, as in
    // WithArg<int>(pool, f); T follows from the pool.
    template <class TArg, class T>
    static ActionInitPool<TArg, T> WithArg(ObjectPoolBase<T>& pool,
                                           typename ActionInitPool<TArg, T>::Initializer initializer) {
        // The braces call the two-argument constructor implicitly, which works only while it is
        // not explicit.
        return {pool, std::move(initializer)};
    }
};

}
