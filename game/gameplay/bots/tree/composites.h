// The nodes that run several children: the root, sequences and selectors.
#pragma once

#include <map>
#include <span>
#include <vector>

#include "game/gameplay/bots/tree/node_arena.h"
#include "game/gameplay/bots/tree/task.h"

namespace Utility::TarnwickBehaviorTree::Runtime::TaskParents {

class INodeComposite {
public:
    virtual ~INodeComposite() = default;

    virtual std::span<const std::shared_ptr<Tasks::ITask>> Children() const = 0;
    virtual INodeComposite& AddChild(std::shared_ptr<Tasks::ITask> child) = 0;
    virtual void RemoveAllChild() = 0;
    virtual void RemoveChildAt(int idx) = 0;
    virtual void SwapChild(int idxFrom, int idxTo) = 0;

protected:
    void CheckChildIndex(int idx) const;
};

class NodeParentBase : public Tasks::CommonTaskBase, public INodeComposite {
public:
    Tasks::TaskStatus Update() final;
    void End() override;
    void Reset() override {}

    // Negative: no limit. Children beyond the limit are dropped without a word.
    virtual int MaxChildren() const { return -1; }
    std::span<const std::shared_ptr<Tasks::ITask>> Children() const final { return _children; }
    INodeComposite& AddChild(std::shared_ptr<Tasks::ITask> child) override;
    void RemoveAllChild() override;
    void RemoveChildAt(int idx) override;
    void SwapChild(int idxFrom, int idxTo) override;
    // For a node that lives in the arena, so that a tick finds its children's list there too. Only before the first
    // child is added.
    void KeepChildrenIn(NodeArena& arena);

protected:
    virtual Tasks::TaskStatus OnUpdate() { return Tasks::TaskStatus::Success; }
    int ChildCount() const { return static_cast<int>(_children.size()); }

private:
    std::vector<std::shared_ptr<Tasks::ITask>, NodeStorage<std::shared_ptr<Tasks::ITask>>> _children;
};

class NodeRoot : public NodeParentBase {
public:
    NodeRoot() { SetName("Root"); }

    int MaxChildren() const override { return 1; }
    void End() override {}

protected:
    Tasks::TaskStatus OnUpdate() override;
};

namespace Composites {

// Keeps its place among its children while one of them is running.
class CompositeBase : public NodeParentBase {
public:
    int ChildIndex() const { return State().childIndex; }
    void End() override;
    void Reset() override { State().childIndex = 0; }

protected:
    // Goes on from the current child for as long as children give `passed`; gives the first other status.
    Tasks::TaskStatus RunWhile(Tasks::TaskStatus passed);
};

// Succeeds when every child does.
class Sequence : public CompositeBase {
protected:
    Tasks::TaskStatus OnUpdate() override { return RunWhile(Tasks::TaskStatus::Success); }
};

// Succeeds at the first child that does.
class Selector : public CompositeBase {
protected:
    Tasks::TaskStatus OnUpdate() override { return RunWhile(Tasks::TaskStatus::Failure); }
};

// A selector that tries its children in a new order on every run.
class SelectorRandom : public Selector {
public:
    void Reset() override;

protected:
    Tasks::TaskStatus OnUpdate() override;

private:
    void ShuffleChildren();

    bool _init = false;
};

// Succeeds when its children's results alternate.
class FlexSequence : public CompositeBase {
protected:
    Tasks::TaskStatus OnUpdate() override;
};

// Runs all its children on every tick, until all have succeeded or one has failed.
class Parallel : public CompositeBase {
public:
    void End() override;
    void Reset() override { _childStatus.clear(); }

protected:
    Tasks::TaskStatus OnUpdate() override;

private:
    std::map<const Tasks::ITask*, Tasks::TaskStatus> _childStatus;
};

}
}
