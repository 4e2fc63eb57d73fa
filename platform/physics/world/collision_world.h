// Shapes in space, and the geometric questions that can be asked about them. Knows nothing of nodes or layers.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <span>

namespace Engine {
class Collider;
}

namespace Engine::Collision {

// In world units, centred on its pose.
struct Shape {
    enum class Kind { Box, Capsule, Triangles };

    Kind Type = Kind::Box;
    glm::vec3 HalfExtents{};  // of a box; for triangles, the scale of their vertices
    float Radius = 0;
    float HalfLength = 0;  // of a capsule's straight part, along y; 0 makes it a sphere
    std::span<const glm::vec3> Vertices;
    std::span<const int> Indices;

    static Shape Sphere(float radius) { return {.Type = Kind::Capsule, .Radius = radius}; }
    bool operator==(const Shape& other) const;
};

struct Pose {
    glm::vec3 Position{};
    glm::quat Rotation{1, 0, 0, 0};

    bool operator==(const Pose&) const = default;
};

struct Contact {
    Collider* Owner = nullptr;
    glm::vec3 Point{};
    glm::vec3 Normal{};  // of the surface met
    float Distance = 0;
};

// Takes part in a query. A body may be reported more than once, and bodies come in no particular order.
class IQuery {
public:
    virtual bool Accepts(const Collider& owner) const = 0;
    virtual void Report(const Contact& contact) = 0;
    // True once nothing more can change the answer: a ray then stops looking.
    virtual bool IsAnswered() const { return false; }
    // Whether Report reads a contact's point, normal and distance. A query that only asks which bodies it meets is told
    // of a plain overlap without them, and so spares the exact test.
    virtual bool NeedsGeometry() const { return true; }
    // Whether a sweep reports the bodies that its shape touches where it starts, at distance 0. A query that passes
    // over them spares the exact sweep of a body that a sphere plainly overlaps where it starts.
    virtual bool TakesStartContacts() const { return true; }

protected:
    ~IQuery() = default;
};

class World;
struct Candidate;

// A shape that is in the world for as long as this object lives.
class Body {
public:
    Body(World& world, Collider& owner, const Shape& shape, const Pose& pose);
    ~Body();

    const Shape& GetShape() const { return _shape; }
    const Pose& GetPose() const { return _pose; }
    void MoveTo(const Pose& pose);
    // Asks for what MoveTo reads and writes, a step at a time, each step reading only what the one before asked for:
    // so that the steps of many bodies, taken in turns, wait for their memory side by side.
    static constexpr int PrefetchSteps = 3;
    void Prefetch(int step) const;
    // Then, for bodies about to move, asks for the broad phase's boxes above each one's and beside them, a level at a
    // time for all of them: what renewing a box that a body has left walks, up from it and down again to its new place.
    static void PrefetchBranches(std::span<const Body* const> bodies);
    // As of its last placing.
    Candidate AsCandidate() const;

    // What it is in the collision library, known only to the world.
    struct Parts;

private:
    friend class World;

    // Copies the broad phase's box of it, and its pose.
    void KeepBounds();

    World& _world;
    std::unique_ptr<Parts> _parts;
    Shape _shape;
    Pose _pose;
};

// A body as a query may find it: the box that the broad phase holds it in, rounded outwards to floats. Kept in lists
// by whoever picks the bodies for a query, so that the query reads the boxes side by side, and a body's parts only
// where its box is met.
struct Candidate {
    glm::vec3 Low{};
    glm::vec3 High{};
    Body::Parts* Item = nullptr;
};

// The bodies that a query is to consider, in lists.
using Candidates = std::span<const std::span<const Candidate>>;

// Asks for what a query reads of the body where its box is met.
void Prefetch(const Candidate& candidate);

// No query allocates. Directions are unit vectors.
class World {
public:
    World();
    ~World();

    // A ray against the given bodies only, which the query is taken to accept. It meets those whose boxes it crosses,
    // as the broad phase's walk would, in no particular order. A ray does not meet a convex body that it starts in.
    // Where `eitherWay` is given, it tells whether the ray from the far end back to the origin would surely meet a
    // body or none as this one did, which a query that stops at its first body may go by: set where every body met or
    // near the ray lay farther from it than the rounding of the two could bridge, or was crossed from outside to
    // outside.
    void Ray(glm::vec3 origin, glm::vec3 direction, float distance, Candidates among, IQuery& query,
             bool* eitherWay = nullptr) const;
    // Takes a capsule, standing upright, or a sphere.
    void Sweep(const Shape& capsule, glm::vec3 origin, glm::vec3 direction, float distance, IQuery& query) const;
    // The same against the given bodies only, which the query is taken to accept. It meets those whose boxes, grown by
    // the shape's, its centre's path crosses, as the broad phase's walk would, in no particular order.
    void Sweep(const Shape& capsule, glm::vec3 origin, glm::vec3 direction, float distance, Candidates among,
               IQuery& query) const;
    // A sphere against the given bodies only, which the query is taken to accept, in their order. The caller picks
    // them: a query on a few layers, of a few bodies, then spares the walk through the broad phase over all the rest.
    void Overlap(float radius, glm::vec3 centre, Candidates among, IQuery& query) const;
    void Overlap(const Body& body, IQuery& query) const;

private:
    friend class Body;
    struct Parts;

    std::unique_ptr<Parts> _parts;
};

}
