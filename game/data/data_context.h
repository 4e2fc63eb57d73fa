// A node of the tree that holds the player's data. Loading one loads its children, each completely before the next,
// and then runs its own routine. There is no failure state: a context ends with what it has, or waits to be reset.
#pragma once

#include <string>
#include <vector>

#include "platform/base/enum_names.h"
#include "platform/base/event.h"
#include "platform/base/routine.h"

namespace GameCore::DataContexts {

// The last two are the preloader's, for the room service.
enum class StatusStep : std::uint8_t { Start, Process, Complete, Connecting, Connected };
ENUM_NAMES(StatusStep, Start, Process, Complete, Connecting, Connected)

// Contracts extend it virtually.
class IDataContext {
public:
    virtual ~IDataContext() = default;

    // Its own routine has ended, and so have all its children's.
    virtual bool IsInitialized() const = 0;
    // A context whose data arrives after its routine has ended says so here.
    virtual bool IsLoaded() const = 0;
    virtual bool IsInitializing() const = 0;
    // Does nothing while loading or loaded. The first step runs inside the call.
    virtual void Load() = 0;
    virtual void Reset() = 0;

    // The text key of a context's name, and how far it is; a parent passes on the reports of the child it is loading.
    Engine::Event<const std::string&, StatusStep> ContextStatusChanged;
};

class DataContextBase : public Engine::Tracked, public virtual IDataContext {
public:
    bool IsInitialized() const final;
    bool IsLoaded() const override { return IsInitialized(); }
    bool IsInitializing() const final { return _isInitializing; }
    void Load() final;
    // Safe at any moment, also from inside a step or a callback of the load. Does not reset the children.
    void Reset() final;

protected:
    explicit DataContextBase(std::vector<IDataContext*> children = {}) : _children(std::move(children)) {}

    virtual std::string ContextNamePath() const = 0;
    virtual void OnReset() {}
    virtual void OnBeforeInitializeProcess() { Report(StatusStep::Start); }
    virtual void OnAfterInitializeProcess() { Report(StatusStep::Complete); }
    virtual Engine::Routine OnInitializeProcess() = 0;

    // An owner for subscriptions and callbacks that must not outlast the next reset.
    Engine::Owner UntilReset() const { return _sinceReset; }

    static Engine::Routine WaitFor(const IDataContext& context);

private:
    Engine::Routine LoadRoutine();
    Engine::Routine LoadChild(IDataContext& child);
    void Report(StatusStep step) { ContextStatusChanged(ContextNamePath(), step); }

    std::vector<IDataContext*> _children;
    Engine::Tracked _sinceReset;
    bool _isInitialized = false;
    bool _isInitializing = false;
};

// The requests that a load routine waits for: `co_await` it.
class PendingAnswers {
public:
    // Counts one more request. It is answered when the result is first called, by success or failure alike.
    Engine::Callback<> Expect();
    bool IsDone() const { return _state->Count == 0; }

private:
    struct State : Engine::Tracked {
        int Count = 0;
    };

    std::shared_ptr<State> _state = std::make_shared<State>();
};

}
