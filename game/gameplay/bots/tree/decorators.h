// The nodes that run one child and change what its status means.
#pragma once

#include <functional>

#include "game/gameplay/bots/tree/composites.h"

namespace Utility::TarnwickBehaviorTree::Runtime::Decorators {

class DecoratorBase : public Tasks::CommonTaskBase, public TaskParents::INodeComposite {
public:
    // Fails when none has been added.
    Tasks::ITask& Child() const;

    Tasks::TaskStatus Update() final;
    void End() override { Child().End(); }
    void Reset() override {}

    std::span<const std::shared_ptr<Tasks::ITask>> Children() const final { return {&_child, _child ? 1u : 0u}; }
    INodeComposite& AddChild(std::shared_ptr<Tasks::ITask> child) override;
    void RemoveAllChild() override;
    void RemoveChildAt(int idx) override;
    void SwapChild(int idxFrom, int idxTo) override;

protected:
    virtual Tasks::TaskStatus OnUpdate() = 0;

private:
    std::shared_ptr<Tasks::ITask> _child;
};

// Gives, for each status of its child, the one named here.
template <Tasks::TaskStatus OnSuccess, Tasks::TaskStatus OnFailure, Tasks::TaskStatus OnNone>
class MappingDecorator : public DecoratorBase {
protected:
    Tasks::TaskStatus OnUpdate() override {
        switch (Child().Update()) {
            case Tasks::TaskStatus::Success: return OnSuccess;
            case Tasks::TaskStatus::Failure: return OnFailure;
            case Tasks::TaskStatus::Process: return Tasks::TaskStatus::Process;
            default: return OnNone;
        }
    }
};

using enum Tasks::TaskStatus;
using Inverter = MappingDecorator<Failure, Success, None>;
using ReturnSuccess = MappingDecorator<Success, Success, Success>;
using ReturnFailure = MappingDecorator<Failure, Failure, Failure>;
using RepeatForever = MappingDecorator<Process, Process, Process>;
using RepeatUntilSuccess = MappingDecorator<Success, Process, Process>;
using RepeatUntilFailure = MappingDecorator<Process, Failure, Process>;

// Leaves it to `updateLogic` whether the child is updated at all.
class DecoratorGeneric : public DecoratorBase {
public:
    std::function<Tasks::TaskStatus(Tasks::ITask& child)> updateLogic;

protected:
    Tasks::TaskStatus OnUpdate() override { return updateLogic ? updateLogic(Child()) : Child().Update(); }
};

}
