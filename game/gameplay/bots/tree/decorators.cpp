/*
 * Supplies the upkeep that decorators share: a tick marks the node as visited, asks the subclass's
 * OnUpdate for a status and records it, while adding or removing the child first warns the tree
 * that its shape is about to change.
 */
#include "game/gameplay/bots/tree/decorators.h"

#include "platform/base/errors.h"

namespace Utility::TarnwickBehaviorTree::Runtime::Decorators {

Tasks::ITask& DecoratorBase::Child() const {
    if (!_child) throw Engine::NullReferenceError("The decorator " + Name() + " has no child");
    return *_child;
}

Tasks::TaskStatus DecoratorBase::Update() {
    CommonTaskBase::Update();
    return Record(OnUpdate());
}

TaskParents::INodeComposite& DecoratorBase::AddChild(std::shared_ptr<Tasks::ITask> child) {
    if (_child) throw Engine::InvalidOperationError("Can't add more than one decorated node in decorator node");
    ShapeWillChange();
    _child = std::move(child);
    return *this;
}

void DecoratorBase::RemoveChildAt(int idx) {
    CheckChildIndex(idx);
    ShapeWillChange();
    _child.reset();
}

void DecoratorBase::RemoveAllChild() {
    ShapeWillChange();
    _child.reset();
}

// With at most one child nothing can trade places, so only the indexes are checked.
void DecoratorBase::SwapChild(int idxFrom, int idxTo) {
    CheckChildIndex(idxFrom);
    CheckChildIndex(idxTo);
}

}
