// A stream of values. Everything is synchronous and in subscription order; an error thrown by a subscriber reaches
// whoever published the value, and the subscription stays.
//
//     _health.Where([](int value) { return value <= 0; }).Subscribe(this, &Hud::OnDied);
//
// A subscription ends when it is disposed, when the stream completes or when its owner goes.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/base/event.h"

namespace Rx {

// The value of a stream that only says "now".
struct Unit {
    bool operator==(const Unit&) const = default;
};

// The receiving end of a stream. Any of the three handlers may be empty, and so may the whole observer.
template <class T>
class Observer {
public:
    using Next = std::function<void(const T&)>;
    using Completed = std::function<void()>;
    using Failed = std::function<void(std::exception_ptr)>;

    Observer() = default;

    // `next` is a lambda or a method of the owner, and takes the value or nothing.
    template <class O, class F>
    Observer(O* owner, F next, Completed completed = {}, Failed failed = {})
        : _owner(owner),
          _next(Adapt(owner, std::move(next))),
          _completed(std::move(completed)),
          _failed(std::move(failed)) {}

    template <class F>
    Observer(Engine::Owner owner, F next, Completed completed = {}, Failed failed = {})
        : _owner(std::move(owner)),
          _next(Adapt<void>(nullptr, std::move(next))),
          _completed(std::move(completed)),
          _failed(std::move(failed)) {}

    // False when empty, or when the owner has gone.
    explicit operator bool() const { return _owner.IsAlive(); }

    void OnNext(const T& value) const {
        if (_next && *this) _next(value);
    }

    void OnCompleted() const {
        if (_completed && *this) _completed();
    }

    void OnError(std::exception_ptr error) const {
        if (_failed && *this) _failed(std::move(error));
    }

    const Engine::Owner& GetOwner() const { return _owner; }

    // An observer of another type with the same owner, which passes the end of its stream on to this one.
    template <class U>
    Observer<U> Fed(typename Observer<U>::Next next) const {
        return Observer<U>(_owner, std::move(next), _completed, _failed);
    }

private:
    template <class O, class F>
    static Next Adapt([[maybe_unused]] O* owner, F next) {
        if constexpr (!std::is_member_function_pointer_v<F>) {
            if constexpr (std::is_invocable_v<F&, const T&>)
                return next;
            else
                return [next = std::move(next)](const T&) mutable { next(); };
        } else if constexpr (std::is_invocable_v<F, O*, const T&>) {
            return [owner, next](const T& value) { (owner->*next)(value); };
        } else {
            return [owner, next](const T&) { (owner->*next)(); };
        }
    }

    Engine::Owner _owner;
    Next _next;
    Completed _completed;
    Failed _failed;
};

namespace Detail {

template <class T>
struct Source {
    virtual ~Source() = default;
    virtual Engine::Subscription Subscribe(Observer<T> observer) = 0;
};

}  // namespace Detail

// A cheap handle on a stream; subjects, commands and properties are observables too. An empty one never emits.
template <class T>
class Observable {
public:
    using Item = T;

    Observable() = default;
    explicit Observable(std::shared_ptr<Detail::Source<T>> source) : _source(std::move(source)) {}

    // A stream that runs `subscribe(observer)` for each subscriber.
    template <class F>
    static Observable Create(F subscribe) {
        struct Custom final : Detail::Source<T> {
            explicit Custom(F function) : Function(std::move(function)) {}
            Engine::Subscription Subscribe(Observer<T> observer) override { return Function(std::move(observer)); }
            F Function;
        };
        return Observable(std::make_shared<Custom>(std::move(subscribe)));
    }

    Engine::Subscription Subscribe(Observer<T> observer) const {
        const auto source = _source;
        return source ? source->Subscribe(std::move(observer)) : Engine::Subscription();
    }

    // `next` is a lambda or a method of the owner, and takes the value or nothing.
    template <class O, class F>
    Engine::Subscription Subscribe(O&& owner, F next, std::function<void()> completed = {}) const {
        return Subscribe(Observer<T>(std::forward<O>(owner), std::move(next), std::move(completed)));
    }

    template <class F>
    Observable Where(F accepts) const {
        return Lift<T>([accepts](const T& value, const Observer<T>& out) {
            if (accepts(value)) out.OnNext(value);
        });
    }

    template <class F, class U = std::decay_t<std::invoke_result_t<F, const T&>>>
    Observable<U> Select(F convert) const {
        return Lift<U>([convert](const T& value, const Observer<U>& out) { out.OnNext(std::invoke(convert, value)); });
    }

    Observable Skip(int count) const {
        return Lift<T>([count](const T& value, const Observer<T>& out) mutable {
            if (count > 0)
                --count;
            else
                out.OnNext(value);
        });
    }

    Observable StartWith(T first) const {
        return Create([source = *this, first = std::move(first)](Observer<T> out) {
            out.OnNext(first);
            return source.Subscribe(std::move(out));
        });
    }

    // The first value after subscribing, then completion.
    Observable First() const {
        return Create([source = *this](Observer<T> out) {
            struct Progress {
                bool Done = false;
                Engine::Subscription Upstream;
            };
            const auto progress = std::make_shared<Progress>();
            progress->Upstream = source.Subscribe(out.template Fed<T>([progress, out](const T& value) {
                if (std::exchange(progress->Done, true)) return;
                progress->Upstream.Dispose();
                out.OnNext(value);
                out.OnCompleted();
            }));
            // A source that replays its value is done before it has handed out the subscription.
            if (progress->Done) progress->Upstream.Dispose();
            return progress->Upstream;
        });
    }

protected:
    std::shared_ptr<Detail::Source<T>> _source;

private:
    // Each subscriber gets its own copy of `step`, which may therefore keep state.
    template <class U, class F>
    Observable<U> Lift(F step) const {
        return Observable<U>::Create([source = *this, step](Observer<U> out) {
            return source.Subscribe(
                out.template Fed<T>([step = step, out](const T& value) mutable { step(value, out); }));
        });
    }
};

}  // namespace Rx
