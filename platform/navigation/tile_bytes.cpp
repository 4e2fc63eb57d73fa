/*
 * Checks the bytes of a built tile before the library follows the indices in them, and gives
 * access to the vertices inside. The header's counts fix where each array lies, so the header is
 * judged first, then the total size, and only then the arrays. The two vertex accessors check
 * nothing and trust the header's counts, so they are for bytes that CheckedTileSize has accepted.
 */
#include "platform/navigation/tile_bytes.h"

#include <recastnavigation/DetourNavMesh.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/navigation/mesh.h"

namespace Engine::Navigation {
namespace {

using DetailTriangle = std::array<uint8_t, 4>;

// Metres from the origin. A point beyond this, finite as it may be, makes the areas and distances of the queries
// overflow to infinity, and then the library finds no nearest edge and reads through a null pointer.
constexpr float FarthestPoint = 1e6f;

// The finite test comes first, and the limit itself is already too far.
bool IsNearPoint(glm::vec3 point) {
    return IsFinitePoint(point) && std::abs(point.x) < FarthestPoint && std::abs(point.y) < FarthestPoint &&
           std::abs(point.z) < FarthestPoint;
}

// Copies the record out, so the bytes need no particular alignment. The range is not checked here:
// the caller must know that the record lies within the bytes.
template <class T>
T RecordAt(std::span<const uint8_t> bytes, size_t offset, size_t index = 0) {
    T record;
    std::memcpy(static_cast<void*>(&record), bytes.data() + offset + index * sizeof(T), sizeof(T));
    return record;
}

// Where each array starts. Every record's size is a multiple of four, so nothing is padded.
struct TileLayout {
    // Each start is computed from the one before, so the members must stay declared in this order.
    // Ten vertices of 12 bytes put the polygons 120 bytes after the vertices. A negative count
    // would become a huge size, which is why the header is checked beforehand.
    explicit TileLayout(const dtMeshHeader& header)
        : Polygons(Vertices + sizeof(glm::vec3) * header.vertCount),
          DetailMeshes(Polygons + sizeof(dtPoly) * header.polyCount + sizeof(dtLink) * header.maxLinkCount),
          DetailVertices(DetailMeshes + sizeof(dtPolyDetail) * header.detailMeshCount),
          DetailTriangles(DetailVertices + sizeof(glm::vec3) * header.detailVertCount),
          Tree(DetailTriangles + sizeof(DetailTriangle) * header.detailTriCount),
          End(Tree + sizeof(dtBVNode) * header.bvNodeCount) {}

    size_t Vertices = sizeof(dtMeshHeader);
    size_t Polygons, DetailMeshes, DetailVertices, DetailTriangles, Tree, End;
};

// One detail mesh for each polygon lets a single index serve both arrays, and without off-mesh
// connections the tree is the last array. A tree of 0 nodes is allowed.
bool HeaderIsSound(const dtMeshHeader& header) {
    constexpr int FarthestTile = 1 << 20;
    const auto near = [](int coordinate) { return coordinate > -FarthestTile && coordinate < FarthestTile; };
    return header.magic == DT_NAVMESH_MAGIC && header.version == DT_NAVMESH_VERSION && near(header.x) &&
           near(header.y) && header.layer == 0 && header.polyCount > 0 && header.vertCount > 0 &&
           header.maxLinkCount > 0 && header.detailMeshCount == header.polyCount && header.detailVertCount >= 0 &&
           header.detailTriCount > 0 && header.bvNodeCount >= 0 && header.offMeshConCount == 0 &&
           std::isfinite(header.bvQuantFactor) && IsNearPoint({header.bmin[0], header.bmin[1], header.bmin[2]}) &&
           IsNearPoint({header.bmax[0], header.bmax[1], header.bmax[2]});
}

bool PointsAreNear(std::span<const uint8_t> bytes, size_t offset, int count) {
    for (int i = 0; i < count; ++i) {
        if (!IsNearPoint(RecordAt<glm::vec3>(bytes, offset, i))) return false;
    }
    return true;
}

bool PolygonIsSound(std::span<const uint8_t> bytes, const dtMeshHeader& header, const TileLayout& layout, int index) {
    const auto polygon = RecordAt<dtPoly>(bytes, layout.Polygons, index);
    if (polygon.vertCount < 3 || polygon.vertCount > DT_VERTS_PER_POLYGON) return false;
    if (polygon.getType() != DT_POLYTYPE_GROUND) return false;
    for (int corner = 0; corner < polygon.vertCount; ++corner) {
        if (polygon.verts[corner] >= header.vertCount) return false;
        // A neighbour within the tile is stored as its index plus one, with 0 for none, so a value
        // equal to the polygon count is still valid. Links to other tiles hold no index here.
        if (!(polygon.neis[corner] & DT_EXT_LINK) && polygon.neis[corner] > header.polyCount) return false;
    }

    const auto detail = RecordAt<dtPolyDetail>(bytes, layout.DetailMeshes, index);
    // Summed in 64 bits: a base of 4294967295 and a count of 1 would wrap to 0 in 32 bits and
    // pass.
    if (int64_t{detail.vertBase} + detail.vertCount > header.detailVertCount) return false;
    if (detail.triCount == 0 || int64_t{detail.triBase} + detail.triCount > header.detailTriCount) return false;
    // The nearest point on a polygon is sought on the edges of its outline, which its triangles mark; without one the
    // library reads through a null pointer.
    bool hasOutline = false;
    for (size_t i = 0; i < detail.triCount; ++i) {
        const auto triangle = RecordAt<DetailTriangle>(bytes, layout.DetailTriangles, detail.triBase + i);
        // Indices run through the polygon's corners and then through its own detail vertices: with
        // 6 corners and 2 detail vertices, 0 to 7 are valid.
        if (std::max({triangle[0], triangle[1], triangle[2]}) >= polygon.vertCount + detail.vertCount) return false;
        // The fourth byte holds the flags of the three edges. One outline edge in the whole
        // polygon is enough.
        for (int edge = 0; edge < 3; ++edge)
            hasOutline |= dtGetDetailTriEdgeFlags(triangle[3], edge) == DT_DETAIL_EDGE_BOUNDARY;
    }
    return hasOutline;
}

// A leaf names a polygon; any other node says how many nodes to skip.
bool TreeIsSound(std::span<const uint8_t> bytes, const dtMeshHeader& header, const TileLayout& layout) {
    for (int i = 0; i < header.bvNodeCount; ++i) {
        const int target = RecordAt<dtBVNode>(bytes, layout.Tree, i).i;
        // A skip may land at most just past the last node: of 7 nodes, node 2 may hold -5, which
        // leads to 7, but not -6. A negative value moves on by at least one, so a walk through the
        // tree comes to an end.
        if (target >= header.polyCount || target < i - header.bvNodeCount) return false;
    }
    return true;
}

}

// Gives 0 for refused bytes; an accepted tile is at least as long as its header. Bytes left over
// after the tile are allowed, so the result can be less than the size passed in.
size_t CheckedTileSize(std::span<const uint8_t> bytes) {
    if (bytes.size() < sizeof(dtMeshHeader)) return 0;
    const auto header = RecordAt<dtMeshHeader>(bytes, 0);
    if (!HeaderIsSound(header)) return 0;
    const TileLayout layout(header);
    // This must come before the reads below, which take their offsets from the layout.
    if (layout.End > bytes.size() || !TreeIsSound(bytes, header, layout)) return 0;
    if (!PointsAreNear(bytes, layout.Vertices, header.vertCount)) return 0;
    if (!PointsAreNear(bytes, layout.DetailVertices, header.detailVertCount)) return 0;
    for (int i = 0; i < header.polyCount; ++i) {
        if (!PolygonIsSound(bytes, header, layout, i)) return 0;
    }
    return layout.End;
}

// A view into the caller's bytes, so writing to it moves the tile's corners. The bounds in the
// header and the boxes in the tree do not follow.
std::span<glm::vec3> TileVertices(std::span<uint8_t> bytes) {
    const auto header = RecordAt<dtMeshHeader>(bytes, 0);
    return {reinterpret_cast<glm::vec3*>(bytes.data() + TileLayout(header).Vertices), size_t(header.vertCount)};
}

// Empty when the tile has no detail vertices of its own.
std::span<glm::vec3> TileDetailVertices(std::span<uint8_t> bytes) {
    const auto header = RecordAt<dtMeshHeader>(bytes, 0);
    return {reinterpret_cast<glm::vec3*>(bytes.data() + TileLayout(header).DetailVertices),
            size_t(header.detailVertCount)};
}

}
