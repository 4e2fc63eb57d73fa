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
    // Counts the changes to the lists, which every change that queries see goes through.
    uint64_t Changes() const { return _changes; }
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
    // A layer's lists are at twice its number and the next, so a mask of lists spreads each layer's bit over two.
    template <class Each>
    void ForEachListing(LayerMask layers, bool withTriggers, Each each) const {
        uint64_t spread = layers.bits;
        spread = (spread | spread << 16) & 0x0000'FFFF'0000'FFFFu;
        spread = (spread | spread << 8) & 0x00FF'00FF'00FF'00FFu;
        spread = (spread | spread << 4) & 0x0F0F'0F0F'0F0F'0F0Fu;
        spread = (spread | spread << 2) & 0x3333'3333'3333'3333u;
        spread = (spread | spread << 1) & 0x5555'5555'5555'5555u;
        if (withTriggers) spread |= spread << 1;
        for (uint64_t bits = spread & _filled; bits != 0; bits &= bits - 1)
            each(_listings[size_t(std::countr_zero(bits))]);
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
    uint64_t _filled = 0;               // a bit for each listing that is not empty, so that empty ones are not read
    uint64_t _changes = 0;
    std::vector<std::span<const Collision::Candidate>> _chosen;
    bool _anyShapeChanged = false;
};

}
