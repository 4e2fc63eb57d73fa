// Says which entity a node stands for, so that whoever hits or finds the node can get to the entity.
#pragma once

#include <type_traits>
#include <typeinfo>

#include "platform/ecs/entity.h"
#include "platform/ecs/handle.h"
#include "platform/scene/node.h"

namespace Ecs {

class EntityLink final : public Engine::Component {
public:
    // Adds the component when the node has none. Linking a linked node fails, and so does unlinking an unlinked one.
    static EntityLink& Link(Engine::Node& node, Entity& entity);
    static void Unlink(Engine::Node& node);

    // Null when the node is not linked, or not to a TEntity, or when its link is gone with the node.
    // Every shot and every interest overlap asks this of each collider it meets, so the link and the entity, of final
    // classes, are told by their exact types instead of by casts. The program is linked as one, with one type_info for
    // each class, so a component's type is told by its address: comparing two types compares their names. A node has
    // one link at most, added after what its template gave it, so the search starts at the last component and mostly
    // reads no other.
    template <class TEntity>
    static TEntity* EntityOf(const Engine::Node& node) {
        const auto& components = node.Components();
        for (auto component = components.rbegin(); component != components.rend(); ++component) {
            if (&typeid(**component) != &typeid(EntityLink)) continue;
            const auto* const link = static_cast<const EntityLink*>(component->get());
            if (!link->IsAlive()) return nullptr;
            Entity* const entity = link->GetEntity();
            if constexpr (std::is_final_v<TEntity>)
                return entity && typeid(*entity) == typeid(TEntity) ? static_cast<TEntity*>(entity) : nullptr;
            else
                return dynamic_cast<TEntity*>(entity);
        }
        return nullptr;
    }

    Entity* GetEntity() const { return _entity; }

private:
    Handle<Entity> _entity;
};

}
