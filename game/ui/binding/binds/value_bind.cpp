/*
 * Locks a bind to one direction while a value passes, so that its echo from the other side is
 * dropped.
 */
#include "game/ui/binding/binds/value_bind.h"

#include "platform/base/errors.h"

namespace GameCore::UserInterfaceFramework::DataBinding::Binds {

GuardedBind::Passage::Passage(GuardedBind& bind, Flow flow, const char* recursionMessage) {
    const RelationType forbidding = flow == Flow::ToCell ? RelationType::FromSource : RelationType::OneWay;
    if (bind._relationType == forbidding) return;
    if (bind._locked == flow) throw Engine::InvalidOperationError(recursionMessage);
    // The echo goes no further, and the lock stays with the passage that set it.
    if (bind._locked != Flow::Idle) return;
    bind._locked = flow;
    _bind = &bind;
}

GuardedBind::Passage::~Passage() {
    if (_bind) _bind->_locked = Flow::Idle;
}

}  // namespace GameCore::UserInterfaceFramework::DataBinding::Binds
