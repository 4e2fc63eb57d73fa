// The ready-made leaves: actions, which give a status, and conditions, which hold or do not.
#pragma once

#include <functional>

#include "game/gameplay/bots/tree/task.h"

namespace Utility::TarnwickBehaviorTree::Runtime::Tasks {

// A leaf made of functions. They belong to the tree, so they may refer to whatever owns the tree.
template <class TBase, class TResult, TResult WithoutLogic>
class GenericLeaf : public TBase {
public:
    std::function<TResult()> updateLogic;
    std::function<void()> startLogic;
    std::function<void()> initLogic;
    std::function<void()> exitLogic;

protected:
    TResult OnUpdate() override { return updateLogic ? updateLogic() : WithoutLogic; }
    void OnStart() override { Run(startLogic); }
    void OnInit() override { Run(initLogic); }
    void OnExit() override { Run(exitLogic); }

private:
    static void Run(const std::function<void()>& logic) {
        if (logic) logic();
    }
};

namespace Actions {

class ActionBase : public TaskBase {
protected:
    TaskStatus GetUpdate() override { return OnUpdate(); }
    virtual TaskStatus OnUpdate() = 0;
};

using ActionGeneric = GenericLeaf<ActionBase, TaskStatus, TaskStatus::Success>;

// Asks one member function of its owner, which must outlive the tree. A tree's plan calls the function with the owner
// itself, so a tick reads neither the node nor anything but the owner.
template <class TOwner, bool (TOwner::*Function)()>
class MemberAction final : public ActionBase {
public:
    explicit MemberAction(TOwner& owner) : _owner(&owner) {}

    PlannedLeaf Planned() const override { return {&Call, _owner}; }

protected:
    TaskStatus OnUpdate() override { return SuccessIf((_owner->*Function)()); }

private:
    static bool Call(void* owner) { return (static_cast<TOwner*>(owner)->*Function)(); }

    TOwner* _owner;
};

// Runs for a number of ticks, then succeeds.
class Wait : public ActionBase {
public:
    int turns = 1;

protected:
    void OnStart() override { _ticks = 0; }
    TaskStatus OnUpdate() override;

private:
    int _ticks = 0;
};

namespace WaitTime {

class ITimeMonitor {
public:
    virtual ~ITimeMonitor() = default;
    virtual float DeltaTime() const = 0;
};

// The frame clock.
class TimeMonitor : public ITimeMonitor {
public:
    float DeltaTime() const override;
};

// Runs for `time` seconds, then succeeds.
class WaitTime : public ActionBase {
public:
    explicit WaitTime(std::unique_ptr<ITimeMonitor> timeMonitor) : _timeMonitor(std::move(timeMonitor)) {}

    float time = 1;

protected:
    void OnStart() override { _timePassed = 0; }
    TaskStatus OnUpdate() override;

private:
    std::unique_ptr<ITimeMonitor> _timeMonitor;
    float _timePassed = 0;
};

}
}

namespace Conditions {

class ConditionBase : public TaskBase {
protected:
    TaskStatus GetUpdate() override { return SuccessIf(OnUpdate()); }
    virtual bool OnUpdate() = 0;
};

using ConditionGeneric = GenericLeaf<ConditionBase, bool, true>;

// Holds `chance` times out of `outOf`. With a seed other than 0 it gives the same answer every time.
class RandomChance : public ConditionBase {
public:
    float chance = 1;
    float outOf = 1;
    int seed = 0;

protected:
    bool OnUpdate() override;
};

}
}
