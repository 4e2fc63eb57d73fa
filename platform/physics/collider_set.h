// The enabled colliders: keeps their bodies where their transforms are, and finds out who is in which trigger.
// For this folder only.
#pragma once

#include <span>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/world/collision_world.h"

namespace Engine {

class ColliderSet {
public:
    static ColliderSet& Instance();

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void NoteChangedShape(Collider& collider);

    // With every new or resized collider in place.
    const Collision::World& World();
    // The bodies of the enabled colliders that the query accepts, in the order they were enabled. Valid until the
    // next call.
    std::span<const Collision::Body* const> BodiesFor(const Collision::IQuery& query);
    void Sync();
    void RaiseTriggerEvents();

private:
    struct Touch {
        Ref<Collider> Trigger;
        Ref<Collider> Other;

        bool operator==(const Touch&) const = default;
    };
    class TouchFinder;

    ColliderSet();

    // Told by the transforms of the enabled colliders' nodes, which are watched.
    void PoseGoneStale(const Transform& transform);
    void Queue(Collider& collider);
    // Those on the list, in the order they were enabled; with `onlyReshaped`, only those whose shape changed.
    void PlaceQueued(bool onlyReshaped);
    void Place(Collider& collider);
    bool IsScenery(const Collider& collider) const;
    std::vector<Touch> FindTouches() const;

    Collision::World _world;
    std::vector<Collider*> _colliders;  // in the order they were enabled
    // The enabled colliders by their nodes, ordered by the nodes' addresses, which only finding them depends on.
    std::vector<std::pair<const Node*, Collider*>> _byNode;
    // Those whose pose or shape may have changed since they were last placed, in no order.
    std::vector<Collider*> _queue;
    uint64_t _lastOrder = 0;
    std::vector<Touch> _touches;
    std::vector<const Collision::Body*> _chosen;
    bool _anyShapeChanged = false;
};

}
