#include "platform/physics/world/collision_world.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "platform/base/next_float.h"
#include "platform/base/prefetch.h"

namespace Engine::Collision {

namespace {

// A query's exact test holds a contact algorithm or two and a manifold for its own time, and nothing is kept between
// queries, so the pools need few of them; the library's own sizes, made for a simulation, keep megabytes resident that
// are written once and never used. Should one exact test ever need more, the library takes them from the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo sizes;
    sizes.m_defaultMaxPersistentManifoldPoolSize = 64;
    sizes.m_defaultMaxCollisionAlgorithmPoolSize = 64;
    return sizes;
}

}

struct World::Parts {
    btDefaultCollisionConfiguration Configuration{PoolSizes()};
    btCollisionDispatcher Dispatcher{&Configuration};
    // Nothing is simulated, so the broad phase need not keep pairs.
    btNullPairCache NoPairs;
    btDbvtBroadphase Broadphase{&NoPairs};
    btCollisionWorld Objects{&Dispatcher, &Broadphase, &Configuration};

    // The capsules that sweeps are made with, kept from one sweep to the next: a query changes nothing in a shape,
    // so a kept one of the same radius and height answers as a new one would, without building and destroying it.
    struct Kept {
        btScalar Radius = 0, Height = 0;
        std::optional<btCapsuleShape> Capsule;
    };
    std::array<Kept, 4> Capsules;
    size_t NextCapsule = 0;

    const btCapsuleShape& CapsuleOf(const Shape& shape);
};

// The faces of a convex mesh, as planes in its own space, so that many a line can be settled without the exact cast
// over its triangles.
struct Hull {
    struct Plane {
        btVector3 Normal;  // outward, of unit length
        btScalar Offset;   // a point lies outside where its dot product with the normal is greater
    };

    std::vector<Plane> Planes;  // empty for a mesh that is not convex, or too large to be worth it
    // Whether each edge joins exactly two triangles, so that a line from outside to inside surely crosses one.
    bool Closed = false;
    // Farther than this from the hull, a point is surely off the surface as the exact cast finds it.
    btScalar Margin = 0;
};

struct HulledMesh final : btBvhTriangleMeshShape {
    HulledMesh(btTriangleMesh& triangles, Hull hull)
        : btBvhTriangleMeshShape(&triangles, true), Outline(std::move(hull)) {}

    Hull Outline;
};

// What the plain tests of a line or a sphere against a body read, in the library's own numbers, copied from its shape
// and its collision object so that those tests read nothing else.
struct Plain {
    btTransform Pose;
    int Type = INVALID_SHAPE_PROXYTYPE;  // the shape's
    btVector3 Size{0, 0, 0};             // a box's half extents with its margin, or a capsule's half axis
    btVector3 Core{0, 0, 0};             // a box's half extents without its margin
    btScalar Margin = 0;                 // a box's margin, or a capsule's radius
    const Hull* Faces = nullptr;         // a mesh's
};

// What a query reads of a body comes first, together: the broad phase's box of it, exactly, as of its last placing,
// and what the plain tests need.
struct Body::Parts {
    btVector3 Low{0, 0, 0}, High{0, 0, 0};
    Plain Outline;
    Collider* Owner = nullptr;
    std::unique_ptr<btTriangleMesh> Triangles;
    std::unique_ptr<btCollisionShape> Geometry;
    btCollisionObject Object;
};

namespace {

// Edges are rounded by this much, and nothing is thinner.
constexpr btScalar Margin = 0.001;

// The broad phase passes on every body whose box a query's box or ray touches, and the exact tests that follow are
// costly. Where a body is farther than this from the answer's edge, a plain test of its shape settles it instead; this
// is far beyond the rounding of the exact tests, so the two never disagree.
constexpr btScalar Slack = 0.01;

btVector3 Precise(glm::vec3 vector) { return {vector.x, vector.y, vector.z}; }

glm::vec3 Rounded(const btVector3& vector) { return {float(vector.x()), float(vector.y()), float(vector.z())}; }

btTransform Precise(const Pose& pose) {
    const glm::quat& rotation = pose.Rotation;
    return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), Precise(pose.Position));
}

btScalar RadiusOf(const Shape& shape) { return std::max<btScalar>(shape.Radius, Margin); }

btScalar HeightOf(const Shape& shape) { return std::max<btScalar>(2 * shape.HalfLength, 0); }

btCapsuleShape CapsuleOf(const Shape& shape) { return {RadiusOf(shape), HeightOf(shape)}; }

std::unique_ptr<btCollisionShape> BoxOf(const Shape& shape) {
    btVector3 halfExtents = Precise(shape.HalfExtents);
    halfExtents.setMax({2 * Margin, 2 * Margin, 2 * Margin});
    auto box = std::make_unique<btBoxShape>(halfExtents);
    box->setMargin(Margin);
    return box;
}

// Three for each triangle.
std::vector<btVector3> CornersOf(const Shape& shape) {
    std::vector<btVector3> corners;
    for (size_t i = 0; i + 2 < shape.Indices.size(); i += 3) {
        for (size_t k = i; k < i + 3; ++k)
            corners.push_back(Precise(shape.Vertices[shape.Indices[k]] * shape.HalfExtents));
    }
    return corners;
}

std::unique_ptr<btTriangleMesh> TrianglesOf(const std::vector<btVector3>& corners) {
    auto triangles = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i < corners.size(); i += 3) triangles->addTriangle(corners[i], corners[i + 1], corners[i + 2]);
    return triangles;
}

// Whether all the points lie within the planes pushed out by `by`.
bool Within(const btVector3& point, const Hull& hull, btScalar by) {
    return std::ranges::all_of(hull.Planes,
                               [&](const Hull::Plane& plane) { return plane.Normal.dot(point) - plane.Offset <= by; });
}

// Whether the segment meets the hull with its planes pushed out by `by`.
bool SegmentMeetsHull(const btVector3& from, const btVector3& to, const Hull& hull, btScalar by) {
    const btVector3 along = to - from;
    btScalar enter = 0, leave = 1;
    for (const Hull::Plane& plane : hull.Planes) {
        const btScalar height = plane.Normal.dot(from) - plane.Offset - by, rate = plane.Normal.dot(along);
        if (rate == 0) {
            if (height > 0) return false;
            continue;
        }
        const btScalar crossing = -height / rate;
        if (rate < 0) {
            enter = std::max(enter, crossing);
        } else {
            leave = std::min(leave, crossing);
        }
        if (enter > leave) return false;
    }
    return true;
}

// The hull of a convex mesh, from the corners of its triangles, three each. A mesh of more triangles gets none: the
// exact cast walks their tree, which then pays.
Hull HullOf(const std::vector<btVector3>& corners) {
    constexpr size_t MostTriangles = 256;
    const size_t triangles = corners.size() / 3;
    if (triangles < 4 || triangles > MostTriangles) return {};
    btVector3 low = corners.front(), high = corners.front(), centre(0, 0, 0);
    for (const btVector3& corner : corners) {
        low.setMin(corner);
        high.setMax(corner);
        centre += corner;
    }
    centre /= btScalar(corners.size());
    const btScalar size = (high - low).length();
    // How far off its face a corner may lie by rounding alone.
    const btScalar flat = size * 1e-6;
    Hull hull;
    btScalar longestEdge = 0;
    for (size_t i = 0; i < corners.size(); i += 3) {
        const btVector3 &a = corners[i], &b = corners[i + 1], &c = corners[i + 2];
        longestEdge = std::max({longestEdge, a.distance(b), b.distance(c), c.distance(a)});
        btVector3 normal = (b - a).cross(c - a);
        const btScalar length = normal.length();
        if (!(length > size * size * 1e-9)) return {};
        normal /= length;
        btScalar offset = normal.dot(a);
        if (normal.dot(centre) > offset) {
            normal = -normal;
            offset = -offset;
        }
        const bool known = std::ranges::any_of(hull.Planes, [&](const Hull::Plane& plane) {
            return plane.Normal.dot(normal) > 1 - 1e-9 && btFabs(plane.Offset - offset) <= flat;
        });
        if (!known) hull.Planes.push_back({normal, offset});
    }
    for (const btVector3& corner : corners) {
        if (!Within(corner, hull, flat)) return {};
    }
    // Edges between corners at the same place, whatever their triangles' vertices.
    std::vector<std::array<btScalar, 3>> places;
    for (const btVector3& corner : corners) places.push_back({corner.x(), corner.y(), corner.z()});
    std::ranges::sort(places);
    places.erase(std::unique(places.begin(), places.end()), places.end());
    const auto placeOf = [&](const btVector3& corner) {
        return std::ranges::lower_bound(places, std::array{corner.x(), corner.y(), corner.z()}) - places.begin();
    };
    std::vector<std::pair<ptrdiff_t, ptrdiff_t>> edges;
    for (size_t i = 0; i < corners.size(); i += 3) {
        for (size_t k = 0; k < 3; ++k) {
            const ptrdiff_t from = placeOf(corners[i + k]), to = placeOf(corners[i + (k + 1) % 3]);
            edges.emplace_back(std::min(from, to), std::max(from, to));
        }
    }
    std::ranges::sort(edges);
    hull.Closed = true;
    for (size_t i = 0; i < edges.size(); i += 2) {
        const bool paired =
            i + 1 < edges.size() && edges[i] == edges[i + 1] && (i + 2 == edges.size() || edges[i + 2] != edges[i]);
        if (!paired) hull.Closed = false;
    }
    // The exact cast takes a point up to a ten-thousandth of its triangle's height beyond an edge as on it.
    hull.Margin = Slack + flat + 2e-4 * longestEdge;
    return hull;
}

Collider* OwnerOf(const btCollisionObject* object) { return static_cast<Collider*>(object->getUserPointer()); }

const btCollisionObject& ObjectOf(const btBroadphaseProxy* proxy) {
    return *static_cast<const btCollisionObject*>(proxy->m_clientObject);
}

btVector3 Clamped(const btVector3& point, const btVector3& halfExtents) {
    btVector3 clamped = point;
    clamped.setMax(-halfExtents);
    clamped.setMin(halfExtents);
    return clamped;
}

// A capsule's straight part, in its own space.
btVector3 AxisOf(const btCapsuleShape& capsule) {
    btVector3 axis(0, 0, 0);
    axis[capsule.getUpAxis()] = capsule.getHalfHeight();
    return axis;
}

// The point of the segment from -halfAxis to halfAxis nearest to `point`.
btVector3 NearestOnAxis(const btVector3& point, const btVector3& halfAxis) {
    const btScalar length2 = halfAxis.length2();
    if (length2 == 0) return halfAxis;
    return halfAxis * btClamped(point.dot(halfAxis) / length2, btScalar(-1), btScalar(1));
}

// The distance between two segments, each from its start along its length.
btScalar SegmentsDistance(const btVector3& start1, const btVector3& along1, const btVector3& start2,
                          const btVector3& along2) {
    const btVector3 between = start1 - start2;
    const btScalar a = along1.length2(), e = along2.length2(), f = along2.dot(between);
    btScalar s = 0, t = 0;
    if (a == 0 && e == 0) return between.length();
    if (a == 0) {
        t = btClamped(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = along1.dot(between);
        if (e == 0) {
            s = btClamped(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = along1.dot(along2), denominator = a * e - b * b;
            if (denominator > 0) s = btClamped((b * f - c * e) / denominator, btScalar(0), btScalar(1));
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = btClamped(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = btClamped((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return (start1 + along1 * s - (start2 + along2 * t)).length();
}

// Whether the segment, in the box's space, meets the box of these half extents.
bool SegmentMeetsBox(const btVector3& from, const btVector3& to, const btVector3& halfExtents) {
    const btVector3 along = to - from;
    btScalar enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        if (along[axis] == 0) {
            if (btFabs(from[axis]) > halfExtents[axis]) return false;
            continue;
        }
        btScalar near = (-halfExtents[axis] - from[axis]) / along[axis];
        btScalar far = (halfExtents[axis] - from[axis]) / along[axis];
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) return false;
    }
    return true;
}

enum class Verdict { Apart, Touching, Unsure };

btVector3 Widened(const btVector3& halfExtents, btScalar by) { return halfExtents + btVector3(by, by, by); }

// What the exact cast of a ray from `from` to `to` would find against a box, a capsule or a convex mesh, where that is
// plain. A ray meets no convex body that it starts in, so a start near the body is left to the exact cast. A mesh is a
// surface: a line meets it only where it goes from inside to outside, so one that starts or ends near it is left too.
//
// Where `eitherWay` is given, it tells whether the line from `to` to `from` surely meets the body or not as this one
// does: a line that passes the body farther than the slack, one that crosses a mesh's surface, and one that goes
// through a box or a capsule from outside to outside. The rounding of the two lines' arithmetic, and of the exact
// casts, is far below the slack.
Verdict Against(const btVector3& from, const btVector3& to, const Plain& body, bool* eitherWay = nullptr) {
    if (eitherWay) *eitherWay = true;
    const auto unsure = [&] {
        if (eitherWay) *eitherWay = false;
        return Verdict::Unsure;
    };
    const btVector3 start = body.Pose.invXform(from), end = body.Pose.invXform(to);
    bool through = false, startsOutside = false;
    if (body.Type == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        const Hull& hull = *body.Faces;
        if (hull.Planes.empty()) return unsure();
        const btScalar margin = hull.Margin;
        if (!SegmentMeetsHull(start, end, hull, margin)) return Verdict::Apart;
        if (Within(start, hull, -margin) && Within(end, hull, -margin)) return Verdict::Apart;
        const bool crosses = hull.Closed && SegmentMeetsHull(start, end, hull, -margin) &&
                             (!Within(start, hull, margin) || !Within(end, hull, margin));
        return crosses ? Verdict::Touching : unsure();
    }
    // A line that plainly passes the body is settled before the tests of how it would meet it.
    bool endsOutside = false;
    if (body.Type == BOX_SHAPE_PROXYTYPE) {
        const btVector3 halfExtents = body.Size;
        if (!SegmentMeetsBox(start, end, Widened(halfExtents, Slack))) return Verdict::Apart;
        const btVector3 inner = Widened(halfExtents, -Slack);
        through = inner[inner.minAxis()] > 0 && SegmentMeetsBox(start, end, inner);
        startsOutside = !SegmentMeetsBox(start, start, Widened(halfExtents, Slack));
        if (eitherWay && through && startsOutside)
            endsOutside = !SegmentMeetsBox(end, end, Widened(halfExtents, Slack));
    } else if (body.Type == CAPSULE_SHAPE_PROXYTYPE) {
        const btVector3 halfAxis = body.Size;
        const btScalar radius = body.Margin;
        const btScalar passes = SegmentsDistance(start, end - start, -halfAxis, 2 * halfAxis);
        if (passes > radius + Slack) return Verdict::Apart;
        through = passes < radius - Slack;
        startsOutside = (start - NearestOnAxis(start, halfAxis)).length() > radius + Slack;
        if (eitherWay && through && startsOutside)
            endsOutside = (end - NearestOnAxis(end, halfAxis)).length() > radius + Slack;
    } else {
        return unsure();
    }
    if (!(through && startsOutside)) return unsure();
    if (eitherWay && !endsOutside) *eitherWay = false;
    return Verdict::Touching;
}

struct Sphere {
    btVector3 Centre;
    btScalar Radius;
};

// What the exact test of a sphere against a body would find, where that is plain. A centre near the core of the body
// (its shape without the rounded margin) is left to the exact test, which goes another way there.
Verdict Against(const Sphere& sphere, const Plain& body) {
    const btVector3 centre = body.Pose.invXform(sphere.Centre);
    btScalar toCore = 0, margin = 0;
    if (body.Type == BOX_SHAPE_PROXYTYPE) {
        toCore = (centre - Clamped(centre, body.Core)).length();
        margin = body.Margin;
    } else if (body.Type == CAPSULE_SHAPE_PROXYTYPE) {
        toCore = (centre - NearestOnAxis(centre, body.Size)).length();
        margin = body.Margin;
    } else {
        return Verdict::Unsure;
    }
    const btScalar gap = toCore - margin - sphere.Radius;
    if (gap > Slack) return Verdict::Apart;
    return gap < -Slack && toCore > Slack ? Verdict::Touching : Verdict::Unsure;
}

// Whether the exact sweep of a sphere from `from` to `to` surely reports nothing of a box or a capsule, where that is
// plain: where the sphere's path passes the body farther than the slack, or, for a query that passes over contacts at
// the start, where the sphere plainly overlaps the body where it starts, which the exact sweep then finds at distance 0
// or, as the sphere moves out, not at all.
bool SurelyUnmet(const btVector3& from, const btVector3& to, btScalar radius, const Plain& body, bool startCounts) {
    if (!startCounts && Against(Sphere{from, radius}, body) == Verdict::Touching) return true;
    const btVector3 start = body.Pose.invXform(from), end = body.Pose.invXform(to);
    const btScalar reach = radius + Slack;
    if (body.Type == BOX_SHAPE_PROXYTYPE) return !SegmentMeetsBox(start, end, Widened(body.Size, reach));
    if (body.Type == CAPSULE_SHAPE_PROXYTYPE)
        return SegmentsDistance(start, end - start, -body.Size, 2 * body.Size) > body.Margin + reach;
    return false;
}

// Lets the query decide which bodies are tested.
template <class TCallback>
struct Filtered : TCallback {
    explicit Filtered(IQuery& query) : Query(query) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Query.Accepts(*OwnerOf(&ObjectOf(proxy))); }

    IQuery& Query;
};

// Its bodies are picked by the caller, as accepted.
struct RayReporter : btCollisionWorld::RayResultCallback {
    explicit RayReporter(IQuery& query) : Query(query) {}

    // A plain hit is reported here, and the exact cast skipped, when the query needs no hit point.
    bool NeedsCast(const Body::Parts& body) const {
        if (Query.IsAnswered()) return false;
        bool eitherWay = false;
        const Verdict verdict = Against(From, To, body.Outline, Doubts ? &eitherWay : nullptr);
        if (verdict == Verdict::Touching && !Query.NeedsGeometry()) {
            SureHit = SureHit || eitherWay;
            Reported = true;
            Query.Report({body.Owner});
            return false;
        }
        if (Doubts && verdict != Verdict::Apart) *Doubts = true;
        return verdict != Verdict::Apart;
    }

    // A body near the ray that the walk passed over. One whose box, grown by the slack, the ray misses as well lies
    // farther from it than the slack, and is settled without its shape.
    template <class MissesBox>
    void Passed(const Body::Parts& body, MissesBox missesBox) const {
        if (!Doubts || *Doubts || missesBox(Slack)) return;
        if (Against(From, To, body.Outline) != Verdict::Apart) *Doubts = true;
    }

    // Whether the ray back surely answers as this one: through a body that it surely meets, or past bodies that it
    // surely misses.
    bool EitherWay() const { return Reported ? SureHit : !*Doubts; }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& hit, bool normalInWorldSpace) override {
        Reported = true;
        const btVector3 normal = normalInWorldSpace
                                     ? hit.m_hitNormalLocal
                                     : hit.m_collisionObject->getWorldTransform().getBasis() * hit.m_hitNormalLocal;
        Query.Report({OwnerOf(hit.m_collisionObject), Rounded(From.lerp(To, hit.m_hitFraction)), Rounded(normal),
                      float(From.distance(To) * hit.m_hitFraction)});
        // A closest fraction of zero ends the walk over the remaining bodies and triangles.
        if (Query.IsAnswered()) m_closestHitFraction = 0;
        return Query.IsAnswered() ? 0 : hit.m_hitFraction;
    }

    IQuery& Query;
    btVector3 From, To;
    // Where the ray back is asked about: set once some body near the ray is not surely missed both ways.
    bool* Doubts = nullptr;
    mutable bool Reported = false;
    mutable bool SureHit = false;
};

struct SweepReporter : Filtered<btCollisionWorld::ConvexResultCallback> {
    using Filtered::Filtered;

    // Despite their names, the point and the normal come in world space.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& hit, bool) override {
        Query.Report({OwnerOf(hit.m_hitCollisionObject), Rounded(hit.m_hitPointLocal), Rounded(hit.m_hitNormalLocal),
                      float(Distance * hit.m_hitFraction)});
        return hit.m_hitFraction;
    }

    btScalar Distance = 0;
};

struct OverlapReporter : Filtered<btCollisionWorld::ContactResultCallback> {
    OverlapReporter(IQuery& query, const btCollisionObject& probe) : Filtered(query), Probe(&probe) {}

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (point.getDistance() > 0) return 0;
        if (a->getCollisionObject() == Probe) {
            Query.Report(
                {OwnerOf(b->getCollisionObject()), Rounded(point.m_positionWorldOnB), Rounded(point.m_normalWorldOnB)});
        } else {
            Query.Report({OwnerOf(a->getCollisionObject()), Rounded(point.m_positionWorldOnA),
                          -Rounded(point.m_normalWorldOnB)});
        }
        return 0;
    }

    const btCollisionObject* Probe;
};

// Rounded outwards, so that a box of floats holds the box of doubles.
float Down(double value) { return FloatAtOrBelow(value); }

float Up(double value) { return FloatAtOrAbove(value); }

// Whether a candidate's box lies wholly outside a box of doubles, rounded outwards to floats: a few comparisons of
// floats that read nothing but the candidate.
class Beside {
public:
    Beside(const btVector3& low, const btVector3& high)
        : _nearest{Down(low.x()), Down(low.y()), Down(low.z())}, _farthest{Up(high.x()), Up(high.y()), Up(high.z())} {
#if defined(__SSE2__)
        const float infinity = std::numeric_limits<float>::infinity();
        _farCorner = _mm_setr_ps(_farthest.x, _farthest.y, _farthest.z, infinity);
        _nearCorner = _mm_setr_ps(_nearest.x, _nearest.y, _nearest.z, -infinity);
#endif
    }

#if defined(__SSE2__)
    // Three lanes at a time: a candidate's first four floats against the far corner, and the four from its high corner
    // on (the last of them part of its pointer) against the near one; the fourth lanes, put against infinities, never
    // count.
    bool operator()(const Candidate& candidate) const {
        static_assert(offsetof(Candidate, High) == 3 * sizeof(float) && sizeof(Candidate) >= 8 * sizeof(float));
        const auto* const floats = reinterpret_cast<const float*>(&candidate);
        const __m128 above = _mm_cmpgt_ps(_mm_loadu_ps(floats), _farCorner);
        const __m128 below = _mm_cmplt_ps(_mm_loadu_ps(floats + 3), _nearCorner);
        return _mm_movemask_ps(_mm_or_ps(above, below)) != 0;
    }
#else
    bool operator()(const Candidate& candidate) const {
        return (candidate.Low.x > _farthest.x) | (candidate.Low.y > _farthest.y) | (candidate.Low.z > _farthest.z) |
               (candidate.High.x < _nearest.x) | (candidate.High.y < _nearest.y) | (candidate.High.z < _nearest.z);
    }
#endif

private:
    glm::vec3 _nearest, _farthest;
#if defined(__SSE2__)
    __m128 _farCorner, _nearCorner;
#endif
};

// Visits the bodies whose boxes the segment crosses, with the broad phase's own test, until `visit` says that the
// answer is found. A swept shape grows each box by its own, from `low` to `high` about its centre, as the broad phase
// does; a ray passes zeros. A candidate's box of floats holds the body's own, so the test on it, which reads no body,
// passes over none that the test on the body's own box would take; the slab test gives a larger box no later entry and
// no earlier exit.
// `passed` is told of the bodies near the path that the test passes over, with a test of whether the path misses the
// body's box grown by a length.
template <class Visit, class Passed>
void WalkAlong(const btVector3& from, const btVector3& to, const btVector3& low, const btVector3& high,
               Candidates among, Visit visit, Passed passed) {
    btVector3 direction = to - from;
    direction.normalize();
    btVector3 inverse;
    unsigned int signs[3];
    for (int axis = 0; axis < 3; ++axis) {
        inverse[axis] = direction[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[axis];
        signs[axis] = inverse[axis] < 0;
    }
    const btScalar length = direction.dot(to - from);
    const auto meets = [&](const btVector3& boxLow, const btVector3& boxHigh) {
        const btVector3 bounds[2] = {boxLow - high, boxHigh - low};
        btScalar enter = 1;
        return btRayAabb2(from, inverse, signs, bounds, enter, 0, length);
    };
    // Most boxes lie wholly to one side of the box around the path, which a few comparisons of floats tell. A box
    // farther from it than the slack on some axis is one that the slab test, whose rounding is many times smaller,
    // never meets; the path's box is rounded outwards, and a candidate's holds the body's.
    const btVector3 slack(Slack, Slack, Slack);
    btVector3 reachLow = from, reachHigh = from;
    reachLow.setMin(to);
    reachHigh.setMax(to);
    reachLow += low - slack;
    reachHigh += high + slack;
    const Beside beside(reachLow, reachHigh);
    for (const std::span<const Candidate> list : among) {
        for (const Candidate& candidate : list) {
            if (beside(candidate)) continue;
            Body::Parts& body = *candidate.Item;
            if (!meets(Precise(candidate.Low), Precise(candidate.High)) || !meets(body.Low, body.High)) {
                passed(body, [&](btScalar by) {
                    const btVector3 grown(by, by, by);
                    return !meets(body.Low - grown, body.High + grown);
                });
                continue;
            }
            if (!visit(body)) return;
        }
    }
}

// Whether the broad phase would pass on a body of this box for the sphere's box, but for one that lies farther than
// the slack from the sphere itself: in the corners of its box, which are many when it is large. A larger box passes
// wherever a smaller one inside it does.
bool Near(const Sphere& sphere, const btDbvtVolume& box, const btVector3& low, const btVector3& high) {
    const btScalar reach = sphere.Radius + Slack;
    btVector3 nearest = sphere.Centre;
    nearest.setMax(low);
    nearest.setMin(high);
    return !((nearest - sphere.Centre).length2() > reach * reach) && Intersect(btDbvtVolume::FromMM(low, high), box);
}

}

const btCapsuleShape& World::Parts::CapsuleOf(const Shape& shape) {
    const btScalar radius = RadiusOf(shape), height = HeightOf(shape);
    // To the bit, so that a zero kept is never taken for one of the other sign.
    const auto same = [](btScalar a, btScalar b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (const Kept& kept : Capsules) {
        if (kept.Capsule && same(kept.Radius, radius) && same(kept.Height, height)) return *kept.Capsule;
    }
    Kept& kept = Capsules[NextCapsule];
    NextCapsule = (NextCapsule + 1) % Capsules.size();
    kept.Radius = radius;
    kept.Height = height;
    return kept.Capsule.emplace(radius, height);
}

bool Shape::operator==(const Shape& other) const {
    return Type == other.Type && HalfExtents == other.HalfExtents && Radius == other.Radius &&
           HalfLength == other.HalfLength && Vertices.data() == other.Vertices.data() &&
           Indices.size() == other.Indices.size();
}

Body::Body(World& world, Collider& owner, const Shape& shape, const Pose& pose)
    : _world(world), _parts(std::make_unique<Parts>()), _shape(shape), _pose(pose) {
    if (shape.Type == Shape::Kind::Box) {
        _parts->Geometry = BoxOf(shape);
    } else if (shape.Type == Shape::Kind::Capsule) {
        _parts->Geometry = std::make_unique<btCapsuleShape>(CapsuleOf(shape));
    } else if (shape.Indices.size() < 3) {
        _parts->Geometry = std::make_unique<btCompoundShape>(false);
    } else {
        const std::vector<btVector3> corners = CornersOf(shape);
        _parts->Triangles = TrianglesOf(corners);
        _parts->Geometry = std::make_unique<HulledMesh>(*_parts->Triangles, HullOf(corners));
    }
    _parts->Object.setCollisionShape(_parts->Geometry.get());
    _parts->Object.setWorldTransform(Precise(pose));
    _parts->Object.setUserPointer(&owner);
    _world._parts->Objects.addCollisionObject(&_parts->Object);
    _parts->Owner = &owner;
    Plain& outline = _parts->Outline;
    const btCollisionShape& geometry = *_parts->Geometry;
    outline.Type = geometry.getShapeType();
    if (outline.Type == BOX_SHAPE_PROXYTYPE) {
        const auto& box = static_cast<const btBoxShape&>(geometry);
        outline.Size = box.getHalfExtentsWithMargin();
        outline.Core = box.getHalfExtentsWithoutMargin();
        outline.Margin = box.getMargin();
    } else if (outline.Type == CAPSULE_SHAPE_PROXYTYPE) {
        const auto& capsule = static_cast<const btCapsuleShape&>(geometry);
        outline.Size = AxisOf(capsule);
        outline.Margin = capsule.getRadius();
    } else if (outline.Type == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        outline.Faces = &static_cast<const HulledMesh&>(geometry).Outline;
    }
    KeepBounds();
}

Body::~Body() { _world._parts->Objects.removeCollisionObject(&_parts->Object); }

void Body::MoveTo(const Pose& pose) {
    _pose = pose;
    _parts->Object.setWorldTransform(Precise(pose));
    _world._parts->Objects.updateSingleAabb(&_parts->Object);
    KeepBounds();
}

void Body::Prefetch(int step) const {
    const Parts& parts = *_parts;
    if (step == 0) {
        PrefetchBytes(&parts, sizeof(Parts));
    } else if (step == 1) {
        // The whole of a box or a capsule, whose box the broad phase's renewal asks for; a mesh's first line.
        const int type = parts.Outline.Type;
        const size_t shapeBytes = type == BOX_SHAPE_PROXYTYPE       ? sizeof(btBoxShape)
                                  : type == CAPSULE_SHAPE_PROXYTYPE ? sizeof(btCapsuleShape)
                                                                    : 1;
        PrefetchBytes(parts.Geometry.get(), shapeBytes);
        if (const btBroadphaseProxy* proxy = parts.Object.getBroadphaseHandle()) PrefetchLine(proxy);
    } else if (const auto* proxy = static_cast<const btDbvtProxy*>(parts.Object.getBroadphaseHandle())) {
        if (proxy->leaf) PrefetchBytes(proxy->leaf, sizeof(btDbvtNode));
    }
}

void Body::PrefetchBranches(std::span<const Body* const> bodies) {
    // Deep enough for any tree that a scene builds; a deeper one is asked for only this far.
    constexpr int MostLevels = 64;
    constexpr size_t Batch = 64;
    std::array<const btDbvtNode*, Batch> nodes{};
    for (size_t first = 0; first < bodies.size(); first += Batch) {
        const size_t count = std::min(Batch, bodies.size() - first);
        for (size_t i = 0; i < count; ++i) {
            const auto* proxy =
                static_cast<const btDbvtProxy*>(bodies[first + i]->_parts->Object.getBroadphaseHandle());
            nodes[i] = proxy ? proxy->leaf : nullptr;
        }
        // Each level reads only what the one before asked for: a node's parent, and then both of the parent's
        // children, whose boxes the walk down compares.
        for (int level = 0; level < MostLevels; ++level) {
            bool any = false;
            for (size_t i = 0; i < count; ++i) {
                const btDbvtNode* node = nodes[i];
                if (!node) continue;
                if (node->isinternal()) {
                    PrefetchBytes(node->childs[0], sizeof(btDbvtVolume));
                    PrefetchBytes(node->childs[1], sizeof(btDbvtVolume));
                }
                node = node->parent;
                if (node) PrefetchBytes(node, sizeof(btDbvtNode));
                nodes[i] = node;
                any = any || node;
            }
            if (!any) break;
        }
    }
}

// The broad phase holds a moving body in a box with room to spare, and renews it only when the body leaves it.
void Body::KeepBounds() {
    const btDbvtVolume& volume = static_cast<const btDbvtProxy*>(_parts->Object.getBroadphaseHandle())->leaf->volume;
    _parts->Low = volume.Mins();
    _parts->High = volume.Maxs();
    _parts->Outline.Pose = _parts->Object.getWorldTransform();
}

// Its boxes, its outline and its owner; taking their addresses reads nothing.
void Prefetch(const Candidate& candidate) {
    const Body::Parts& parts = *candidate.Item;
    const auto* const start = reinterpret_cast<const char*>(&parts);
    PrefetchBytes(start, size_t(reinterpret_cast<const char*>(&parts.Owner + 1) - start));
}

Candidate Body::AsCandidate() const {
    const btVector3 &low = _parts->Low, &high = _parts->High;
    return {{Down(low.x()), Down(low.y()), Down(low.z())}, {Up(high.x()), Up(high.y()), Up(high.z())}, _parts.get()};
}

World::World() : _parts(std::make_unique<Parts>()) { _parts->Broadphase.m_deferedcollide = true; }

World::~World() = default;

void World::Ray(glm::vec3 origin, glm::vec3 direction, float distance, Candidates among, IQuery& query,
                bool* eitherWay) const {
    RayReporter reporter(query);
    // The default method misses about one ray in five hundred that graze a capsule.
    reporter.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    reporter.From = Precise(origin);
    reporter.To = reporter.From + Precise(direction) * distance;
    bool doubts = false;
    if (eitherWay) {
        reporter.Doubts = &doubts;
        *eitherWay = false;
    }
    if (reporter.From == reporter.To) return;
    // The exact cast's ends, set only once a body needs them, which few do. They start unset, as an empty optional
    // of them would be cleared, hundreds of bytes a ray.
    btTransform from, to;
    bool ends = false;
    const btVector3 none(0, 0, 0);
    WalkAlong(
        reporter.From, reporter.To, none, none, among,
        [&](Body::Parts& body) {
            if (reporter.NeedsCast(body)) {
                if (!std::exchange(ends, true)) {
                    from = btTransform(btQuaternion::getIdentity(), reporter.From);
                    to = btTransform(btQuaternion::getIdentity(), reporter.To);
                }
                btCollisionObject& object = body.Object;
                btCollisionWorld::rayTestSingle(from, to, &object, object.getCollisionShape(),
                                                object.getWorldTransform(), reporter);
            }
            return !query.IsAnswered();
        },
        [&](const Body::Parts& body, auto missesBox) { reporter.Passed(body, missesBox); });
    if (eitherWay) *eitherWay = reporter.EitherWay();
}

void World::Sweep(const Shape& capsule, glm::vec3 origin, glm::vec3 direction, float distance, IQuery& query) const {
    const btCapsuleShape& swept = _parts->CapsuleOf(capsule);
    SweepReporter reporter(query);
    reporter.Distance = distance;
    _parts->Objects.convexSweepTest(&swept, Precise(Pose{origin}), Precise(Pose{origin + direction * distance}),
                                    reporter);
}

void World::Sweep(const Shape& capsule, glm::vec3 origin, glm::vec3 direction, float distance, Candidates among,
                  IQuery& query) const {
    const btCapsuleShape& swept = _parts->CapsuleOf(capsule);
    SweepReporter reporter(query);
    reporter.Distance = distance;
    const btTransform from = Precise(Pose{origin}), to = Precise(Pose{origin + direction * distance});
    if (from.getOrigin() == to.getOrigin()) return;
    // The box that the broad phase grows every body's by, worked out as it does.
    btVector3 linear, angular, low, high;
    btTransformUtil::calculateVelocity(from, to, 1, linear, angular);
    btTransform turn = btTransform::getIdentity();
    turn.setRotation(from.getRotation());
    swept.calculateTemporalAabb(turn, btVector3(0, 0, 0), angular, 1, low, high);
    // Only a sphere's sweep is settled by the plain tests; most bodies that its box meets are passed or touched where
    // it starts.
    const bool sphere = swept.getHalfHeight() == 0;
    const bool startCounts = query.TakesStartContacts();
    WalkAlong(
        from.getOrigin(), to.getOrigin(), low, high, among,
        [&](Body::Parts& body) {
            if (sphere && SurelyUnmet(from.getOrigin(), to.getOrigin(), swept.getRadius(), body.Outline, startCounts))
                return true;
            btCollisionObject& object = body.Object;
            btCollisionWorld::objectQuerySingle(&swept, from, to, &object, object.getCollisionShape(),
                                                object.getWorldTransform(), reporter, 0);
            return true;
        },
        [](const Body::Parts&, auto) {});
}

void World::Overlap(float radius, glm::vec3 centre, Candidates among, IQuery& query) const {
    // The probe of the exact test, made only for a body that the plain tests leave unsettled, which few are.
    struct Probe {
        Probe(const Shape& shape, glm::vec3 at, IQuery& query) : Geometry(CapsuleOf(shape)), Reporter(query, Object) {
            Object.setCollisionShape(&Geometry);
            Object.setWorldTransform(Precise(Pose{at}));
        }

        btCapsuleShape Geometry;
        btCollisionObject Object;
        OverlapReporter Reporter;
    };
    // Its room is left as it is until then: an empty optional of it would be cleared, hundreds of bytes a query.
    struct Room {
        Room() {}
        ~Room() {
            if (Made) Made->~Probe();
        }
        Probe* operator->() const { return Made; }
        explicit operator bool() const { return Made != nullptr; }
        void emplace(const Shape& shape, glm::vec3 at, IQuery& query) { Made = new (Bytes) Probe(shape, at, query); }

        alignas(Probe) unsigned char Bytes[sizeof(Probe)];
        Probe* Made = nullptr;
    } probe;

    // A body is settled by its shape wherever that is plain, and a plain overlap is reported without a contact point
    // when the query needs none. The rest goes to the exact test, as the broad phase would have passed it on. The
    // sphere is the probe's: its centre where the probe is placed, and the radius that its shape is given.
    const Sphere sphere{Precise(centre), std::max<btScalar>(radius, Margin)};
    const btVector3 extent(sphere.Radius, sphere.Radius, sphere.Radius);
    const btDbvtVolume box = btDbvtVolume::FromMM(sphere.Centre - extent, sphere.Centre + extent);
    // Most boxes lie farther from the centre than the sphere's reach on some axis, which Near never passes; the reach
    // is grown by the slack once more, far beyond the rounding of Near's own arithmetic.
    const btScalar far = sphere.Radius + 2 * Slack;
    const Beside beside(sphere.Centre - btVector3(far, far, far), sphere.Centre + btVector3(far, far, far));
    for (const std::span<const Candidate> list : among) {
        for (const Candidate& candidate : list) {
            if (beside(candidate)) continue;
            Body::Parts& body = *candidate.Item;
            // A body that the sphere plainly overlaps lies in the broad phase's box of it, and one farther from the
            // sphere than the slack is plainly apart, so only an unsettled one is put to the broad phase's test of its
            // box.
            const Verdict verdict = Against(sphere, body.Outline);
            if (verdict == Verdict::Apart) continue;
            if (verdict == Verdict::Touching && !query.NeedsGeometry()) {
                query.Report({body.Owner});
                continue;
            }
            if (!Near(sphere, box, body.Low, body.High)) continue;
            if (!probe) probe.emplace(Shape::Sphere(radius), centre, query);
            _parts->Objects.contactPairTest(&probe->Object, &body.Object, probe->Reporter);
        }
    }
}

void World::Overlap(const Body& body, IQuery& query) const {
    OverlapReporter reporter(query, body._parts->Object);
    _parts->Objects.contactTest(&body._parts->Object, reporter);
}

}
