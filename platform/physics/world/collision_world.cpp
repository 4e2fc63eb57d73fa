#include "platform/physics/world/collision_world.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace Engine::Collision {

struct World::Parts {
    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher{&Configuration};
    // Nothing is simulated, so the broad phase need not keep pairs.
    btNullPairCache NoPairs;
    btDbvtBroadphase Broadphase{&NoPairs};
    btCollisionWorld Objects{&Dispatcher, &Broadphase, &Configuration};
};

struct Body::Parts {
    std::unique_ptr<btTriangleMesh> Triangles;
    std::unique_ptr<btCollisionShape> Geometry;
    btCollisionObject Object;
};

namespace {

// Edges are rounded by this much, and nothing is thinner.
constexpr btScalar Margin = 0.001;

btVector3 Precise(glm::vec3 vector) { return {vector.x, vector.y, vector.z}; }

glm::vec3 Rounded(const btVector3& vector) { return {float(vector.x()), float(vector.y()), float(vector.z())}; }

btTransform Precise(const Pose& pose) {
    const glm::quat& rotation = pose.Rotation;
    return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), Precise(pose.Position));
}

btCapsuleShape CapsuleOf(const Shape& shape) {
    return {std::max<btScalar>(shape.Radius, Margin), std::max<btScalar>(2 * shape.HalfLength, 0)};
}

std::unique_ptr<btCollisionShape> BoxOf(const Shape& shape) {
    btVector3 halfExtents = Precise(shape.HalfExtents);
    halfExtents.setMax({2 * Margin, 2 * Margin, 2 * Margin});
    auto box = std::make_unique<btBoxShape>(halfExtents);
    box->setMargin(Margin);
    return box;
}

std::unique_ptr<btTriangleMesh> TrianglesOf(const Shape& shape) {
    auto triangles = std::make_unique<btTriangleMesh>();
    const auto corner = [&](size_t i) { return Precise(shape.Vertices[shape.Indices[i]] * shape.HalfExtents); };
    for (size_t i = 0; i + 2 < shape.Indices.size(); i += 3) {
        triangles->addTriangle(corner(i), corner(i + 1), corner(i + 2));
    }
    return triangles;
}

Collider* OwnerOf(const btCollisionObject* object) { return static_cast<Collider*>(object->getUserPointer()); }

// Lets the query decide which bodies are tested.
template <class TCallback>
struct Filtered : TCallback {
    explicit Filtered(IQuery& query) : Query(query) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Query.Accepts(*OwnerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
    }

    IQuery& Query;
};

struct RayReporter : Filtered<btCollisionWorld::RayResultCallback> {
    using Filtered::Filtered;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& hit, bool normalInWorldSpace) override {
        const btVector3 normal = normalInWorldSpace
                                     ? hit.m_hitNormalLocal
                                     : hit.m_collisionObject->getWorldTransform().getBasis() * hit.m_hitNormalLocal;
        Query.Report({OwnerOf(hit.m_collisionObject), Rounded(From.lerp(To, hit.m_hitFraction)), Rounded(normal),
                      float(From.distance(To) * hit.m_hitFraction)});
        // A closest fraction of zero ends the walk over the remaining bodies and triangles.
        if (Query.IsAnswered()) m_closestHitFraction = 0;
        return Query.IsAnswered() ? 0 : hit.m_hitFraction;
    }

    btVector3 From, To;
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

}

bool Shape::operator==(const Shape& other) const {
    return Type == other.Type && HalfExtents == other.HalfExtents && Radius == other.Radius &&
           HalfLength == other.HalfLength && Vertices.data() == other.Vertices.data() &&
           Indices.size() == other.Indices.size();
}

Body::Body(World& world, Collider& owner, const Shape& shape, const Pose& pose)
    : _world(world), _shape(shape), _pose(pose), _parts(std::make_unique<Parts>()) {
    if (shape.Type == Shape::Kind::Box) {
        _parts->Geometry = BoxOf(shape);
    } else if (shape.Type == Shape::Kind::Capsule) {
        _parts->Geometry = std::make_unique<btCapsuleShape>(CapsuleOf(shape));
    } else if (shape.Indices.size() < 3) {
        _parts->Geometry = std::make_unique<btCompoundShape>(false);
    } else {
        _parts->Triangles = TrianglesOf(shape);
        _parts->Geometry = std::make_unique<btBvhTriangleMeshShape>(_parts->Triangles.get(), true);
    }
    _parts->Object.setCollisionShape(_parts->Geometry.get());
    _parts->Object.setWorldTransform(Precise(pose));
    _parts->Object.setUserPointer(&owner);
    _world._parts->Objects.addCollisionObject(&_parts->Object);
}

Body::~Body() { _world._parts->Objects.removeCollisionObject(&_parts->Object); }

void Body::MoveTo(const Pose& pose) {
    _pose = pose;
    _parts->Object.setWorldTransform(Precise(pose));
    _world._parts->Objects.updateSingleAabb(&_parts->Object);
}

World::World() : _parts(std::make_unique<Parts>()) { _parts->Broadphase.m_deferedcollide = true; }

World::~World() = default;

void World::Ray(glm::vec3 origin, glm::vec3 direction, float distance, IQuery& query) const {
    RayReporter reporter(query);
    // The default method misses about one ray in five hundred that graze a capsule.
    reporter.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    reporter.From = Precise(origin);
    reporter.To = reporter.From + Precise(direction) * distance;
    _parts->Objects.rayTest(reporter.From, reporter.To, reporter);
}

void World::Sweep(const Shape& capsule, glm::vec3 origin, glm::vec3 direction, float distance, IQuery& query) const {
    const btCapsuleShape swept = CapsuleOf(capsule);
    SweepReporter reporter(query);
    reporter.Distance = distance;
    _parts->Objects.convexSweepTest(&swept, Precise(Pose{origin}), Precise(Pose{origin + direction * distance}),
                                    reporter);
}

void World::Overlap(const Shape& capsule, glm::vec3 centre, IQuery& query) const {
    btCapsuleShape geometry = CapsuleOf(capsule);
    btCollisionObject probe;
    probe.setCollisionShape(&geometry);
    probe.setWorldTransform(Precise(Pose{centre}));
    OverlapReporter reporter(query, probe);
    _parts->Objects.contactTest(&probe, reporter);
}

void World::Overlap(const Body& body, IQuery& query) const {
    OverlapReporter reporter(query, body._parts->Object);
    _parts->Objects.contactTest(&body._parts->Object, reporter);
}

}
