// Says which entity a node stands for, so that whoever hits or finds the node can get to the entity.
#pragma once

#include "platform/ecs/entity.h"
#include "platform/ecs/handle.h"
#include "platform/scene/node.h"

namespace Ecs {

class EntityLink final : public Engine::Component {
public:
    // Adds the component when the node has none. Linking a linked node fails, and so does unlinking an unlinked one.
    static EntityLink& Link(Engine::Node& node, Entity& entity);
    static void Unlink(Engine::Node& node);

    // Null when the node is not linked, or not to a TEntity.
    template <class TEntity>
    static TEntity* EntityOf(const Engine::Node& node) {
        const auto link = node.GetComponent<EntityLink>();
        return link ? dynamic_cast<TEntity*>(link->GetEntity()) : nullptr;
    }

    Entity* GetEntity() const { return _entity; }

private:
    Handle<Entity> _entity;
};

}
