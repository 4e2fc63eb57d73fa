// A behaviour tree. Each tick runs it from the root; once the root has finished, the next tick starts afresh.
#pragma once

#include <array>
#include <cstdint>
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
    // A node whose state the tree keeps is about to gain, lose or reorder children, or to leave the tree.
    virtual void ShapeChanged() {}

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

// A tick runs the tree from a plan: its nodes in the order of a walk from the root, each entry with the node's state,
// where its subtree ends and how many children it has. The root, sequences, selectors, inverting sequences, the
// decorators that map their child's status and the leaves that can be planned (`TaskBase::Planned`) are run from their
// entries alone, as their own `Update` would run them, so that a tick reads neither these nodes nor their lists of
// children, only a few neighbouring lines of the plan; every other node runs its own `Update`. The plan is laid out on
// the first tick and again on the first tick after such a node has changed its children or left the tree. A tree must
// not change the children of such a node while it ticks: the tick then fails.
class BehaviorTree : public IBehaviorTree {
public:
    explicit BehaviorTree(std::string name = {});
    BehaviorTree(const BehaviorTree&) = delete;
    BehaviorTree& operator=(const BehaviorTree&) = delete;
    ~BehaviorTree() override;

    const std::string& Name() const override { return _name; }
    TaskParents::NodeRoot& Root() const override { return *_root; }
    Tasks::ITask& RootTask() const { return *_root; }
    int TickCount() const override { return _tickCount; }
    // The leaves that are running.
    std::span<const std::shared_ptr<Tasks::ITask>> ActiveTasks() const { return _tasks; }
    void AddActiveTask(Tasks::ITask& task) override { _tasks.push_back(task.shared_from_this()); }
    void RemoveActiveTask(Tasks::ITask& task) override;
    void ShapeChanged() override;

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

    // What an entry runs as: `Node` calls the node's own `Update`.
    enum class Kind : uint8_t { Node, Root, Sequence, Selector, FlexSequence, Mapping, Leaf };
    struct Entry {
        Tasks::NodeState state;
        // The entry after this one's subtree.
        uint32_t end = 0;
        uint16_t children = 0;
        Kind kind = Kind::Node;
        // Of a mapping decorator: which of the mappings it is.
        uint8_t mapping : 7 = 0;
        // Of a composite: whether some child, or the child of a child's decorators, runs its node.
        bool childNodes : 1 = false;
        Tasks::ITask* node = nullptr;
        Tasks::PlannedLeaf leaf;
    };

    void SyncNodes(Tasks::ITask& nodeParent);
    void LayOutPlan();
    void LayOut(Tasks::ITask& node);
    void DropPlan();
    Tasks::TaskStatus Run(uint32_t index);
    Tasks::TaskStatus RunWhile(uint32_t index, Tasks::TaskStatus passed);
    Tasks::TaskStatus RunFlexSequence(uint32_t index);
    // The entry of the composite's current child, and asks for the leaves' memory from it on.
    uint32_t CurrentChild(uint32_t index) const;
    // The entry itself, or the first below its mapping decorators.
    uint32_t DecoratedLeaf(uint32_t index) const;
    void NoteEntry(const Entry& entry);

    std::string _name;
    std::shared_ptr<NodeArena> _arena = std::make_shared<NodeArena>();
    std::shared_ptr<TaskParents::NodeRoot> _root = MakeNode<TaskParents::NodeRoot>();
    std::vector<std::shared_ptr<Tasks::ITask>> _tasks;
    int _tickCount = 0;
    std::vector<Entry> _plan;
    uintptr_t _lastNotedLine = 0;
    bool _planned = false;
    bool _ticking = false;
    bool _shapeChangedInTick = false;
};

}
