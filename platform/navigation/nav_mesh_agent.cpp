/*
 * Builds a navigation mesh from the render meshes under a node and walks other nodes over it. On
 * waking, the surface gathers triangles in world space, cuts their box into square tiles, builds
 * these one at a time and then closes what cannot be reached. Agents hold no mesh: they ask
 * through the surface's static methods, which look the surface up anew at each call. An agent
 * keeps the corners still ahead of it, and its update uses them up from the front.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include "platform/assets/registry.h"
#include "platform/base/clock.h"
#include "platform/navigation/library.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"

namespace Engine {
namespace {

constexpr Vector3 PathEndExtents{2, 4, 2};
constexpr int MostPathCorners = 256;

struct SurfaceTriangles {
    std::vector<Vector3> Vertices;
    std::vector<int> Indices;
    Extent Box;

    void Add(const MeshData& mesh, const Transform& place) {
        // Indices count from their own mesh's first vertex, so they are shifted by the vertices
        // already gathered: after a mesh of 24 vertices, index 0 of the next becomes 24.
        const int first = static_cast<int>(Vertices.size());
        for (const Vertex& vertex : mesh.Vertices)
            Box.Add(Vertices.emplace_back(place.TransformPoint(vertex.Position)));
        for (const SubMesh& part : mesh.SubMeshes) {
            if (part.Topology != MeshTopology::Triangles) continue;
            for (const uint32_t index : part.Indices) Indices.push_back(first + static_cast<int>(index));
        }
    }
};

// The tile is given the whole triangle list; only the bounds in its settings tell it which square
// to build.
void AddSurfaceTile(Navigation::Mesh* mesh, const SurfaceTriangles& triangles, Vector2Int tile, float edge) {
    const Vector2 corner = Vector2(tile) * edge;
    const Navigation::BuildSettings settings{.BoundsMin = {corner.x, triangles.Box.Min.y, corner.y},
                                             .BoundsMax = {corner.x + edge, triangles.Box.Max.y, corner.y + edge},
                                             .TilePosition = tile};
    const std::vector<uint8_t> areas(triangles.Indices.size() / 3, 1);
    const std::shared_ptr<Navigation::Builder> builder(Navigation::rcNavigationCreateBuilderWithLog(nullptr),
                                                       Navigation::rcNavigationDestroyBuilder);
    rcNavigationSetSettings(builder.get(), &settings);
    const auto* built =
        rcNavigationBuildNavmesh(builder.get(), triangles.Vertices.data(), int(triangles.Vertices.size()),
                                 triangles.Indices.data(), int(triangles.Indices.size()), areas.data());
    // The bytes lie in the builder, which is destroyed on return, so they are handed over while it
    // still lives.
    rcNavigationAddTile(mesh, built->NavmeshData, built->NavmeshDataLength);
}

}

REGISTER_TYPE(NavMeshSurface)
REGISTER_TYPE(NavMeshAgent)

std::optional<Vector3> NavMeshSurface::SamplePosition(Vector3 point, float maxDistance) {
    Navigation::PolyPosition nearest;
    // The search visits every tile coordinate in its box, so the box has to be finite.
    const Vector3 extents(std::min(maxDistance, 1000.0f));
    const bool found = rcNavigationFindNearestPoly(Current(), {point, extents}, &nearest);
    // The search covers a box, whose corners lie 1.73 times as far away as its faces, so the true
    // distance is checked as well.
    return found && Distance(point, nearest.Position) <= maxDistance ? std::optional(nearest.Position) : std::nullopt;
}

std::vector<Vector3> NavMeshSurface::FindPath(Vector3 from, Vector3 to) {
    std::vector<Vector3> corners(MostPathCorners);
    Navigation::PathFindResult path{corners.data()};
    rcNavigationFindPath(Current(), {from, to, PathEndExtents, MostPathCorners}, &path);
    // The count stays 0 when an end is off the mesh, which turns the full buffer into an empty
    // list.
    corners.resize(path.NumPathPoints);
    return corners;
}

void NavMeshSurface::OnAwake() {
    SurfaceTriangles triangles;
    for (const Ref<MeshRenderer>& renderer : GetComponentsInChildren<MeshRenderer>()) {
        if (renderer->GetMesh()) triangles.Add(renderer->GetMesh()->Geometry(), renderer->GetTransform());
    }
    if (triangles.Box.IsEmpty()) return;

    const Navigation::BuildSettings settings;
    const float edge = settings.CellSize * static_cast<float>(settings.TileSize);
    _mesh.reset(Navigation::rcNavigationCreateNavmesh(edge), Navigation::rcNavigationDestroyNavmesh);
    // Tiles lie on a grid from the origin, 0.3 * 64 = 19.2 units wide: a box from x = -5 to 25
    // takes tiles -1, 0 and 1.
    for (int z = FloorToInt(triangles.Box.Min.z / edge); z < CeilToInt(triangles.Box.Max.z / edge); ++z) {
        for (int x = FloorToInt(triangles.Box.Min.x / edge); x < CeilToInt(triangles.Box.Max.x / edge); ++x) {
            AddSurfaceTile(_mesh.get(), triangles, {x, z}, edge);
        }
    }
    rcNavigationCloseUnreachable(_mesh.get(), {});
}

// Null without a surface, or when the surface found no geometry; the queries answer false to a
// null mesh.
Navigation::Mesh* NavMeshSurface::Current() {
    const Ref<NavMeshSurface> surface = FindComponent<NavMeshSurface>();
    return surface ? surface->_mesh.get() : nullptr;
}

bool NavMeshAgent::SetDestination(Vector3 destination) {
    _corners = NavMeshSurface::FindPath(Feet(), destination);
    _status = NavMeshPathStatus::Invalid;
    if (_corners.empty()) return false;
    // A path may stop short, so its last corner is compared with the mesh point nearest the
    // destination. The reach, about 4.9, is the distance to a corner of the box that the path
    // search used.
    const auto goal = NavMeshSurface::SamplePosition(destination, Length(PathEndExtents));
    _status =
        goal && Distance(*goal, _corners.back()) < 0.1f ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial;
    return true;
}

float NavMeshAgent::RemainingDistance() const {
    if (_status == NavMeshPathStatus::Invalid) return Infinity;
    float distance = 0;
    Vector3 from = Feet();
    // The exchange yields the previous point and steps on to this corner: feet at 0 with corners
    // at 3 and 7 add 3, then 4.
    for (const Vector3& corner : _corners) distance += Distance(std::exchange(from, corner), corner);
    return distance;
}

void NavMeshAgent::OnUpdate() {
    if (_corners.empty() || RemainingDistance() <= _stoppingDistance) return;
    const Vector3 start = Feet();
    Vector3 feet = start;
    float stride = _speed * Time::Delta();
    // Corners within the stride are passed in the same step and the rest is carried on, so that
    // speed stays even round bends: a stride of 0.35 with a corner 0.2 away leaves 0.15 for the
    // next stretch.
    for (; !_corners.empty() && Distance(feet, _corners.front()) <= stride; _corners.erase(_corners.begin())) {
        stride -= Distance(feet, _corners.front());
        feet = _corners.front();
    }
    if (!_corners.empty()) feet = MoveTowards(feet, _corners.front(), stride);

    Transform& transform = GetTransform();
    transform.SetPosition(feet + Axis::Up * _baseOffset);
    const Vector3 heading = ProjectOnPlane(feet - start, Axis::Up);
    // A step that stands still or goes straight up has no heading to turn to, so the rotation is
    // kept.
    if (SqrLength(Normalized(heading)) == 0) return;
    transform.SetRotation(RotateTowards(transform.Rotation(), LookRotation(heading), _angularSpeed * Time::Delta()));
}

}
