/*
 * Runs a behaviour tree from a flat plan of entries instead of walking its nodes. `Tick` lays the
 * plan out when there is none, runs entry 0, and resets the tree once the root returns anything
 * but Process. `Run` recurses over entry indices, keeps statuses and child positions in the
 * entries, and falls back to a node's own `Update` where the plan cannot stand in for it. Planned
 * nodes have their state inside the entries, so they must be detached before the entries go. A
 * change of shape drops the plan at once between ticks, but is only flagged during one.
 */
#include "game/gameplay/bots/tree/behavior_tree.h"

#include <algorithm>
#include <limits>
#include <typeinfo>
#include <utility>

#include "game/gameplay/bots/tree/decorators.h"
#include "platform/base/errors.h"
#include "platform/base/loop.h"

namespace Utility::TarnwickBehaviorTree::Runtime {

namespace {

// Rounds up to a multiple of `alignment`, which must be a power of two for the mask to work: 13
// with alignment 8 gives 20 & ~7 = 16, and 16 stays 16.
size_t Aligned(size_t offset, size_t alignment) { return (offset + alignment - 1) & ~(alignment - 1); }

// Of all arenas so far.
size_t largestTreeBytes = 0;
// Once the hook has run, new arenas no longer size their first block by the trees from before.
const Engine::ResetHook forgetLargestTree([] { largestTreeBytes = 0; });

}

// Hands out memory by moving `_used` forward in the newest block. `_laidOut` adds up the same
// requests as if they all lay in one block, which is the size that a later arena needs to hold
// such a tree in one piece.
void* NodeArena::Allocate(size_t bytes, size_t alignment) {
    // Offsets are aligned relative to the block's start, so no request can be aligned more
    // strictly than the block itself.
    if (alignment > alignof(std::max_align_t)) throw std::bad_alloc();
    // A block starts at the heap's greatest alignment, so a tree asked for in the same order fits the same bytes.
    _laidOut = Aligned(_laidOut, alignment) + bytes;
    largestTreeBytes = std::max(largestTreeBytes, _laidOut);
    size_t start = Aligned(_used, alignment);
    if (_blocks.empty() || start + bytes > _blockBytes) {
        // The first block is sized for the largest tree so far, which already counts this request;
        // a further block need only hold the request. If `MoreBytes` were 4096 and the largest
        // tree 9000, the first block would get 9000 bytes and one added for 200 bytes would get
        // 4096.
        _blockBytes = std::max(_blocks.empty() ? largestTreeBytes : bytes, MoreBytes);
        // Earlier blocks stay where they are, since nodes lie in them: the vector moves only the
        // pointers to the blocks when it grows.
        _blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(_blockBytes));
        start = 0;
    }
    _used = start + bytes;
    return _blocks.back().get() + start;
}

namespace BehaviorTree {

// `_root` has been made from `_arena` by the member initialisers, which is why the arena is
// declared before it.
BehaviorTree::BehaviorTree(std::string name) : _name(std::move(name)) { SyncNodes(*_root); }

// Nodes can outlive the tree through other shared pointers, as after a `Splice`, and must not go
// on using state in its entries.
BehaviorTree::~BehaviorTree() { DropPlan(); }

// A task that is not in the list is ignored. The task must be owned by a shared pointer, or
// `shared_from_this` throws.
void BehaviorTree::RemoveActiveTask(Tasks::ITask& task) {
    const auto found = std::ranges::find(_tasks, task.shared_from_this());
    if (found != _tasks.end()) _tasks.erase(found);
}

// Two lines for each node, since a node may lie across a line's end. Before the first tick: the root was made first,
// and the nodes built after it follow it in the arena.
void BehaviorTree::PrefetchNodes() const {
    for (const void* memory : LastRead()) {
        PrefetchLine(memory);
        PrefetchLine(static_cast<const char*>(memory) + LineBytes);
    }
    if (!LastRead().empty()) return;
    const auto* first = reinterpret_cast<const char*>(_root.get());
    for (size_t offset = 0; offset < FirstNodesBytes; offset += LineBytes) PrefetchLine(first + offset);
}

// After Process the next tick resumes at the child positions kept in the entries. After any other
// status `Reset` raises the tick count, by which the nodes notice that their positions are out of
// date.
Tasks::TaskStatus BehaviorTree::Tick() {
    // The list of notes ignores whatever comes after it is full, so it has to be emptied before
    // this tick's nodes are noted.
    ForgetRead();
    if (!_planned) LayOutPlan();
    // No entry lies at address zero, so the first entry is noted even if the last tick ended on
    // its line.
    _lastNotedLine = 0;
    // From here on `Run` holds references into `_plan`, so `ShapeChanged` must not clear it until
    // the flag is down again.
    _ticking = true;
    Tasks::TaskStatus status;
    try {
        status = Run(0);
    } catch (...) {
        _ticking = false;
        // By now all calls of `Run` have unwound and the plan can go. After any other exception it
        // stays, since the shape that it describes still holds.
        if (std::exchange(_shapeChangedInTick, false)) DropPlan();
        throw;
    }
    _ticking = false;
    // Comes after `_ticking` is cleared: an `End` that changes the shape may then drop the plan at
    // once, as no entry is in use.
    if (status != Tasks::TaskStatus::Process) Reset();
    return status;
}

void BehaviorTree::ShapeChanged() {
    if (!_planned) return;
    // The entries are in use: the tick stops at the next node that returns.
    if (_ticking) {
        _shapeChangedInTick = true;
        return;
    }
    DropPlan();
}

namespace {

// What a decorator makes of its child's status. Process is not listed because it passes through
// unchanged; `onNone` answers for whatever is left.
struct Mapping {
    const std::type_info& type;
    Tasks::TaskStatus onSuccess, onFailure, onNone;
};

// Reads the statuses from the decorator's own template arguments, so the table cannot disagree
// with the type. A type that is not a `MappingDecorator` has no definition here and does not
// compile.
template <class TDecorator>
struct MappingOf;
template <Tasks::TaskStatus S, Tasks::TaskStatus F, Tasks::TaskStatus N>
struct MappingOf<Decorators::MappingDecorator<S, F, N>> {
    static Mapping Get() { return {typeid(Decorators::MappingDecorator<S, F, N>), S, F, N}; }
};

// Entries refer to this table by position in a field of 7 bits, so it can hold at most 128
// mappings.
const std::array<Mapping, 6> mappings{
    MappingOf<Decorators::Inverter>::Get(),           MappingOf<Decorators::ReturnSuccess>::Get(),
    MappingOf<Decorators::ReturnFailure>::Get(),      MappingOf<Decorators::RepeatForever>::Get(),
    MappingOf<Decorators::RepeatUntilSuccess>::Get(), MappingOf<Decorators::RepeatUntilFailure>::Get()};

}

// Three passes: append the entries, move the nodes' states into them, then mark the parents that
// have children running themselves. The last must follow the second, which can still turn an entry
// into a `Node`.
void BehaviorTree::LayOutPlan() {
    static_assert(sizeof(Entry) <= 48, "Four entries to three lines of the plan, or better");
    DropPlan();
    LayOut(*_root);
    // Only now do the entries stay where they are. A node met twice runs from its first entry, and its second runs the
    // node itself, which finds its state at the first.
    for (Entry& entry : _plan) {
        if (entry.kind == Kind::Node) continue;
        auto& node = static_cast<Tasks::CommonTaskBase&>(*entry.node);
        if (node.StateIsElsewhere()) {
            // Its `end` is kept, so walks over the siblings still step past the entries below it.
            entry.kind = Kind::Node;
            continue;
        }
        node.MoveStateTo(&entry.state);
    }
    for (uint32_t index = 0; index < _plan.size(); ++index) {
        Entry& entry = _plan[index];
        if (entry.kind == Kind::Node) continue;
        // Hops from sibling to sibling by `end`. For a composite at 0 with a leaf at 1 and a
        // sequence at 2 over leaves 3 and 4, the ends are 5, 2, 5, 4, 5, so `child` is 1, then 2,
        // and stops at 5.
        for (uint32_t child = index + 1; child < entry.end; child = _plan[child].end)
            entry.childNodes = entry.childNodes || _plan[DecoratedLeaf(child)].kind == Kind::Node;
    }
    // Set last, so that a layout that throws is done again on the next tick.
    _planned = true;
}

// Appends the node's entry, then recursively those of its children, so a first child always lies
// directly after its parent.
void BehaviorTree::LayOut(Tasks::ITask& node) {
    const size_t index = _plan.size();
    _plan.emplace_back().node = &node;
    Kind kind = Kind::Node;
    // Only the exact type counts. `SelectorRandom` has an `OnUpdate` of its own, and planning it
    // as a `Selector` would lose the shuffling.
    const std::type_info& type = typeid(node);
    uint8_t mapping = 0;
    if (node.ParentTree() != this) {
        // Someone else's: it runs as its tree would run it.
    } else if (type == typeid(TaskParents::NodeRoot)) {
        kind = Kind::Root;
    } else if (type == typeid(TaskParents::Composites::Sequence)) {
        kind = Kind::Sequence;
    } else if (type == typeid(TaskParents::Composites::Selector)) {
        kind = Kind::Selector;
    } else if (type == typeid(TaskParents::Composites::FlexSequence)) {
        kind = Kind::FlexSequence;
    } else {
        // Decorators with the same three statuses are one and the same type, so it makes no
        // difference which match is kept.
        for (uint8_t index = 0; index < mappings.size(); ++index) {
            if (type != mappings[index].type) continue;
            kind = Kind::Mapping;
            mapping = index;
        }
    }
    Tasks::PlannedLeaf leaf;
    if (kind == Kind::Node && node.ParentTree() == this) {
        if (const auto* task = dynamic_cast<const Tasks::TaskBase*>(&node)) leaf = task->Planned();
        if (leaf.function) kind = Kind::Leaf;
    }
    std::span<const std::shared_ptr<Tasks::ITask>> children;
    const bool parent = kind != Kind::Node && kind != Kind::Leaf;
    if (parent) children = dynamic_cast<const TaskParents::INodeComposite&>(node).Children();
    // `Entry::children` has 16 bits: 65535 children still fit, and a node with more runs itself,
    // with nothing laid out below it.
    if (children.size() > std::numeric_limits<uint16_t>::max()) kind = Kind::Node;
    if (kind != Kind::Node) {
        for (const auto& child : children) LayOut(*child);
    }
    // Looked up by index only now, since the recursion may have moved the entries. The plan's size
    // at this point is where the subtree ends.
    Entry& entry = _plan[index];
    entry.kind = kind;
    entry.end = static_cast<uint32_t>(_plan.size());
    entry.children = kind == Kind::Node ? 0 : static_cast<uint16_t>(children.size());
    entry.mapping = mapping;
    entry.leaf = leaf;
}

// With decorators at 4 and 5 over a leaf at 6, index 4 gives 6. A decorator without a child is its
// own result, as the next entry is not below it.
uint32_t BehaviorTree::DecoratedLeaf(uint32_t index) const {
    while (_plan[index].kind == Kind::Mapping && _plan[index].children != 0) ++index;
    return index;
}

// Entries of kind `Node` are passed over: their node's state is not in them, though it may be in
// an earlier entry, which detaches it.
void BehaviorTree::DropPlan() {
    for (Entry& entry : _plan) {
        if (entry.kind == Kind::Node) continue;
        static_cast<Tasks::CommonTaskBase&>(*entry.node).MoveStateTo(nullptr);
    }
    _plan.clear();
    _planned = false;
}

// A tick reads the plan from front to back, and skips the subtrees that do not run: each new line is noted once.
void BehaviorTree::NoteEntry(const Entry& entry) {
    // Only the line where the entry starts is compared. The rest of an entry that runs over is
    // covered by the second line that `PrefetchNodes` asks for.
    const uintptr_t line = reinterpret_cast<uintptr_t>(&entry) / LineBytes;
    if (line == _lastNotedLine) return;
    _lastNotedLine = line;
    NoteRead(&entry);
}

// Each step is the one that the node's own `Update` takes, in the same order: see `NodeParentBase::Update`,
// `DecoratorBase::Update` and the composites' `OnUpdate`.
Tasks::TaskStatus BehaviorTree::Run(uint32_t index) {
    using enum Tasks::TaskStatus;
    Entry& entry = _plan[index];
    NoteEntry(entry);
    if (entry.kind == Kind::Node) {
        const Tasks::TaskStatus status = entry.node->Update();
        // Checked as soon as the node returns, before a caller goes on to entries that no longer
        // match the children.
        if (_shapeChangedInTick)
            throw Engine::InvalidOperationError("The tree " + _name +
                                                " changed the children of a node while it ticked");
        return status;
    }
    Tasks::NodeState& state = entry.state;
    state.hasBeenActive = true;
    if (entry.kind == Kind::Leaf) {
        // `TaskBase::Update` of a leaf whose init, start, exit and reset do nothing, and which never keeps running.
        if (const int tickCount = TickCount(); state.lastTickCount != tickCount) {
            state.active = state.start = state.exit = false;
            state.lastTickCount = tickCount;
        }
        state.init = true;
        if (!state.start) state.start = state.exit = true;
        const Tasks::TaskStatus status = state.lastStatus = Tasks::SuccessIf(entry.leaf.function(entry.leaf.owner));
        if (state.active) RemoveActiveTask(*entry.node);
        state.active = state.start = state.exit = false;
        if (_shapeChangedInTick)
            throw Engine::InvalidOperationError("The tree " + _name +
                                                " changed the children of a node while it ticked");
        return status;
    }
    if (entry.kind == Kind::Mapping) {
        // Without a child, the next entry would belong to another subtree or lie past the end of
        // the plan.
        if (entry.children == 0)
            throw Engine::NullReferenceError("The decorator " + entry.node->Name() + " has no child");
        const Mapping& mapping = mappings[entry.mapping];
        Tasks::TaskStatus status;
        switch (Run(index + 1)) {
            case Success: status = mapping.onSuccess; break;
            case Failure: status = mapping.onFailure; break;
            case Process: status = Process; break;
            default: status = mapping.onNone; break;
        }
        return state.lastStatus = status;
    }
    const bool composite = entry.kind != Kind::Root;
    // `TickCount` counts resets, not ticks: while a composite keeps returning Process the numbers
    // agree and it keeps its position.
    if (const int tickCount = TickCount(); state.lastTickCount != tickCount) {
        if (composite) state.childIndex = 0;
        state.lastTickCount = tickCount;
    }
    Tasks::TaskStatus status;
    switch (entry.kind) {
        case Kind::Root: status = entry.children == 0 ? Success : Run(index + 1); break;
        case Kind::Sequence: status = RunWhile(index, Success); break;
        case Kind::Selector: status = RunWhile(index, Failure); break;
        default: status = RunFlexSequence(index); break;
    }
    state.lastStatus = status;
    if (status != Process && composite) state.childIndex = 0;
    return status;
}

// Finds the child by skipping `childIndex` subtrees. Under index 1 with child subtrees ending at
// 3, 7 and 8, a `childIndex` of 2 goes from 2 to 3 to 7. Once all children are done the result
// lies past the subtree and must not be run.
uint32_t BehaviorTree::CurrentChild(uint32_t index) const {
    const Entry& entry = _plan[index];
    uint32_t child = index + 1;
    for (int skipped = 0; skipped < entry.state.childIndex && skipped < entry.children; ++skipped)
        child = _plan[child].end;
    // The nodes that run themselves are what a tick still reads elsewhere: the children's, and those under the
    // children's decorators.
    if (!entry.childNodes) return child;
    for (uint32_t next = child; next < entry.end; next = _plan[next].end) {
        const uint32_t leaf = DecoratedLeaf(next);
        if (_plan[leaf].kind != Kind::Node) continue;
        const auto* node = reinterpret_cast<const char*>(_plan[leaf].node);
        PrefetchLine(node);
        PrefetchLine(node + LineBytes);
    }
    return child;
}

// Success as `passed` makes a sequence, Failure a selector, and without children `passed` is the
// result. `childIndex` stays on the child that stopped the loop, so that one in Process is run
// again next tick.
Tasks::TaskStatus BehaviorTree::RunWhile(uint32_t index, Tasks::TaskStatus passed) {
    Entry& entry = _plan[index];
    for (uint32_t child = CurrentChild(index); entry.state.childIndex < entry.children;
         ++entry.state.childIndex, child = _plan[child].end) {
        const Tasks::TaskStatus status = Run(child);
        if (status != passed) return status;
    }
    return passed;
}

// Each status must differ from the one before: Success, Failure, Success succeeds, while Success,
// Success fails at the second child.
Tasks::TaskStatus BehaviorTree::RunFlexSequence(uint32_t index) {
    using enum Tasks::TaskStatus;
    Entry& entry = _plan[index];
    // Without children, `CurrentChild` would give an entry outside this subtree.
    if (entry.state.childIndex >= entry.children) return Success;
    uint32_t child = CurrentChild(index);
    ++entry.state.childIndex;
    Tasks::TaskStatus previous = Run(child);
    for (child = _plan[child].end; entry.state.childIndex < entry.children;
         ++entry.state.childIndex, child = _plan[child].end) {
        const Tasks::TaskStatus status = Run(child);
        if (status == Process) return status;
        if (status == previous) return Failure;
        previous = status;
    }
    return Success;
}

// The list is taken away before it is walked, so an `End` that adds or removes active tasks does
// not disturb the loop.
void BehaviorTree::Reset() {
    for (const auto& task : std::exchange(_tasks, {})) task->End();
    ++_tickCount;
}

void BehaviorTree::AddNode(TaskParents::INodeComposite& parent, std::shared_ptr<Tasks::ITask> child) {
    parent.AddChild(child);
    child->SetParentTree(this);
}

// The nodes must change their tree as well: `LayOut` plans none whose parent tree is another.
void BehaviorTree::Splice(TaskParents::INodeComposite& parent, const BehaviorTree& tree) {
    parent.AddChild(tree._root);
    SyncNodes(*tree._root);
}

void BehaviorTree::SyncNodes(Tasks::ITask& nodeParent) {
    nodeParent.SetParentTree(this);
    if (const auto* composite = dynamic_cast<TaskParents::INodeComposite*>(&nodeParent)) {
        for (const auto& child : composite->Children()) SyncNodes(*child);
    }
}

}
}
