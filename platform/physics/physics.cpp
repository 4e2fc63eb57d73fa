#include "platform/physics/physics.h"

#include "platform/physics/collider_set.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Engine::Physics {
namespace {

// An unlimited cast goes this far, well beyond any scene.
constexpr float FarthestCast = 10000;

class FilteredQuery : public Collision::IQuery {
public:
    explicit FilteredQuery(Filter filter) : _filter(filter) {}

    bool Accepts(const Collider& owner) const override {
        return _filter.layers.Contains(owner.GetNode().Layer()) &&
               (!owner.IsTrigger() || _filter.triggers == Triggers::Include);
    }

    // The bodies that it accepts, as the collider set keeps them.
    Collision::Candidates Candidates() const {
        return ColliderSet::Instance().CandidatesFor(_filter.layers, _filter.triggers == Triggers::Include);
    }

private:
    Filter _filter;
};

// Keeps the nearest hits, one per collider. Ties go to the older collider, whatever order they are reported in.
class NearestHits final : public FilteredQuery {
public:
    NearestHits(Filter filter, std::span<RaycastHit> hits) : FilteredQuery(filter), _hits(hits) {}

    int Count() const { return static_cast<int>(_count); }

    void Report(const Collision::Contact& contact) override {
        const RaycastHit hit{contact.Point, contact.Normal, contact.Distance, contact.Owner};
        size_t slot = std::ranges::find(_hits.first(_count), hit.collider, &RaycastHit::collider) - _hits.begin();
        if (slot == _count && _count < _hits.size()) {
            ++_count;
        } else {
            slot = std::min(slot, _count - 1);
            if (_hits.empty() || !Before(hit, _hits[slot])) return;
        }
        for (; slot > 0 && Before(hit, _hits[slot - 1]); --slot) _hits[slot] = _hits[slot - 1];
        _hits[slot] = hit;
    }

private:
    static bool Before(const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider->InstanceId() < b.collider->InstanceId();
    }

    std::span<RaycastHit> _hits;
    size_t _count = 0;
};

// Whether the filter lets anything through; the first contact settles it.
class AnyHit final : public FilteredQuery {
public:
    using FilteredQuery::FilteredQuery;

    bool Found() const { return _found; }

    bool NeedsGeometry() const override { return false; }
    void Report(const Collision::Contact&) override { _found = true; }
    bool IsAnswered() const override { return _found; }

private:
    bool _found = false;
};

// Passes on only what a sweep meets after it has started to move.
class HitsAhead final : public Collision::IQuery {
public:
    explicit HitsAhead(Collision::IQuery& inner) : _inner(inner) {}

    bool Accepts(const Collider& owner) const override { return _inner.Accepts(owner); }
    bool TakesStartContacts() const override { return false; }
    void Report(const Collision::Contact& contact) override {
        if (contact.Distance > 0) _inner.Report(contact);
    }

private:
    Collision::IQuery& _inner;
};

// The colliders met, once each, as they are reported; written to the caller's list in the order of their ids. They
// are kept as plain pointers with their ids until then, so that a report reads the collider once and a sort reads
// none. The caller's list holds Refs or plain pointers.
template <class Entry>
class Overlaps final : public FilteredQuery {
public:
    Overlaps(Filter filter, std::span<Entry> colliders) : FilteredQuery(filter), _colliders(colliders) {
        Found().clear();
    }

    bool NeedsGeometry() const override { return false; }
    void Report(const Collision::Contact& contact) override {
        auto& found = Found();
        if (found.size() >= _colliders.size() || std::ranges::find(found, contact.Owner, &Met::second) != found.end())
            return;
        found.emplace_back(contact.Owner->InstanceId(), contact.Owner);
    }

    int Finish() const {
        auto& found = Found();
        std::ranges::sort(found, {}, &Met::first);
        for (size_t i = 0; i < found.size(); ++i) _colliders[i] = found[i].second;
        return static_cast<int>(found.size());
    }

private:
    using Met = std::pair<int, Collider*>;

    // Shared by all the queries of a thread, which do not nest; it keeps its room.
    static std::vector<Met>& Found() {
        thread_local std::vector<Met> found;
        return found;
    }

    std::span<Entry> _colliders;
};

// A cast's path, made fit for the collision world.
struct Path {
    Path(Vector3 from, Vector3 along, float maxDistance)
        : origin(from), direction(Normalized(along)), distance(std::min(maxDistance, FarthestCast)) {}

    bool IsValid() const { return IsFinite(origin) && SqrLength(direction) > 0 && distance > 0; }

    Vector3 origin;
    Vector3 direction;
    float distance;
};

void SweepSphere(const Path& path, float radius, FilteredQuery& query) {
    if (!path.IsValid() || !std::isfinite(radius)) return;
    HitsAhead ahead(query);
    const Collision::World& world = ColliderSet::Instance().World();
    world.Sweep(Collision::Shape::Sphere(radius), path.origin, path.direction, path.distance, query.Candidates(),
                ahead);
}

void TouchSphere(Vector3 center, float radius, FilteredQuery& query) {
    if (!IsFinite(center) || !(radius >= 0)) return;
    const Collision::World& world = ColliderSet::Instance().World();
    world.Overlap(std::min(radius, FarthestCast), center, query.Candidates(), query);
}

void CastRay(const Path& path, FilteredQuery& query, bool* eitherWay = nullptr) {
    if (eitherWay) *eitherWay = false;
    if (!path.IsValid()) return;
    const Collision::World& world = ColliderSet::Instance().World();
    world.Ray(path.origin, path.direction, path.distance, query.Candidates(), query, eitherWay);
}

}

void SyncTransforms() { ColliderSet::Instance().Sync(); }

void Simulate() {
    SyncTransforms();
    ColliderSet::Instance().RaiseTriggerEvents();
}

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, Filter filter) {
    hit = {};
    return RaycastAll(origin, direction, {&hit, 1}, maxDistance, filter) > 0;
}

bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance, Filter filter) {
    hit = {};
    NearestHits nearest(filter, {&hit, 1});
    SweepSphere({origin, direction, maxDistance}, radius, nearest);
    return nearest.Count() > 0;
}

bool Linecast(Vector3 start, Vector3 end, Filter filter) {
    AnyHit any(filter);
    CastRay({start, end - start, Distance(start, end)}, any);
    return any.Found();
}

bool Linecast(Vector3 start, Vector3 end, Filter filter, bool& eitherWay) {
    AnyHit any(filter);
    CastRay({start, end - start, Distance(start, end)}, any, &eitherWay);
    return any.Found();
}

uint64_t Changes() {
    ColliderSet& set = ColliderSet::Instance();
    // A query would place the resized colliders first.
    set.World();
    return set.Changes();
}

int RaycastAll(Vector3 origin, Vector3 direction, std::span<RaycastHit> hits, float maxDistance, Filter filter) {
    NearestHits nearest(filter, hits);
    CastRay({origin, direction, maxDistance}, nearest);
    return nearest.Count();
}

int SphereCastAll(Vector3 origin, float radius, Vector3 direction, std::span<RaycastHit> hits, float maxDistance,
                  Filter filter) {
    NearestHits nearest(filter, hits);
    TouchSphere(origin, radius, nearest);
    SweepSphere({origin, direction, maxDistance}, radius, nearest);
    return nearest.Count();
}

void Prefetch(Filter filter) { ColliderSet::Instance().Prefetch(filter.layers, filter.triggers == Triggers::Include); }

int OverlapSphere(Vector3 center, float radius, std::span<Ref<Collider>> colliders, Filter filter) {
    Overlaps overlaps(filter, colliders);
    TouchSphere(center, radius, overlaps);
    return overlaps.Finish();
}

int OverlapSphere(Vector3 center, float radius, std::span<Collider*> colliders, Filter filter) {
    Overlaps overlaps(filter, colliders);
    TouchSphere(center, radius, overlaps);
    return overlaps.Finish();
}

}
