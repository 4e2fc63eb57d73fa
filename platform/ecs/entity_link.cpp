/*
 * Binds a node to at most one entity through a component that outlasts the link, so linking again
 * refills the same one.
 */
#include "platform/ecs/entity_link.h"

#include "platform/base/errors.h"

namespace Ecs {

EntityLink& EntityLink::Link(Engine::Node& node, Entity& entity) {
    EntityLink& link = *node.GetOrAddComponent<EntityLink>();
    if (link._entity)
        throw Engine::InvalidOperationError(node.Name() + " is already linked to " + link._entity->ToString() + ".");
    link._entity = entity;
    return link;
}

void EntityLink::Unlink(Engine::Node& node) {
    const auto link = node.GetComponent<EntityLink>();
    if (!link || !link->_entity) throw Engine::InvalidOperationError(node.Name() + " is not linked to an entity.");
    // The component stays on the node, and EntityOf then finds null in it.
    link->_entity = nullptr;
}

}
