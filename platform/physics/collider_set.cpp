/*
 * Keeps the enabled colliders and the bodies that stand for them in the collision world. A change
 * of pose or shape only queues a collider: Sync places the whole queue, while World() places just
 * the reshaped ones ahead of it. Placing makes, moves or drops the body and files it in a listing
 * by layer and trigger flag, from which CandidatesFor answers. RaiseTriggerEvents compares the
 * present overlaps with the remembered ones and tells the listeners of the difference.
 */
#include "platform/physics/collider_set.h"

#include <bit>

#include "platform/assets/layers.h"
#include "platform/base/log.h"
#include "platform/base/prefetch.h"

namespace Engine {
namespace {

// A turning node's scale is read back with rounding noise, which must not rebuild its shape.
Vector3 SteadyScale(const Transform& transform) {
    // Rounds to steps of 1/4096, so a scale read back as 1.00001 is 1 again. Place then finds an
    // equal shape and moves the body rather than rebuilding it.
    constexpr float Steps = 4096;
    return glm::round(transform.LossyScale() * Steps) / Steps;
}

void Tell(const Ref<Collider>& collider, const Ref<Collider>& other, void (ITriggerListener::*hook)(Collider&)) {
    if (!collider) return;
    for (const Ref<ITriggerListener>& listener : collider->GetComponents<ITriggerListener>()) {
        // Both are tested before each call, since an earlier listener may have destroyed either.
        if (listener && other) Guarded([&] { ((*listener).*hook)(*other); });
    }
}

}

class ColliderSet::TouchFinder final : public Collision::IQuery {
public:
    explicit TouchFinder(const ColliderSet& set) : _set(set) {}

    // Triggers are passed over, so two of them raise no events for each other.
    bool Accepts(const Collider& owner) const override { return !owner.IsTrigger() && !_set.IsScenery(owner); }
    void Report(const Collision::Contact& contact) override { Found.push_back(contact.Owner); }

    std::vector<Collider*> Found;

private:
    const ColliderSet& _set;
};

ColliderSet& ColliderSet::Instance() {
    // Never destroyed, since colliders may outlive any static. It empties itself as they are disabled.
    static auto* const set = new ColliderSet;
    return *set;
}

ColliderSet::ColliderSet() {
    Transform::SetPoseWatcher([](Transform& transform) { Instance().PoseGoneStale(transform); });
    Node::SetLayerWatcher([](Node& node) { Instance().LayerChanged(node); });
}

namespace {

// Sorts and searches _byNode by node alone, so that the colliders of one node form a single range.
constexpr auto NodeOf = &std::pair<const Node*, Collider*>::first;

// The list for a collider's body.
int ListingOf(const Collider& collider) { return collider.GetNode().Layer() * 2 + (collider.IsTrigger() ? 1 : 0); }

}

void ColliderSet::Add(Collider& collider) {
    // Each number is higher than the last, so appending keeps _colliders and _triggers in the
    // order of enabling. 0 marks a collider that is not enabled.
    collider._enabledOrder = ++_lastOrder;
    _colliders.push_back(&collider);
    if (collider.IsTrigger()) _triggers.push_back(&collider);
    const Node* const node = &collider.GetNode();
    _byNode.insert(std::ranges::upper_bound(_byNode, node, {}, NodeOf), {node, &collider});
    collider.GetTransform().SetWatched(true);
    // Needs the order set above, since ShapeChanged tells the set nothing while it is 0. This
    // queues the collider, and its body is made at the next World() or Sync.
    collider.ShapeChanged();
}

void ColliderSet::Remove(Collider& collider) {
    std::erase(_colliders, &collider);
    std::erase(_triggers, &collider);
    const Node* const node = &collider.GetNode();
    const auto [first, last] = std::ranges::equal_range(_byNode, node, {}, NodeOf);
    if (const auto entry = std::find(first, last, std::pair<const Node*, Collider*>(node, &collider)); entry != last)
        _byNode.erase(entry);
    // Other colliders on the node may still need its pose watched, so only the last to go ends
    // that.
    if (!std::ranges::binary_search(_byNode, node, {}, NodeOf)) collider.GetTransform().SetWatched(false);
    // The queue holds plain pointers, and one left behind would outlive its collider.
    if (collider._queued) std::erase(_queue, &collider);
    collider._queued = false;
    collider._enabledOrder = 0;
    Unlist(collider);
    // Forgets the touches without telling the listeners, so RaiseTriggerEvents later finds no exit
    // to raise for this collider.
    std::erase_if(_touches, [&](const Touch& touch) {
        return !touch.Trigger || !touch.Other || touch.Trigger.Get() == &collider || touch.Other.Get() == &collider;
    });
    collider._body.reset();
}

void ColliderSet::NoteChangedShape(Collider& collider) {
    _anyShapeChanged = true;
    Queue(collider);
}

void ColliderSet::NoteChangedTrigger(Collider& collider) {
    std::erase(_triggers, &collider);
    if (collider.IsTrigger()) {
        // A collider that becomes a trigger late goes to its place by order of enabling, not to
        // the end: order 3 lands between 2 and 5.
        _triggers.insert(std::ranges::upper_bound(_triggers, collider._enabledOrder, {}, &Collider::_enabledOrder),
                         &collider);
    }
    if (collider._listing >= 0) Relist(collider);
}

void ColliderSet::LayerChanged(const Node& node) {
    const auto [first, last] = std::ranges::equal_range(_byNode, &node, {}, NodeOf);
    for (auto entry = first; entry != last; ++entry) {
        if (entry->second->_listing >= 0) Relist(*entry->second);
    }
}

// Brings the listing in line with the collider's body, layer and trigger flag. Owners and
// Candidates run in parallel, and _listedAt is the index into both, so they must change together.
void ColliderSet::Relist(Collider& collider) {
    const int listing = collider._body ? ListingOf(collider) : -1;
    if (listing != collider._listing) Unlist(collider);
    if (listing < 0) return;
    Listing& list = _listings[listing];
    ++_changes;
    if (collider._listing == listing) {
        // The list is the same, but the body may have been moved or rebuilt, so its candidate is
        // taken anew.
        list.Candidates[collider._listedAt] = collider._body->AsCandidate();
        return;
    }
    const auto place = std::ranges::upper_bound(list.Owners, collider._enabledOrder, {}, &Collider::_enabledOrder);
    const auto at = static_cast<size_t>(place - list.Owners.begin());
    list.Owners.insert(place, &collider);
    list.Candidates.insert(list.Candidates.begin() + static_cast<ptrdiff_t>(at), collider._body->AsCandidate());
    // One bit for each listing that is not empty. Layer 3 has bit 6 for its solid colliders and
    // bit 7 for its triggers, so 64 bits cover layers 0 to 31.
    _filled |= uint64_t(1) << listing;
    collider._listing = listing;
    for (size_t later = at; later < list.Owners.size(); ++later) list.Owners[later]->_listedAt = uint32_t(later);
}

void ColliderSet::Unlist(Collider& collider) {
    if (collider._listing < 0) return;
    const int listing = std::exchange(collider._listing, -1);
    Listing& list = _listings[listing];
    ++_changes;
    const size_t at = collider._listedAt;
    // Erased in place rather than swapped with the last, which would break the order that Relist's
    // binary search relies on. The entries behind move down by one and get new indices below.
    list.Owners.erase(list.Owners.begin() + static_cast<ptrdiff_t>(at));
    list.Candidates.erase(list.Candidates.begin() + static_cast<ptrdiff_t>(at));
    if (list.Owners.empty()) _filled &= ~(uint64_t(1) << listing);
    for (size_t later = at; later < list.Owners.size(); ++later) list.Owners[later]->_listedAt = uint32_t(later);
}

// Only queues. The pose is read when the collider is placed, so several changes before then cost
// one placing.
void ColliderSet::PoseGoneStale(const Transform& transform) {
    const Node* const node = &transform.GetNode();
    const auto [first, last] = std::ranges::equal_range(_byNode, node, {}, NodeOf);
    for (auto entry = first; entry != last; ++entry) Queue(*entry->second);
}

void ColliderSet::Queue(Collider& collider) {
    if (!std::exchange(collider._queued, true)) _queue.push_back(&collider);
}

// Places the queue in the order of enabling. With onlyReshaped, colliders that merely moved stay
// queued, and queries go on seeing them where they were last placed.
void ColliderSet::PlaceQueued(bool onlyReshaped) {
    // What placing reads lies scattered, and a step after a rest between frames finds it cold: it is asked for a step
    // at a time for all the colliders, so that their misses overlap rather than wait on one another.
    for (const Collider* collider : _queue) PrefetchLine(collider);
    std::ranges::sort(_queue, {}, &Collider::_enabledOrder);
    if (!onlyReshaped) {
        for (const Collider* collider : _queue) {
            PrefetchLine(&collider->GetNode());
            if (collider->_body) PrefetchLine(collider->_body.get());
        }
        for (const Collider* collider : _queue) PrefetchBytes(&collider->GetTransform(), 2 * CacheLineBytes);
        for (int step = 0; step < Collision::Body::PrefetchSteps; ++step) {
            for (const Collider* collider : _queue) {
                if (collider->_body) collider->_body->Prefetch(step);
            }
        }
        _placing.clear();
        for (const Collider* collider : _queue) {
            if (collider->_body) _placing.push_back(collider->_body.get());
        }
        Collision::Body::PrefetchBranches(_placing);
    }
    size_t kept = 0;
    for (Collider* collider : _queue) {
        if (onlyReshaped && !collider->_shapeChanged) {
            // Closes the gaps as it goes: if the second and fourth of four are placed, the first
            // and third end up in slots 0 and 1, and the resize below cuts off the rest.
            _queue[kept++] = collider;
            continue;
        }
        collider->_queued = false;
        Place(*collider);
    }
    _queue.resize(kept);
}

const Collision::World& ColliderSet::World() {
    if (std::exchange(_anyShapeChanged, false)) PlaceQueued(true);
    return _world;
}

Collision::Candidates ColliderSet::CandidatesFor(LayerMask layers, bool withTriggers) {
    _chosen.clear();
    ForEachListing(layers, withTriggers, [&](const Listing& listing) { _chosen.emplace_back(listing.Candidates); });
    return _chosen;
}

// Each step reads only what the one before asked for, so that the misses of all the colliders overlap.
void ColliderSet::Prefetch(LayerMask layers, bool withTriggers) {
    const auto owners = [&](auto each) {
        ForEachListing(layers, withTriggers, [&](const Listing& listing) {
            for (Collider* owner : listing.Owners) each(*owner);
        });
    };
    ForEachListing(layers, withTriggers, [](const Listing& listing) {
        PrefetchBytes(listing.Owners.data(), listing.Owners.size() * sizeof(Collider*));
        for (const Collision::Candidate& candidate : listing.Candidates) Collision::Prefetch(candidate);
    });
    owners([](const Collider& owner) { PrefetchLine(&owner); });
    owners([](const Collider& owner) { PrefetchLine(&owner.GetNode()); });
    owners([](const Collider& owner) {
        const auto& components = owner.GetNode().Components();
        if (!components.empty()) PrefetchLine(&components.back());
    });
    owners([](const Collider& owner) {
        const auto& components = owner.GetNode().Components();
        if (!components.empty()) PrefetchLine(components.back().get());
    });
}

// Only the colliders whose transforms told of a change, or whose shapes changed, are read.
void ColliderSet::Sync() {
    // The whole queue is placed next, reshaped colliders included, so World() has nothing left to
    // do for them.
    _anyShapeChanged = false;
    if (!_queue.empty()) PlaceQueued(false);
}

void ColliderSet::Place(Collider& collider) {
    collider._shapeChanged = false;
    const Collision::Shape shape = collider.ScaledShape(SteadyScale(collider.GetTransform()));
    const Collision::Pose pose = collider.WorldPose();
    std::unique_ptr<Collision::Body>& body = collider._body;
    // A first placing has no body to compare with and does not count as a move. Placing never
    // clears the flag, so a collider that has moved once is no longer scenery to IsScenery.
    if (body && body->GetPose() != pose) collider._hasMoved = true;

    if (!IsFinite(pose.Position) || !std::isfinite(pose.Rotation.w)) {
        // Without a body, Relist takes the collider out of its listing. It comes back when a later
        // placing finds a finite pose.
        body.reset();
    } else if (body && body->GetShape() == shape) {
        body->MoveTo(pose);
    } else {
        body = std::make_unique<Collision::Body>(_world, collider, shape, pose);
    }
    Relist(collider);
}

// The floor that a trigger stands on has not entered it.
bool ColliderSet::IsScenery(const Collider& collider) const {
    const int layer = collider.GetNode().Layer();
    // A door on layer 0 is scenery until it first moves, and from then on it can enter triggers.
    return !collider._hasMoved && (layer == 0 || layer == LayerByName("Environment") || layer == LayerByName("Floor"));
}

// In the order of enabling, not of the broad phase, so that every run raises the same events in the same order. Only
// the triggers are read, not every collider.
std::vector<ColliderSet::Touch> ColliderSet::FindTouches() const {
    std::vector<Touch> touches;
    for (Collider* trigger : _triggers) {
        if (!trigger->_body) continue;
        TouchFinder finder(*this);
        _world.Overlap(*trigger->_body, finder);
        if (finder.Found.empty()) continue;
        for (Collider* other : _colliders) {
            // Walking _colliders also gives one touch for an owner that was reported several
            // times.
            if (std::ranges::count(finder.Found, other) > 0) touches.push_back({trigger, other});
        }
    }
    return touches;
}

// Overlaps are tested against the bodies as last placed, so Sync has to run first for them to
// reflect the current poses.
void ColliderSet::RaiseTriggerEvents() {
    const std::vector<Touch> now = FindTouches();
    if (now == _touches) return;
    // Replaced before any listener runs. A listener that disables a collider makes Remove erase
    // from _touches, while the loops below go over the local copies.
    const std::vector<Touch> before = std::exchange(_touches, now);
    // Exits come before enters. If A and B were inside and now B and C are, A is told of its exit,
    // then C of its entry, and B of nothing.
    for (const Touch& touch : before) {
        if (std::ranges::count(now, touch) > 0) continue;
        Tell(touch.Trigger, touch.Other, &ITriggerListener::OnTriggerExit);
        Tell(touch.Other, touch.Trigger, &ITriggerListener::OnTriggerExit);
    }
    for (const Touch& touch : now) {
        // An earlier listener may have disabled one of the two.
        if (std::ranges::count(before, touch) > 0 || std::ranges::count(_touches, touch) == 0) continue;
        Tell(touch.Trigger, touch.Other, &ITriggerListener::OnTriggerEnter);
        Tell(touch.Other, touch.Trigger, &ITriggerListener::OnTriggerEnter);
    }
}

}
