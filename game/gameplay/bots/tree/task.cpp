#include "game/gameplay/bots/tree/task.h"

#include "game/gameplay/bots/tree/behavior_tree.h"

namespace Utility::TarnwickBehaviorTree::Runtime::Tasks {

TaskStatus CommonTaskBase::Update() {
    _hasBeenActive = true;
    return TaskStatus::Success;
}

void CommonTaskBase::ResetIfTreeWasReset() {
    if (!_parentTree) return;
    const int tickCount = _parentTree->TickCount();
    if (_lastTickCount == tickCount) return;
    Reset();
    _lastTickCount = tickCount;
}

TaskStatus TaskBase::Update() {
    CommonTaskBase::Update();
    ResetIfTreeWasReset();
    if (!_init) {
        OnInit();
        _init = true;
    }
    if (!_start) {
        OnStart();
        _start = _exit = true;
    }

    if (Record(GetUpdate()) == TaskStatus::Process) {
        if (!_active && ParentTree()) ParentTree()->AddActiveTask(*this);
        _active = true;
    } else {
        if (_active && ParentTree()) ParentTree()->RemoveActiveTask(*this);
        End();
    }
    return LastStatus();
}

void TaskBase::End() {
    if (_exit) OnExit();
    Reset();
}

void TaskBase::Reset() { _active = _start = _exit = false; }

}
