#include "game/gameplay/bots/tree/behavior_tree.h"

#include <algorithm>
#include <utility>

#include "platform/base/loop.h"

namespace Utility::TarnwickBehaviorTree::Runtime {

namespace {

size_t Aligned(size_t offset, size_t alignment) { return (offset + alignment - 1) & ~(alignment - 1); }

// Of all arenas so far.
size_t largestTreeBytes = 0;
const Engine::ResetHook forgetLargestTree([] { largestTreeBytes = 0; });

}

void* NodeArena::Allocate(size_t bytes, size_t alignment) {
    if (alignment > alignof(std::max_align_t)) throw std::bad_alloc();
    // A block starts at the heap's greatest alignment, so a tree asked for in the same order fits the same bytes.
    _laidOut = Aligned(_laidOut, alignment) + bytes;
    largestTreeBytes = std::max(largestTreeBytes, _laidOut);
    size_t start = Aligned(_used, alignment);
    if (_blocks.empty() || start + bytes > _blockBytes) {
        _blockBytes = std::max(_blocks.empty() ? largestTreeBytes : bytes, MoreBytes);
        _blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(_blockBytes));
        start = 0;
    }
    _used = start + bytes;
    return _blocks.back().get() + start;
}

namespace BehaviorTree {

BehaviorTree::BehaviorTree(std::string name) : _name(std::move(name)) { SyncNodes(*_root); }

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

Tasks::TaskStatus BehaviorTree::Tick() {
    ForgetRead();
    const Tasks::TaskStatus status = _root->Update();
    if (status != Tasks::TaskStatus::Process) Reset();
    return status;
}

void BehaviorTree::Reset() {
    for (const auto& task : std::exchange(_tasks, {})) task->End();
    ++_tickCount;
}

void BehaviorTree::AddNode(TaskParents::INodeComposite& parent, std::shared_ptr<Tasks::ITask> child) {
    parent.AddChild(child);
    child->SetParentTree(this);
}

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
