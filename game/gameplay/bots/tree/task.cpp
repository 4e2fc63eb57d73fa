/*
 * Carries the bookkeeping behind each node and the run cycle of leaves. A leaf's update
 * initialises it once, starts a run if none is open, then either joins the tree's active tasks or
 * ends the run. State is reached through a pointer, because a tree may keep it outside the node.
 */
#include "game/gameplay/bots/tree/task.h"

#include <mutex>
#include <unordered_set>

#include "game/gameplay/bots/tree/behavior_tree.h"

namespace Utility::TarnwickBehaviorTree::Runtime::Tasks {
namespace {

struct KeptNames {
    std::mutex lock;
    std::unordered_set<std::string> names;
};

// Never destroyed: the nodes of other files' statics may outlive it otherwise.
KeptNames& TheNames() {
    static KeptNames& names = *new KeptNames;
    return names;
}

}

const std::string& CommonTaskBase::Unnamed() {
    static const std::string& unnamed = *new std::string;
    return unnamed;
}

void CommonTaskBase::SetName(std::string name) {
    KeptNames& kept = TheNames();
    const std::lock_guard lock(kept.lock);
    // A name already kept gives the existing entry. Elements of an unordered_set stay at their
    // address when it rehashes, so nodes can hold the pointer without the lock.
    _name = &*kept.names.insert(std::move(name)).first;
}

void CommonTaskBase::SetParentTree(BehaviorTree::IBehaviorTree* tree) {
    // Comes before the assignment, so that the tree being left is the one told.
    if (tree != _parentTree) ShapeWillChange();
    _parentTree = tree;
}

TaskStatus CommonTaskBase::Update() {
    if (_parentTree) _parentTree->NoteRead(this);
    _state->hasBeenActive = true;
    return TaskStatus::Success;
}

void CommonTaskBase::MoveStateTo(NodeState* place) {
    if (!place) place = &_ownState;
    if (place == _state) return;
    *place = *_state;
    _state = place;
}

void CommonTaskBase::ResetIfTreeWasReset() {
    if (!_parentTree) return;
    const int tickCount = _parentTree->TickCount();
    // A reset happens once per change of the count, however often the node is updated in between.
    if (_state->lastTickCount == tickCount) return;
    Reset();
    _state->lastTickCount = tickCount;
}

void CommonTaskBase::ShapeWillChange() {
    if (StateIsElsewhere() && _parentTree) _parentTree->ShapeChanged();
}

TaskStatus TaskBase::Update() {
    CommonTaskBase::Update();
    ResetIfTreeWasReset();
    if (!State().init) {
        OnInit();
        State().init = true;
    }
    if (!State().start) {
        OnStart();
        State().start = State().exit = true;
    }

    if (Record(GetUpdate()) == TaskStatus::Process) {
        if (!State().active && ParentTree()) ParentTree()->AddActiveTask(*this);
        State().active = true;
    } else {
        // A leaf that finishes on its first tick was never added, so there is nothing to remove.
        if (State().active && ParentTree()) ParentTree()->RemoveActiveTask(*this);
        End();
    }
    return LastStatus();
}

void TaskBase::End() {
    // `exit` is set only by a start, so OnExit is not called for a run that never began.
    if (State().exit) OnExit();
    Reset();
}

// `init` is left alone, which keeps OnInit to once in the leaf's life.
void TaskBase::Reset() { State().active = State().start = State().exit = false; }

}
