// The nodes of a behaviour tree: what they all have, and the base of the leaves, which do the work.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Utility::TarnwickBehaviorTree::Runtime {

namespace BehaviorTree {
class IBehaviorTree;
}

namespace Tasks {

// `Process`: still running, to be resumed on the next tick.
enum class TaskStatus : uint8_t { Success, Failure, Process, None };

constexpr TaskStatus SuccessIf(bool condition) { return condition ? TaskStatus::Success : TaskStatus::Failure; }

// What a node remembers from one tick to the next. A tree that ticks from a plan keeps the states of the nodes that it
// runs itself beside its plan's entries, where a tick finds them without reading the node.
struct NodeState {
    int lastTickCount = 0;
    // Of a composite: the child that runs, or runs next.
    int childIndex = 0;
    TaskStatus lastStatus = TaskStatus::Success;
    bool hasBeenActive = false;
    // Of a leaf: whether it was initialised, whether its run has started and is to be exited, and whether it runs on.
    bool init = false, start = false, exit = false, active = false;
};

// What a tree's plan calls for a leaf that it runs without reading the node: `function(owner)` gives whether the leaf
// succeeded. Only for a leaf whose run is `TaskBase::Update` with nothing to do on init, start, exit and reset, and
// which never keeps running.
struct PlannedLeaf {
    bool (*function)(void* owner) = nullptr;
    void* owner = nullptr;
};

class ITask : public std::enable_shared_from_this<ITask> {
public:
    virtual ~ITask() = default;

    virtual const std::string& Name() const = 0;
    virtual void SetName(std::string name) = 0;
    // A node that is not enabled is left out when it is added to a composite.
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual BehaviorTree::IBehaviorTree* ParentTree() const = 0;
    virtual void SetParentTree(BehaviorTree::IBehaviorTree* tree) = 0;
    virtual TaskStatus LastStatus() const = 0;
    virtual bool HasBeenActive() const = 0;

    virtual TaskStatus Update() = 0;
    // Breaks off a run.
    virtual void End() = 0;
    virtual void Reset() = 0;
};

class CommonTaskBase : public ITask {
public:
    CommonTaskBase() = default;
    CommonTaskBase(const CommonTaskBase&) = delete;
    CommonTaskBase& operator=(const CommonTaskBase&) = delete;

    const std::string& Name() const final { return *_name; }
    void SetName(std::string name) final;
    bool Enabled() const final { return _enabled; }
    void SetEnabled(bool enabled) final { _enabled = enabled; }
    BehaviorTree::IBehaviorTree* ParentTree() const final { return _parentTree; }
    // A node that leaves a tree which keeps its state takes the state back first.
    void SetParentTree(BehaviorTree::IBehaviorTree* tree) final;
    TaskStatus LastStatus() const final { return _state->lastStatus; }
    bool HasBeenActive() const final { return _state->hasBeenActive; }

    TaskStatus Update() override;

    // For the tree that runs this node from its plan: the state goes on at `place` (copied there), or, with null, back
    // in the node.
    void MoveStateTo(NodeState* place);
    bool StateIsElsewhere() const { return _state != &_ownState; }

protected:
    NodeState& State() { return *_state; }
    const NodeState& State() const { return *_state; }
    TaskStatus Record(TaskStatus status) { return _state->lastStatus = status; }
    // A tree does not visit its nodes to reset them: each notices, when next updated, that the tick count has moved.
    void ResetIfTreeWasReset();
    // Before a node's children are added, removed or moved: a tree that runs the node from its plan lays it out again.
    void ShapeWillChange();

private:
    static const std::string& Unnamed();

    BehaviorTree::IBehaviorTree* _parentTree = nullptr;
    NodeState* _state = &_ownState;
    NodeState _ownState;
    bool _enabled = true;
    // Names are few, and fixed by the code that builds trees: each is kept once for the process, so that a node holds
    // only its address, and a tick reads fewer lines.
    const std::string* _name = &Unnamed();
};

class TaskBase : public CommonTaskBase {
public:
    TaskStatus Update() final;
    void End() final;
    void Reset() final;
    // Empty unless the leaf can be run as `PlannedLeaf` says.
    virtual PlannedLeaf Planned() const { return {}; }

protected:
    virtual TaskStatus GetUpdate() { return TaskStatus::Failure; }
    // Once in the leaf's life.
    virtual void OnInit() {}
    // Once per run.
    virtual void OnStart() {}
    virtual void OnExit() {}
};

}
}
