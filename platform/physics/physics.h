// Questions about the colliders in the world. Nothing here steps by itself, and no query allocates.
// A query sees a moved collider after the next SyncTransforms or Simulate, and a new or resized one at once.
#pragma once

#include <span>

#include "platform/assets/layers.h"
#include "platform/physics/collider.h"

namespace Engine {

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Ref<Collider> collider;

    bool operator==(const RaycastHit&) const = default;
};

namespace Physics {

// Triggers are left out unless asked for, so that a capture volume stops no bullet and hides no enemy.
enum class Triggers { Ignore, Include };

// Which colliders a query considers. A LayerMask converts to it.
struct Filter {
    Filter(LayerMask mask = LayerMask::All(), Triggers withTriggers = Triggers::Ignore)
        : layers(mask), triggers(withTriggers) {}
    Filter(uint32_t mask) : Filter(LayerMask(mask)) {}

    LayerMask layers;
    Triggers triggers;
};

void SyncTransforms();
// One step: syncs, then raises the triggers' exits and entries. Nothing moves by itself, so its length is not needed.
// Colliders on the layers Default, Environment and Floor count as scenery, and enter no trigger, until they move.
void Simulate();

// The nearest hit; on false, `hit` is empty. Colliders that the cast starts in are passed over. Directions need not be
// of unit length.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity, Filter filter = {});
inline bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity, Filter filter = {}) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, filter);
}
bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                Filter filter = {});
// Whether anything lies between the two points.
bool Linecast(Vector3 start, Vector3 end, Filter filter = {});
// The same, and `eitherWay` tells whether the line from `end` to `start` would surely give the same answer now.
bool Linecast(Vector3 start, Vector3 end, Filter filter, bool& eitherWay);
// Counts the changes to what queries see: a collider placed, moved, resized, enabled, disabled, made a trigger or not,
// or moved to another layer. While it stays the same, a query asked again gets the same answer.
uint64_t Changes();

// These fill the buffer and give the count: one entry per collider, nearest first. A full buffer may have left some
// out. Colliders that the sphere touches where it starts are included, at distance 0.
int RaycastAll(Vector3 origin, Vector3 direction, std::span<RaycastHit> hits, float maxDistance = Infinity,
               Filter filter = {});
int SphereCastAll(Vector3 origin, float radius, Vector3 direction, std::span<RaycastHit> hits,
                  float maxDistance = Infinity, Filter filter = {});

// One entry per collider, oldest first.
int OverlapSphere(Vector3 center, float radius, std::span<Ref<Collider>> colliders, Filter filter = {});
// The same as plain pointers, for a caller that is done with them before the end of the frame, when colliders are
// destroyed: it spares a Ref's count of the collider's life, which is a read and a write of its block for each entry.
int OverlapSphere(Vector3 center, float radius, std::span<Collider*> colliders, Filter filter = {});

// Asks, for all the colliders that the filter takes at once, for what a query reads of those it meets: their bodies,
// the colliders and their nodes, and the last component of each node. Queries that follow on a frame that starts with
// cold caches then wait for that memory once, rather than once for each collider met. Changes nothing else.
void Prefetch(Filter filter);

}
}
