#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/base/event.h"

// Two rules for any coroutine here. Take parameters by value, since it outlives the call (and for the same reason it
// is never a lambda with captures). In a lambda written inside a co_await, capture by reference only: g++ 12 destroys
// captured values twice.
namespace Engine {

// What a routine waits for. Every wait lasts at least until the next frame, but for a met Until.
struct NextFrame {};
struct Seconds {
    explicit Seconds(float gameSeconds) : length(gameSeconds) {}
    float length;
};
struct UnscaledSeconds {
    explicit UnscaledSeconds(float seconds) : length(seconds) {}
    float length;
};
struct Until {
    explicit Until(std::function<bool()> condition) : met(std::move(condition)) {}
    std::function<bool()> met;
};

struct RunningRoutine;

// A started routine. Dispose stops it before its next step and runs its clean-up.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RunningRoutine> routine) : _routine(std::move(routine)) {}

    bool IsDone() const;
    void Dispose();

private:
    std::shared_ptr<RunningRoutine> _routine;
};

// A procedure spread over frames. It can co_await the waits above, anything with IsDone() (a RoutineHandle, an
// Operation), or another Routine, which then runs as a part of it and whose failure it receives.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Frame = std::coroutine_handle<promise_type>;

    struct Pause {
        bool await_ready() const { return ready; }
        void await_suspend(Frame) const {}
        void await_resume() const;

        promise_type& promise;
        bool ready = false;
    };

    struct promise_type {
        Routine get_return_object() { return Routine(Frame::from_promise(*this)); }
        std::suspend_always initial_suspend() { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }

        Pause await_transform(NextFrame);
        Pause await_transform(Seconds wait);
        Pause await_transform(UnscaledSeconds wait);
        Pause await_transform(Until wait);
        Pause await_transform(Routine routine);
        template <class T>
        requires requires(const T& operation) { operation.IsDone(); }
        Pause await_transform(const T& operation) {
            return await_transform(Until([operation] { return operation.IsDone(); }));
        }

        RunningRoutine* runner = nullptr;
        std::exception_ptr failure;
        std::exception_ptr innerFailure;
    };

    Routine(Routine&& other) noexcept : _frame(std::exchange(other._frame, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        std::swap(_frame, other._frame);
        return *this;
    }
    ~Routine() {
        if (_frame) _frame.destroy();
    }

private:
    friend struct RunningRoutine;
    explicit Routine(Frame frame) : _frame(frame) {}

    Frame _frame;
};

// Runs the first step at once and the later ones in the Routines phase, in the order started, until the routine ends
// or its owner does. A failure ends only that routine, and is logged.
RoutineHandle Start(Owner owner, Routine routine);

// Stops every routine of the owner.
void StopRoutines(const Owner& owner);

// Clean-up that runs however a scope or a routine ends, unless its owner has gone first.
class [[nodiscard]] Finally {
public:
    Finally(Owner owner, std::function<void()> action) : _owner(std::move(owner)), _action(std::move(action)) {}
    Finally(const Finally&) = delete;
    ~Finally();

private:
    Owner _owner;
    std::function<void()> _action;
};

// A procedure that is stepped by hand and co_yields a value at each step. Nothing runs before the first MoveNext; a
// failure leaves through MoveNext; dropping it runs its clean-up.
template <class T>
class [[nodiscard]] Steps {
public:
    struct promise_type {
        Steps get_return_object() { return Steps(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(T value) {
            current = std::move(value);
            return {};
        }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }

        T current{};
        std::exception_ptr failure;
    };

    Steps() = default;
    Steps(Steps&& other) noexcept : _frame(std::exchange(other._frame, {})) {}
    Steps& operator=(Steps&& other) noexcept {
        std::swap(_frame, other._frame);
        return *this;
    }
    ~Steps() {
        if (_frame) _frame.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(_frame); }
    const T& Current() const { return _frame.promise().current; }

    // False once the procedure has ended.
    bool MoveNext() {
        const auto frame = _frame;  // The step may move this object, by growing the list that holds it.
        if (!frame || frame.done()) return false;
        frame.resume();
        if (frame.promise().failure) std::rethrow_exception(std::exchange(frame.promise().failure, {}));
        return !frame.done();
    }

private:
    explicit Steps(std::coroutine_handle<promise_type> frame) : _frame(frame) {}

    std::coroutine_handle<promise_type> _frame;
};

}
