#pragma once

#include <memory>
#include <string>

#include "platform/base/event.h"
#include "platform/base/log.h"

namespace Engine {

// The handle of work that ends on a later frame. It can be polled, given callbacks, or awaited by a routine.
template <class T>
class Operation {
public:
    // No work at all: it is not valid, and never done.
    Operation() = default;

    static Operation Pending() {
        Operation operation;
        operation._state = std::make_shared<State>();
        return operation;
    }
    static Operation Completed(T result) {
        const Operation operation = Pending();
        operation.Succeed(std::move(result));
        return operation;
    }

    bool IsValid() const { return _state != nullptr; }
    bool IsDone() const { return _state && _state->done; }
    bool Succeeded() const { return IsDone() && _state->succeeded; }
    bool Failed() const { return IsDone() && !_state->succeeded; }
    float Progress() const { return IsDone() ? 1.0f : 0.0f; }
    // Empty until it has succeeded.
    T Result() const { return _state ? _state->result : T{}; }
    std::string FailureText() const { return _state ? _state->failure : ""; }

    // Called at once if it is done already.
    void OnCompleted(Owner owner, std::function<void(const Operation&)> callback) const {
        if (IsDone())
            callback(*this);
        else if (_state)
            _state->completed.Add(std::move(owner), std::move(callback));
    }

    void Succeed(T result) const {
        _state->result = std::move(result);
        _state->succeeded = true;
        Finish();
    }
    void Fail(std::string reason) const {
        _state->failure = std::move(reason);
        Finish();
    }

    // Ends with what `work` returns. A failure of the work is logged, and fails the operation.
    template <class Work>
    void CompleteWith(Work work) const {
        T result{};
        try {
            result = work();
        } catch (const std::exception& error) {
            Log::Exception(error);
            return Fail(error.what());
        }
        Succeed(std::move(result));
    }

private:
    struct State {
        T result{};
        std::string failure;
        Event<const Operation&> completed;
        bool done = false;
        bool succeeded = false;
    };

    void Finish() const {
        _state->done = true;
        const auto completed = std::move(_state->completed);
        completed.Invoke(Operation(*this));
    }

    std::shared_ptr<State> _state;
};

}
