#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/base/tracked.h"

namespace Engine {

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

// The handle of something that can be cancelled. Dropping it cancels nothing. Disposing an empty one, or disposing
// twice, is harmless.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<IDisposable> target) : _target(std::move(target)) {}
    // Runs `undo` at the first Dispose of any copy, if the owner is still there.
    Subscription(Owner owner, std::function<void()> undo);

    void Dispose() {
        if (const auto target = std::move(_target)) target->Dispose();
    }
    explicit operator bool() const { return _target != nullptr; }
    bool operator==(const Subscription&) const = default;

private:
    std::shared_ptr<IDisposable> _target;
};

// One function with its owner: `{this, &Shop::OnAnswer}` or `{this, [this](int code) { ... }}`.
// Calling an empty callback, or one whose owner is gone, does nothing.
template <class... Args>
class Callback {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    template <std::invocable<Args...> F>
    Callback(Owner owner, F function) : _owner(std::move(owner)), _function(Share(std::move(function))) {}

    template <class T, class Method>
    requires std::is_member_function_pointer_v<Method> Callback(T* owner, Method method)
        : Callback(Owner(owner), [owner, method](Args... args) { (owner->*method)(std::forward<Args>(args)...); }) {}

    explicit operator bool() const { return _owner.IsAlive(); }
    const Owner& GetOwner() const { return _owner; }
    bool operator==(const Callback&) const = default;

    void operator()(Args... args) const {
        if (!_owner.IsAlive()) return;
        const auto function = _function;  // The call may overwrite or destroy this callback.
        (*function)(std::forward<Args>(args)...);
    }

private:
    using Function = std::function<void(Args...)>;
    static std::shared_ptr<const Function> Share(Function function) {
        return std::make_shared<const Function>(std::move(function));
    }

    Owner _owner;
    std::shared_ptr<const Function> _function;
};

namespace Detail {

// The memory of small objects that come and go every frame: event handlers, the loop's hook handles, tweens. A thread
// keeps the blocks of those it lets go, a few hundred of each size up to 320 bytes, for the next ones, which then do
// not reach the heap each time.
void* TakeSpareBlock(std::size_t size);
void GiveSpareBlock(void* block, std::size_t size) noexcept;

// For std::allocate_shared.
template <class T>
struct SpareBlockAllocator {
    using value_type = T;

    SpareBlockAllocator() = default;
    template <class U>
    SpareBlockAllocator(const SpareBlockAllocator<U>&) {}

    T* allocate(std::size_t count) { return static_cast<T*>(TakeSpareBlock(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { GiveSpareBlock(block, count * sizeof(T)); }

    template <class U>
    bool operator==(const SpareBlockAllocator<U>&) const {
        return true;
    }
};

}

// What all events share, whatever their arguments.
class EventBase {
public:
    EventBase() = default;
    // Handlers belong to one event: a copy starts without any.
    EventBase(const EventBase&) {}
    EventBase(EventBase&&) = default;
    EventBase& operator=(const EventBase&) { return *this; }
    EventBase& operator=(EventBase&&) = default;

    // Undoes the latest Add of this object and method; harmless when there was none.
    template <class T, class Method>
    void Remove(T* owner, Method method) {
        RemoveHandler(owner, KeyOf(method));
    }
    void RemoveAll(const Owner& owner);
    // The list keeps its room for the handlers to come, unless a raise still reads it.
    void Clear();
    bool HasHandlers() const;
    // Asks for one level of what HasHandlers reads: the list (0), where it keeps its entries (1), the handlers (2) and
    // their owners' lives (3). A level reads what the level before asked for, so a caller that asks for each in turn,
    // with other work between, finds the check's memory at hand instead of waiting on each level after the last.
    void AskAhead(int level) const;
    // Whether a raise calls nobody, known without asking the handlers' owners.
    bool IsEmpty() const { return !_handlers || _handlers->empty(); }

protected:
    using MethodKey = std::array<char, 2 * sizeof(void*)>;

    // A handler that is an object's method is called through `call` on `object`, with the method taken back from its
    // key, so that a raise reads the handler alone and no function object of its own; what a raise reads lies at the
    // front. Any other handler is a function object of the event's type.
    struct Handler : IDisposable {
        void Dispose() override { owner = {}; }

        Owner owner;
        void* object = nullptr;
        void (*call)() = nullptr;
        MethodKey method{};
    };
    using Handlers = std::vector<std::shared_ptr<Handler>>;

    template <class Method>
    static MethodKey KeyOf(Method method) {
        static_assert(sizeof(Method) == sizeof(MethodKey));
        MethodKey key;
        std::memcpy(key.data(), &method, sizeof method);
        return key;
    }

    Subscription AddHandler(std::shared_ptr<Handler> handler, Owner owner, MethodKey method);

    // Shared with the raises in progress, and copied before a change while there are any.
    std::shared_ptr<Handlers> _handlers;

private:
    void RemoveHandler(const Owner& owner, MethodKey method);
    Handlers& Writable();
};

// A multicast event. A raise calls a snapshot of the handlers in the order added, and allocates nothing; of the
// snapshot it skips only those that were disposed or whose owner is gone. A handler's failure reaches the raiser.
template <class... Args>
class Event : public EventBase {
public:
    template <std::invocable<Args...> F>
    Subscription Add(Owner owner, F handler) {
        return AddFunction(std::move(owner), {}, std::move(handler));
    }

    template <class T, class Method>
    requires std::is_member_function_pointer_v<Method> Subscription Add(T* owner, Method method) {
        auto handler = NewHandler();
        handler->object = const_cast<std::remove_cv_t<T>*>(owner);
        handler->call = reinterpret_cast<void (*)()>(&CallMethod<T, Method>);
        return AddHandler(std::move(handler), owner, KeyOf(method));
    }

    Subscription Add(const Callback<Args...>& callback) { return AddFunction(callback.GetOwner(), {}, callback); }

    void Invoke(Args... args) const {
        // Most events have nobody listening; the snapshot's count is worth taking only for those that do.
        if (!_handlers || _handlers->empty()) return;
        const auto snapshot = _handlers;
        for (const auto& handler : *snapshot) {
            if (!handler->owner.IsAlive()) continue;
            if (handler->call)
                reinterpret_cast<MethodCall>(handler->call)(*handler, args...);
            else
                static_cast<const Typed&>(*handler).function(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Typed : Handler {
        std::function<void(Args...)> function;
    };
    using MethodCall = void (*)(const Handler&, Args...);

    static std::shared_ptr<Typed> NewHandler() {
        return std::allocate_shared<Typed>(Detail::SpareBlockAllocator<Typed>());
    }

    template <class T, class Method>
    static void CallMethod(const Handler& handler, Args... args) {
        Method method;
        std::memcpy(&method, handler.method.data(), sizeof method);
        (static_cast<T*>(handler.object)->*method)(args...);
    }

    Subscription AddFunction(Owner owner, MethodKey method, std::function<void(Args...)> function) {
        auto handler = NewHandler();
        handler->function = std::move(function);
        return AddHandler(std::move(handler), std::move(owner), method);
    }
};

}
