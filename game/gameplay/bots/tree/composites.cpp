/*
 * Runs and edits the nodes that have children. `NodeParentBase::Update` is the frame: it catches
 * up with resets of the tree, calls the subclass's `OnUpdate`, records the status and resets the
 * node unless that was Process. Composites keep their position in `State().childIndex`, so that a
 * child in Process is resumed. `BehaviorTree::Run` takes the same steps for the types it plans, so
 * a change in behaviour here has to be made there too.
 */
#include "game/gameplay/bots/tree/composites.h"

#include <algorithm>
#include <utility>

#include "platform/base/errors.h"
#include "platform/base/format.h"
#include "platform/base/random.h"

namespace Utility::TarnwickBehaviorTree::Runtime::TaskParents {

using Tasks::TaskStatus;

// `std::ssize` is signed, so a negative index is compared as it is. A node without children
// refuses every index.
void INodeComposite::CheckChildIndex(int idx) const {
    if (idx >= 0 && idx < std::ssize(Children())) return;
    throw Engine::IndexOutOfRangeError(Engine::Format("Can't remove child with by index {0}", idx));
}

TaskStatus NodeParentBase::Update() {
    CommonTaskBase::Update();
    if (ParentTree() && !_children.empty()) ParentTree()->NoteRead(_children.data());
    ResetIfTreeWasReset();
    // `LastStatus` is read after `Reset`, so an override of `Reset` must leave the recorded status
    // alone.
    if (Record(OnUpdate()) != TaskStatus::Process) Reset();
    return LastStatus();
}

void NodeParentBase::End() { throw Engine::NotImplementedError("This node cannot be ended"); }

// A disabled child, or one too many, is left out without an error and without announcing a change.
// A negative `MaxChildren` means no limit; with a maximum of 1, the second child is left out.
INodeComposite& NodeParentBase::AddChild(std::shared_ptr<Tasks::ITask> child) {
    const bool hasRoom = MaxChildren() < 0 || ChildCount() < MaxChildren();
    if (!child->Enabled() || !hasRoom) return *this;
    ShapeWillChange();
    _children.push_back(std::move(child));
    return *this;
}

void NodeParentBase::RemoveAllChild() {
    ShapeWillChange();
    _children.clear();
}

// Puts a new, empty vector in place of the old one, so it must come before the first child is
// added.
void NodeParentBase::KeepChildrenIn(NodeArena& arena) {
    if (!_children.empty()) throw Engine::InvalidOperationError("The children of this node are in place already");
    _children = decltype(_children)(NodeStorage<std::shared_ptr<Tasks::ITask>>(&arena));
}

void NodeParentBase::RemoveChildAt(int idx) {
    if (idx < 0 || idx >= ChildCount()) throw Engine::ArgumentOutOfRangeError("Index was out of range.", "index");
    ShapeWillChange();
    _children.erase(_children.begin() + idx);
}

// Both indices are checked first, so a bad one leaves the order as it was.
void NodeParentBase::SwapChild(int idxFrom, int idxTo) {
    CheckChildIndex(idxFrom);
    CheckChildIndex(idxTo);
    ShapeWillChange();
    std::swap(_children[idxFrom], _children[idxTo]);
}

TaskStatus NodeRoot::OnUpdate() { return Children().empty() ? TaskStatus::Success : Children().front()->Update(); }

namespace Composites {
namespace {

// A tick finds each node cold. Asking for the memory of the children to come before running the first lets those
// misses overlap each other and the work of the children before them. Two lines each, since a node may lie across a
// line's end.
void PrefetchFrom(std::span<const std::shared_ptr<Tasks::ITask>> children, int first) {
    for (size_t index = std::max(first, 0); index < children.size(); ++index) {
        const auto* node = reinterpret_cast<const char*>(children[index].get());
        PrefetchLine(node);
        PrefetchLine(node + LineBytes);
    }
}

}

// Ends only the child at the current position; past the last child there is nothing to end.
void CompositeBase::End() {
    if (ChildIndex() < ChildCount()) Children()[ChildIndex()]->End();
}

TaskStatus CompositeBase::RunWhile(TaskStatus passed) {
    PrefetchFrom(Children(), ChildIndex());
    for (; State().childIndex < ChildCount(); ++State().childIndex) {
        const TaskStatus status = Children()[State().childIndex]->Update();
        if (status != passed) return status;
    }
    return passed;
}

// `Update` resets after every status but Process, so the order stays put while a child is still
// running.
void SelectorRandom::Reset() {
    Selector::Reset();
    ShuffleChildren();
}

TaskStatus SelectorRandom::OnUpdate() {
    // `exchange` gives the old value: only the first run shuffles here, and later orders come from
    // `Reset`.
    if (!std::exchange(_init, true)) ShuffleChildren();
    return Selector::OnUpdate();
}

void SelectorRandom::ShuffleChildren() {
    // Each step settles the last of the first `n` places with one of those `n` children. With
    // three children, index 2 is settled first, then index 1, and index 0 takes what is left.
    for (int n = ChildCount(); n > 1; --n) SwapChild(n - 1, Engine::Random::Shared().Next(0, n));
}

TaskStatus FlexSequence::OnUpdate() {
    if (ChildIndex() >= ChildCount()) return TaskStatus::Success;
    PrefetchFrom(Children(), ChildIndex());
    TaskStatus previous = Children()[State().childIndex++]->Update();
    for (; State().childIndex < ChildCount(); ++State().childIndex) {
        const TaskStatus status = Children()[State().childIndex]->Update();
        if (status == TaskStatus::Process) return status;
        if (status == previous) return TaskStatus::Failure;
        previous = status;
    }
    return TaskStatus::Success;
}

void Parallel::End() {
    for (const auto& child : Children()) child->End();
}

// All unfinished children run before the result is decided, even after one has failed. Success and
// Process give Process, Success and Failure give Failure, and no children give Success.
TaskStatus Parallel::OnUpdate() {
    bool allSucceeded = true;
    bool anyFailed = false;
    for (const auto& child : Children()) {
        // `try_emplace` keeps a status from an earlier tick; a child met for the first time starts
        // at None and is run.
        TaskStatus& status = _childStatus.try_emplace(child.get(), TaskStatus::None).first->second;
        if (status != TaskStatus::Success) status = child->Update();
        allSucceeded &= status == TaskStatus::Success;
        anyFailed |= status == TaskStatus::Failure;
    }
    if (!allSucceeded && !anyFailed) return TaskStatus::Process;
    End();
    return Tasks::SuccessIf(allSucceeded);
}

}
}
