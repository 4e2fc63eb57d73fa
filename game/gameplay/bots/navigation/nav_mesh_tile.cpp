/*
 * Decodes a tile's raw bytes into its grid coordinate, vertices and polygons. The private structs
 * mirror the stored layout and are filled by memcpy, so their field order and sizes must not
 * change on their own. AppendStats and GetTileVertices read through GeometryOf, which checks the
 * bytes first, while CoordOf needs just the header.
 */
#include "game/gameplay/bots/navigation/nav_mesh_tile.h"

#include <cstring>

#include "platform/base/format.h"
#include "platform/navigation/tile_bytes.h"

namespace Plugins::RecastNavigation {
namespace {

// A tile's bytes begin with this header, then its vertices, then its polygons.
struct TileHeader {
    int32_t Magic, Version, X, Y, Layer;
    uint32_t UserId;
    int32_t PolyCount, VertCount, MaxLinkCount, DetailMeshCount, DetailVertCount, DetailTriCount, BvNodeCount;
    int32_t OffMeshConCount, OffMeshBase;
    float WalkableHeight, WalkableRadius, WalkableClimb, Bmin[3], Bmax[3], BvQuantFactor;
};
// 25 fields of 4 bytes each. HeaderOf copies this many bytes, and the vertices are read from right
// behind them.
static_assert(sizeof(TileHeader) == 100);

struct Poly {
    uint32_t FirstLink;
    uint16_t Vertices[6], Neighbours[6], Flags;
    uint8_t VertexCount, AreaAndType;
};
static_assert(sizeof(Poly) == 32);

struct TileGeometry {
    std::vector<Engine::Vector3> Vertices;
    std::vector<Poly> Polygons;
};

// The caller must have made sure that a whole header is there. Copying avoids any demand on the
// alignment of the bytes.
TileHeader HeaderOf(std::span<const uint8_t> data) {
    TileHeader header;
    std::memcpy(&header, data.data(), sizeof header);
    return header;
}

TileGeometry GeometryOf(std::span<const uint8_t> data) {
    // The counts used below come from the bytes themselves, so the check has to run before they
    // size any list or copy. Empty geometry makes the readers append nothing.
    if (Engine::Navigation::CheckedTileSize(data) == 0) return {};
    const TileHeader header = HeaderOf(data);
    TileGeometry geometry{std::vector<Engine::Vector3>(header.VertCount), std::vector<Poly>(header.PolyCount)};
    const auto vertices = std::as_writable_bytes(std::span(geometry.Vertices));
    const auto polygons = std::as_writable_bytes(std::span(geometry.Polygons));
    std::memcpy(vertices.data(), &data[sizeof header], vertices.size());
    std::memcpy(polygons.data(), &data[sizeof header + vertices.size()], polygons.size());
    return geometry;
}

}

std::string CoordText(TileCoord coord) { return Engine::Format("({0}, {1})", coord.x, coord.y); }

std::string TileBound::ToString() const {
    return Engine::Format("{0}: {1}, {2}: {3}", "Coord", CoordText(Coord), "BoundBox", BoundBox);
}

std::optional<TileCoord> NavMeshTile::CoordOf(std::span<const uint8_t> data) {
    if (data.size() < sizeof(TileHeader)) return std::nullopt;
    const TileHeader header = HeaderOf(data);
    return TileCoord(header.X, header.Y);
}

void NavMeshTile::AppendStats(std::map<uint8_t, int>& stats) const {
    for (const Poly& polygon : GeometryOf(Data).Polygons) ++stats[polygon.AreaAndType];
}

bool NavMeshTile::GetTileVertices(std::vector<Engine::Vector3>& vertices, std::vector<int>& indices) const {
    const TileGeometry geometry = GeometryOf(Data);
    vertices.insert(vertices.end(), geometry.Vertices.begin(), geometry.Vertices.end());
    for (const Poly& polygon : geometry.Polygons) {
        // Splits the polygon into a fan around its first vertex: five vertices give (0, 1, 2), (0,
        // 2, 3) and (0, 3, 4).
        for (int k = 0; k + 2 < polygon.VertexCount; ++k) {
            indices.insert(indices.end(), {polygon.Vertices[0], polygon.Vertices[k + 1], polygon.Vertices[k + 2]});
        }
    }
    return !geometry.Vertices.empty();
}

}
