// A behaviour tree. Each tick runs it from the root; once the root has finished, the next tick starts afresh.
#pragma once

#include <array>
#include <span>

#include "game/gameplay/bots/tree/composites.h"
#include "game/gameplay/bots/tree/node_arena.h"

namespace Utility::TarnwickBehaviorTree::Runtime::BehaviorTree {

class IBehaviorTree {
public:
    virtual ~IBehaviorTree() = default;

    virtual const std::string& Name() const = 0;
    virtual TaskParents::NodeRoot& Root() const = 0;
    // How often the tree has been reset.
    virtual int TickCount() const = 0;
    virtual void AddActiveTask(Tasks::ITask& task) = 0;
    virtual void RemoveActiveTask(Tasks::ITask& task) = 0;

    // What the nodes read in a tick, noted by the nodes as they run: themselves and their lists of children. A tick
    // runs only some of the nodes, and mostly the same ones as the tick before, so that these are the memory worth
    // asking for before the next.
    void NoteRead(const void* memory) {
        if (_readCount < _read.size()) _read[_readCount++] = memory;
    }
    std::span<const void* const> LastRead() const { return {_read.data(), _readCount}; }

protected:
    void ForgetRead() { _readCount = 0; }

private:
    std::array<const void*, 64> _read{};
    size_t _readCount = 0;
};

class BehaviorTree : public IBehaviorTree {
public:
    explicit BehaviorTree(std::string name = {});
    BehaviorTree(const BehaviorTree&) = delete;
    BehaviorTree& operator=(const BehaviorTree&) = delete;

    const std::string& Name() const override { return _name; }
    TaskParents::NodeRoot& Root() const override { return *_root; }
    Tasks::ITask& RootTask() const { return *_root; }
    int TickCount() const override { return _tickCount; }
    // The leaves that are running.
    std::span<const std::shared_ptr<Tasks::ITask>> ActiveTasks() const { return _tasks; }
    void AddActiveTask(Tasks::ITask& task) override { _tasks.push_back(task.shared_from_this()); }
    void RemoveActiveTask(Tasks::ITask& task) override;

    Tasks::TaskStatus Tick();
    // For whoever ticks several trees in turn: asks for the memory that this tree's last tick read, or before the first
    // tick for the nodes that it starts with, so that it arrives while the tree before is ticked.
    void PrefetchNodes() const;
    // Ends the running leaves and forgets every node's progress.
    void Reset();

    // A node for this tree, placed after the nodes made before it.
    template <class TNode, class... Arguments>
    std::shared_ptr<TNode> MakeNode(Arguments&&... arguments) const {
        auto node = std::allocate_shared<TNode>(NodeAllocator<TNode>(_arena), std::forward<Arguments>(arguments)...);
        if constexpr (std::is_base_of_v<TaskParents::NodeParentBase, TNode>) node->KeepChildrenIn(*_arena);
        return node;
    }
    void AddNode(TaskParents::INodeComposite& parent, std::shared_ptr<Tasks::ITask> child);
    // Takes over the other tree's nodes; that tree is not to be ticked any more.
    void Splice(TaskParents::INodeComposite& parent, const BehaviorTree& tree);

private:
    static constexpr size_t FirstNodesBytes = 2048;

    void SyncNodes(Tasks::ITask& nodeParent);

    std::string _name;
    std::shared_ptr<NodeArena> _arena = std::make_shared<NodeArena>();
    std::shared_ptr<TaskParents::NodeRoot> _root = MakeNode<TaskParents::NodeRoot>();
    std::vector<std::shared_ptr<Tasks::ITask>> _tasks;
    int _tickCount = 0;
};

}
