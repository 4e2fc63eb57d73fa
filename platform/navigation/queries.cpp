/*
 * Answers questions about a mesh: the nearest polygon, a path, a ray, a random point; and closes
 * the polygons that cannot be reached. Queries that start from a given point first bring it onto a
 * polygon through the nearest search, whose answers, misses included, are kept in the mesh's memo.
 * That search weighs polygons by boxes that the memo also keeps, and leaves tiles with a tree to
 * the library. The queries write to the shared memo without a lock, so one mesh must not be asked
 * from two threads at once. Whatever changes polygon flags has to end by clearing the memo.
 */
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <optional>
#include <set>
#include <vector>

#include "platform/base/random.h"
#include "platform/navigation/mesh.h"

namespace Engine::Navigation {
namespace {

// In polygons. A longer route is cut off at this length, and the path then ends on the last
// polygon that fitted.
constexpr int MaxCorridor = 1024;
// Half sizes: the box runs this far to both sides of the seed, so it is 4 by 8 by 4.
constexpr glm::vec3 SeedExtents(2, 4, 2);

// A plain function, since the library takes its source of random numbers as a function pointer.
float RandomShare() { return Random::Shared().Value(); }

// The area seen from above, so a slope counts by its ground plan. The polygon is cut into a fan of
// triangles from corner 0, and the library gives twice the area of each: a 2 by 2 square adds 4
// and 4, and half of that is 4. The reference is not checked and must be a valid one.
float PolygonArea(const dtNavMesh& mesh, dtPolyRef reference) {
    const dtMeshTile* tile;
    const dtPoly* polygon;
    mesh.getTileAndPolyByRefUnsafe(reference, &tile, &polygon);
    const auto corner = [&](int index) { return &tile->verts[polygon->verts[index] * 3]; };
    float area = 0;
    for (int i = 2; i < polygon->vertCount; ++i) area += std::abs(dtTriArea2D(corner(0), corner(i - 1), corner(i)));
    return area / 2;
}

// Open means that some flag is set. A tile slot without a header is empty and is skipped. The
// flags are read before the visit, so the visitor may close the polygon it is given.
void ForEachOpenPolygon(const dtNavMesh& mesh, auto visit) {
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        for (int polygon = 0; tile->header && polygon < tile->header->polyCount; ++polygon) {
            if (tile->polys[polygon].flags != 0) visit(mesh.getPolyRefBase(tile) | dtPolyRef(polygon));
        }
    }
}

// Adds everything that can be walked to from `start`, and gives the area added.
float Flood(const dtNavMesh& mesh, dtPolyRef start, std::set<dtPolyRef>& reached) {
    float area = 0;
    for (std::vector<dtPolyRef> open{start}; !open.empty();) {
        const dtPolyRef reference = open.back();
        open.pop_back();
        // A polygon can be pushed once by each neighbour before it is taken up; the set lets it
        // count only once. It also ends the walk where an earlier call with the same set has been.
        if (!reached.insert(reference).second) continue;
        area += PolygonArea(mesh, reference);
        const dtMeshTile* tile;
        const dtPoly* polygon;
        mesh.getTileAndPolyByRefUnsafe(reference, &tile, &polygon);
        // Links are followed whatever the flags of the polygon behind them.
        for (unsigned link = polygon->firstLink; link != DT_NULL_LINK; link = tile->links[link].next) {
            open.push_back(tile->links[link].ref);
        }
    }
    return area;
}

// One set serves all the floods, so a region is measured in full at its first polygon and its
// other polygons add 0. With regions of 5, 9 and 9, the first 9 is kept. Gives 0 when no open
// polygon has an area.
dtPolyRef PolygonOfLargestArea(const dtNavMesh& mesh) {
    std::set<dtPolyRef> seen;
    dtPolyRef best = 0;
    float bestArea = 0;
    ForEachOpenPolygon(mesh, [&](dtPolyRef reference) {
        const float area = Flood(mesh, reference, seen);
        if (area <= bestArea) return;
        best = reference;
        bestArea = area;
    });
    return best;
}

glm::vec3 RandomPointIn(const Mesh& mesh, dtPolyRef reference) {
    const dtMeshTile* tile;
    const dtPoly* polygon;
    mesh.Tiles->getTileAndPolyByRefUnsafe(reference, &tile, &polygon);
    float corners[DT_VERTS_PER_POLYGON * 3];
    float areas[DT_VERTS_PER_POLYGON];
    // The library wants the corners packed one after another, while the tile's polygons only hold
    // indices of shared vertices.
    for (int i = 0; i < polygon->vertCount; ++i) dtVcopy(&corners[i * 3], &tile->verts[polygon->verts[i] * 3]);

    const float s = RandomShare();
    const float t = RandomShare();
    glm::vec3 flat, point;
    dtRandomPointInConvexPoly(corners, polygon->vertCount, areas, s, t, &flat.x);
    // The random point lies on the flat outline; this brings it to the height of the detailed
    // surface.
    mesh.Query->closestPointOnPoly(reference, &flat.x, &point.x, nullptr);
    return point;
}

// The list stays valid only until another tile's list is asked for, which may move them, or until
// the memo is cleared. Closed polygons are left out when it is filled, so a later change of flags
// does not show until the memo is cleared.
const std::vector<MeshMemo::PolygonBox>& BoxesOf(const Mesh& mesh, const dtMeshTile& tile) {
    const dtNavMesh& tiles = *mesh.Tiles;
    MeshMemo::TileBoxes& kept = mesh.Memo->BoxesOfTile(static_cast<int>(&tile - tiles.getTile(0)));
    if (kept.Filled) return kept.Boxes;
    const dtQueryFilter& filter = *DefaultFilter();
    for (int i = 0; i < tile.header->polyCount; ++i) {
        const dtPoly& polygon = tile.polys[i];
        if (polygon.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
        if ((polygon.flags & filter.getIncludeFlags()) == 0 || (polygon.flags & filter.getExcludeFlags()) != 0)
            continue;
        MeshMemo::PolygonBox box{.Index = static_cast<uint32_t>(i)};
        const float* corner = &tile.verts[polygon.verts[0] * 3];
        dtVcopy(&box.Min.x, corner);
        dtVcopy(&box.Max.x, corner);
        for (int j = 1; j < polygon.vertCount; ++j) {
            corner = &tile.verts[polygon.verts[j] * 3];
            dtVmin(&box.Min.x, corner);
            dtVmax(&box.Max.x, corner);
        }
        kept.Boxes.push_back(box);
    }
    // Set even when no polygon passed, so that an empty list is not built again.
    kept.Filled = true;
    return kept.Boxes;
}

// How near the point a polygon in this box can be, in square metres, never more than the library's own figure. A
// polygon's nearest point lies within its box but for rounding, which the margin covers; the point lies over the
// polygon only within the box.
float FloorOfSqrDistance(const MeshMemo::PolygonBox& box, glm::vec3 point) {
    const auto size = [](float a, float b, float c) { return std::max({std::abs(a), std::abs(b), std::abs(c)}); };
    // For a box of x 100 to 104 and z 40 to 50 and a point at x 110, z 45, the margin is 0.001 +
    // 0.00001 * (110 + 50) = 0.0026. The gap in x shrinks from 6 to 5.9974, and the result is
    // about 35.6, below the true 36.
    const float margin = 1e-3f + 1e-5f * (size(box.Min.x, box.Max.x, point.x) + size(box.Min.z, box.Max.z, point.z));
    const auto gap = [&](float least, float most, float at) {
        return std::max(std::max(least - at, at - most) - margin, 0.0f);
    };
    const float x = gap(box.Min.x, box.Max.x, point.x), z = gap(box.Min.z, box.Max.z, point.z);
    // Height is left out: the box knows only the outline's corners, while the nearest point takes
    // its height from the detail triangles.
    return 0.99f * (x * x + z * z);
}

// The square distance by which the library ranks a polygon. A point over a polygon and within climbing height of it
// counts as on it.
float SqrDistanceTo(const Mesh& mesh, const MeshMemo::Candidate& candidate, glm::vec3 point, glm::vec3& closest) {
    glm::vec3 offset;
    bool over = false;
    mesh.Query->closestPointOnPoly(candidate.Poly, &point.x, &closest.x, &over);
    dtVsub(&offset.x, &point.x, &closest.x);
    if (!over) return dtVlenSqr(&offset.x);
    // With a climb of 0.4, a point 0.3 above the polygon counts as 0 away, and one 1.4 above as 1.
    const float above = dtAbs(offset.y) - candidate.Climb;
    return above > 0 ? above * above : 0;
}

// The library's own answer: of the polygons whose boxes meet the query's, in the order in which it lists them, the
// first of the nearest. Those that the point may lie over are weighed first, and a polygon that cannot come nearer
// than the nearest so far is passed over. None for a tile with a tree of boxes, which the library walks in the tree's
// order instead.
std::optional<PolyPosition> NearestPolygon(const Mesh& mesh, glm::vec3 centre, glm::vec3 extents) {
    constexpr int MostTilesInAColumn = 32;
    const dtNavMesh& tiles = *mesh.Tiles;
    glm::vec3 min, max;
    dtVsub(&min.x, &centre.x, &extents.x);
    dtVadd(&max.x, &centre.x, &extents.x);
    int minX, minY, maxX, maxY;
    tiles.calcTileLoc(&min.x, &minX, &minY);
    tiles.calcTileLoc(&max.x, &maxX, &maxY);

    std::vector<MeshMemo::Candidate>& candidates = mesh.Memo->Candidates();
    candidates.clear();
    const dtMeshTile* column[MostTilesInAColumn];
    // The order of rows, columns, tiles and polygons is the library's own. A candidate's place in
    // the list later settles ties, so changing these loops could change the answer.
    for (int y = minY; y <= maxY; ++y) {
        for (int x = minX; x <= maxX; ++x) {
            const int count = tiles.getTilesAt(x, y, column, MostTilesInAColumn);
            for (int t = 0; t < count; ++t) {
                const dtMeshTile& tile = *column[t];
                // What has been gathered so far is dropped; the next search clears the list.
                if (tile.bvTree) return std::nullopt;
                const dtPolyRef base = tiles.getPolyRefBase(&tile);
                for (const MeshMemo::PolygonBox& box : BoxesOf(mesh, tile)) {
                    if (!dtOverlapBounds(&min.x, &max.x, &box.Min.x, &box.Max.x)) continue;
                    candidates.push_back(
                        {base | dtPolyRef(box.Index), tile.header->walkableClimb, FloorOfSqrDistance(box, centre)});
                }
            }
        }
    }

    PolyPosition nearest;
    float nearestSqrDistance = FLT_MAX;
    size_t nearestPlace = candidates.size();
    const auto weigh = [&](size_t place) {
        glm::vec3 closest;
        const float sqrDistance = SqrDistanceTo(mesh, candidates[place], centre, closest);
        // Candidates are not weighed in list order, so a tie goes to the earlier place: if place 3
        // was weighed first at distance 4, place 1 at distance 4 still replaces it.
        const bool first = nearestPlace < candidates.size() && place < nearestPlace;
        // Written with negations so that a distance that is not a number is turned away.
        if (!(sqrDistance < nearestSqrDistance) && !(sqrDistance == nearestSqrDistance && first)) return;
        nearest = {candidates[place].Poly, closest};
        nearestSqrDistance = sqrDistance;
        nearestPlace = place;
    };
    // No distance falls below nothing, so the first polygon at nothing is the answer.
    for (size_t place = 0; place < candidates.size() && nearestSqrDistance > 0; ++place) {
        if (candidates[place].Floor == 0) weigh(place);
    }
    for (size_t place = 0; place < candidates.size(); ++place) {
        // An equal floor must still be weighed, since that polygon may tie and stand earlier in
        // the list. Once the nearest is at 0, nothing passes this test.
        if (candidates[place].Floor > 0 && candidates[place].Floor <= nearestSqrDistance) weigh(place);
    }
    // With no candidates this holds polygon 0, which is a final "nothing there" and not a request
    // to ask the library.
    return nearest;
}

}

// The result is written only on success, so a caller's value survives a miss.
bool rcNavigationFindNearestPoly(Mesh* mesh, FindNearestPolyQuery query, PolyPosition* result) {
    if (!mesh || !IsFinitePoint(query.Position) || !IsFinitePoint(query.Extents)) return false;
    PolyPosition found;
    if (const PolyPosition* known = mesh->Memo->FindNearest(query.Position, query.Extents)) {
        found = *known;
    } else {
        if (const auto nearest = NearestPolygon(*mesh, query.Position, query.Extents)) {
            found = *nearest;
        } else {
            mesh->Query->findNearestPoly(&query.Position.x, &query.Extents.x, DefaultFilter(), &found.Poly,
                                         &found.Position.x);
        }
        // A miss is kept too, as polygon 0, so that asking again off the mesh costs no second
        // search.
        mesh->Memo->KeepNearest(query.Position, query.Extents, found);
    }
    if (found.Poly != 0) *result = found;
    return found.Poly != 0;
}

bool rcNavigationFindPath(Mesh* mesh, PathFindQuery query, PathFindResult* result) {
    PolyPosition start, end;
    if (!rcNavigationFindNearestPoly(mesh, {query.Source, query.FindNearestPolyExtent}, &start)) return false;
    if (!rcNavigationFindNearestPoly(mesh, {query.Target, query.FindNearestPolyExtent}, &end)) return false;
    if (!result->PathPoints || query.MaxPathPoints < 1) return false;

    dtPolyRef corridor[MaxCorridor];
    int length = 0;
    mesh->Query->findPath(start.Poly, end.Poly, &start.Position.x, &end.Position.x, DefaultFilter(), corridor, &length,
                          MaxCorridor);
    if (length == 0) return false;
    glm::vec3 last;
    // When the target cannot be reached, the corridor ends at another polygon than the target's,
    // so the end point is moved onto the last polygon actually reached.
    mesh->Query->closestPointOnPoly(corridor[length - 1], &end.Position.x, &last.x, nullptr);
    // Running out of room for corners still counts as success; the buffer then holds the first
    // ones.
    return dtStatusSucceed(mesh->Query->findStraightPath(&start.Position.x, &last.x, corridor, length,
                                                         &result->PathPoints->x, nullptr, nullptr,
                                                         &result->NumPathPoints, query.MaxPathPoints));
}

bool rcNavigationRaycast(Mesh* mesh, RaycastQuery query, RaycastHit* result) {
    PolyPosition start;
    if (!IsFinitePoint(query.Target)) return false;
    if (!rcNavigationFindNearestPoly(mesh, {query.Source, query.FindNearestPolyExtent}, &start)) return false;
    // The braces matter: they leave the library a null path buffer of size 0, so it records no
    // polygons along the ray.
    dtRaycastHit hit{};
    if (dtStatusFailed(
            mesh->Query->raycast(start.Poly, &start.Position.x, &query.Target.x, DefaultFilter(), 0, &hit))) {
        return false;
    }
    *result = {hit.t <= 1, {hit.hitNormal[0], hit.hitNormal[1], hit.hitNormal[2]}, std::min(hit.t, 1.0f)};
    return true;
}

// Evenly by area, so that a corner cut into many small polygons is not favoured.
bool rcNavigationFindRandomPoint(Mesh* mesh, PolyPosition* result) {
    if (!mesh) return false;
    auto& areas = mesh->Memo->OpenAreas();
    if (areas.empty()) {
        ForEachOpenPolygon(*mesh->Tiles, [&](dtPolyRef reference) {
            areas.emplace_back(reference, PolygonArea(*mesh->Tiles, reference));
        });
    }
    float total = 0;
    for (const auto& [reference, area] : areas) total += area;
    float remaining = RandomShare() * total;
    dtPolyRef chosen = 0;
    // Areas of 2, 3 and 5 with a share of 0.45 start at 4.5, fall to 2.5 and then to -0.5, so the
    // second is chosen. If rounding leaves something over at the end, the last polygon stands.
    for (const auto& [reference, area] : areas) {
        if (remaining < 0) break;
        chosen = reference;
        remaining -= area;
    }
    if (chosen != 0) *result = {chosen, RandomPointIn(*mesh, chosen)};
    return chosen != 0;
}

bool rcNavigationFindRandomPolyAroundCircle(Mesh* mesh, FindRandomAroundQuery query, PolyPosition* result) {
    PolyPosition centre;
    if (!rcNavigationFindNearestPoly(mesh, {query.Position, query.Extents}, &centre)) return false;
    // The radius limits which polygons the search enters, so the point itself may lie somewhat
    // outside the circle.
    return dtStatusSucceed(mesh->Query->findRandomPointAroundCircle(centre.Poly, &centre.Position.x, query.Radius,
                                                                    DefaultFilter(), RandomShare, &result->Poly,
                                                                    &result->Position.x));
}

// Seeds that find no polygon are passed over. With none left, the region of largest area is kept
// instead.
void rcNavigationCloseUnreachable(Mesh* mesh, std::span<const glm::vec3> seeds) {
    if (!mesh) return;
    dtNavMesh& tiles = *mesh->Tiles;
    std::set<dtPolyRef> reached;
    for (const glm::vec3& seed : seeds) {
        PolyPosition start;
        if (rcNavigationFindNearestPoly(mesh, {seed, SeedExtents}, &start)) Flood(tiles, start.Poly, reached);
    }
    if (reached.empty()) {
        if (const dtPolyRef largest = PolygonOfLargestArea(tiles)) Flood(tiles, largest, reached);
    }
    ForEachOpenPolygon(tiles, [&](dtPolyRef reference) {
        if (!reached.contains(reference)) tiles.setPolyFlags(reference, 0);
    });
    // The searches for the seeds may have filled the memo with polygons that have just been
    // closed.
    mesh->Memo->Forget();
}

}
