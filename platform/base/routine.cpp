/*
 * Runs coroutines as stacks of frames, of which only the innermost is resumed. A co_await reaches
 * the runner through the promise and either records a wait or pushes an inner routine; Advance
 * resumes frames until a wait is set or the stack is empty. PollRoutines then tries each routine
 * again, and removes stopped ones after the pass.
 */
#include "platform/base/routine.h"

#include <vector>

#include "platform/base/log.h"
#include "platform/base/loop.h"

namespace Engine {

// A started routine with the routines it is inside of, innermost last, and what it waits for.
struct RunningRoutine : IDisposable {
    void Enter(Routine routine) {
        // Must be set before the frame first runs, since await_transform goes through it.
        routine._frame.promise().runner = this;
        stack.push_back(std::move(routine));
    }

    Routine::Pause Wait(Routine::promise_type& promise, float seconds = 0, float (*clock)() = Time::Now) {
        waiting = true;
        // Even a wait of 0 seconds begun in frame 10 ends in frame 11 at the earliest.
        wakeFrame = Time::FrameCount() + 1;
        wakeClock = clock;
        wakeTime = clock() + seconds;
        return {promise};
    }

    bool IsDone() const { return stopped || !owner.IsAlive(); }

    void Poll() {
        if (IsDone()) return Dispose();
        if (Time::FrameCount() < wakeFrame || wakeClock() < wakeTime) return;
        Advance();
    }

    void Advance() {
        stepping = true;
        const bool sound = Guarded([this] {
            // An unmet condition leaves `waiting` set, so the routine is asked again at the next
            // poll.
            if (condition && !condition()) return;
            condition = nullptr;
            waiting = false;
            while (!waiting && !stack.empty() && !IsDone()) ResumeInnermost();
        });
        stepping = false;
        if (!sound || stack.empty() || IsDone()) Dispose();
    }

    void ResumeInnermost() {
        // A copy of the handle, because the step may push an inner routine and so move the stack's
        // elements.
        const Routine::Frame frame = stack.back()._frame;
        frame.resume();
        if (!frame.done()) return;

        // Taken before the pop, which destroys the frame and its promise.
        const std::exception_ptr failure = frame.promise().failure;
        stack.pop_back();
        if (!stack.empty())
            stack.back()._frame.promise().innerFailure = failure;
        else if (failure)
            std::rethrow_exception(failure);
    }

    // A routine that stops itself is unwound when its step returns.
    void Dispose() override {
        stopped = true;
        // A running frame must not be destroyed; Advance calls Dispose again once the step is
        // over.
        if (stepping) return;
        condition = nullptr;
        // Innermost first. The stack is emptied beforehand, so clean-up that calls Dispose again
        // finds nothing left to destroy.
        for (auto frames = std::exchange(stack, {}); !frames.empty();) frames.pop_back();
    }

    Owner owner;
    std::vector<Routine> stack;
    std::function<bool()> condition;
    int wakeFrame = 0;
    float (*wakeClock)() = Time::Now;
    float wakeTime = 0;
    bool waiting = false;
    bool stepping = false;
    bool stopped = false;
};

namespace {

std::vector<std::shared_ptr<RunningRoutine>> routines;

void PollRoutines() {
    // By index, since a step may start routines and so grow the list.
    for (size_t index = 0; index < routines.size(); ++index) routines[index]->Poll();
    std::erase_if(routines, [](const auto& routine) { return routine->stopped; });
}

const Loop::System routineSystem(Phase::Routines, PollRoutines);
const ResetHook resetRoutines([] {
    // Repeated because clean-up may itself start routines.
    while (!routines.empty()) {
        for (const auto& routine : std::exchange(routines, {})) routine->Dispose();
    }
});

}

void Routine::Pause::await_resume() const {
    if (promise.innerFailure) std::rethrow_exception(std::exchange(promise.innerFailure, {}));
}

Routine::Pause Routine::promise_type::await_transform(NextFrame) { return runner->Wait(*this); }

Routine::Pause Routine::promise_type::await_transform(Seconds wait) { return runner->Wait(*this, wait.length); }

Routine::Pause Routine::promise_type::await_transform(UnscaledSeconds wait) {
    return runner->Wait(*this, wait.length, Time::UnscaledNow);
}

Routine::Pause Routine::promise_type::await_transform(Until wait) {
    // Already met, it does not suspend, and the routine goes on in the same step.
    if (wait.met()) return {*this, true};
    runner->condition = std::move(wait.met);
    return runner->Wait(*this);
}

Routine::Pause Routine::promise_type::await_transform(Routine routine) {
    runner->Enter(std::move(routine));
    // No wait is set, so Advance enters the inner routine at once.
    return {*this};
}

bool RoutineHandle::IsDone() const { return !_routine || _routine->IsDone(); }

void RoutineHandle::Dispose() {
    // The copy keeps the routine alive should its clean-up destroy this handle.
    if (const auto routine = _routine) routine->Dispose();
}

RoutineHandle Start(Owner owner, Routine routine) {
    const auto running = std::make_shared<RunningRoutine>();
    running->owner = std::move(owner);
    running->Enter(std::move(routine));
    // Listed before its first step, so that StopRoutines called during that step finds it.
    routines.push_back(running);
    running->Advance();
    return RoutineHandle(running);
}

void StopRoutines(const Owner& owner) {
    for (size_t index = 0; index < routines.size(); ++index) {
        if (routines[index]->owner == owner) routines[index]->Dispose();
    }
}

Finally::~Finally() {
    if (_owner.IsAlive()) Guarded(_action);
}

}
