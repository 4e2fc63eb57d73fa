// The enabled colliders: keeps their bodies where their transforms are, and finds out who is in which trigger.
// For this folder only.
#pragma once

#include <array>
#include <bit>
#include <span>
#include <vector>

#include "platform/assets/layers.h"
#include "platform/physics/collider.h"
#include "platform/physics/world/collision_world.h"

namespace Engine {

class ColliderSet {
public:
    static ColliderSet& Instance();

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void NoteChangedShape(Collider& collider);
    void NoteChangedTrigger(Collider& collider);

    // With every new or resized collider in place.
    const Collision::World& World();
    // The bodies of the enabled colliders on these layers, triggers only if asked for: a list for each layer, and
    // each in the order the colliders were enabled. Valid until the next call, and as of the last call to World().
    Collision::Candidates CandidatesFor(LayerMask layers, bool withTriggers);
    // Asks for what queries read of the bodies on these layers and of their colliders, step by step for all of them.
    void Prefetch(LayerMask layers, bool withTriggers);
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

    // The bodies of one layer's colliders, or of its triggers, and their colliders, in the order they were enabled.
    struct Listing {
        std::vector<Collision::Candidate> Candidates;
        std::vector<Collider*> Owners;
    };

    // The lists that are not empty, of the layers in order, each layer's triggers after the rest.
    template <class Each>
    void ForEachListing(LayerMask layers, bool withTriggers, Each each) const {
        for (uint32_t bits = layers.bits; bits != 0; bits &= bits - 1) {
            const int layer = std::countr_zero(bits);
            for (const int listing : {2 * layer, withTriggers ? 2 * layer + 1 : -1}) {
                if (listing >= 0 && !_listings[listing].Candidates.empty()) each(_listings[listing]);
            }
        }
    }
    // Told by the transforms of the enabled colliders' nodes, which are watched, and by the nodes of their layers.
    void PoseGoneStale(const Transform& transform);
    void LayerChanged(const Node& node);
    // Puts the collider's body on the list of its layer, or takes it off while it has none.
    void Relist(Collider& collider);
    void Unlist(Collider& collider);
    void Queue(Collider& collider);
    // Those on the list, in the order they were enabled; with `onlyReshaped`, only those whose shape changed.
    void PlaceQueued(bool onlyReshaped);
    void Place(Collider& collider);
    bool IsScenery(const Collider& collider) const;
    std::vector<Touch> FindTouches() const;

    Collision::World _world;
    std::vector<Collider*> _colliders;  // in the order they were enabled
    std::vector<Collider*> _triggers;   // those that are triggers, in the same order
    // The enabled colliders by their nodes, ordered by the nodes' addresses, which only finding them depends on.
    std::vector<std::pair<const Node*, Collider*>> _byNode;
    // Those whose pose or shape may have changed since they were last placed, in no order.
    std::vector<Collider*> _queue;
    std::vector<const Collision::Body*> _placing;  // the bodies of those about to be placed, while they are
    uint64_t _lastOrder = 0;
    std::vector<Touch> _touches;
    std::array<Listing, 64> _listings;  // by layer, then triggers after the rest
    std::vector<std::span<const Collision::Candidate>> _chosen;
    bool _anyShapeChanged = false;
};

}
