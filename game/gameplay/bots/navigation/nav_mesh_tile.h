// One built tile of a navigation mesh, and what can be read from its bytes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "game/gameplay/bots/navigation/recast_types.h"

namespace Plugins::RecastNavigation {

// A tile's place in the grid. Its y runs along the world's z.
using TileCoord = Engine::Vector2Int;
std::string CoordText(TileCoord coord);

struct TileCoordComparer {
    bool Equals(TileCoord x, TileCoord y) const { return x == y; }
    int GetHashCode(TileCoord coord) const { return static_cast<int>(static_cast<uint32_t>(coord.x) * 33) ^ coord.y; }
};

struct TileBound {
    TileCoord Coord{};
    RecastTypes::BoundingBox BoundBox;

    std::string ToString() const;
};

// The readers treat bytes that are short or inconsistent as no tile at all.
class NavMeshTile {
public:
    // None for bytes shorter than a tile's header.
    static std::optional<TileCoord> CoordOf(std::span<const uint8_t> data);

    TileCoord Coord() const { return CoordOf(Data).value_or(TileCoord(0)); }
    bool Equals(const NavMeshTile& other) const { return Coord() == other.Coord(); }
    int GetHashCode() const { return TileCoordComparer().GetHashCode(Coord()); }

    // Counts the polygons by area code.
    void AppendStats(std::map<uint8_t, int>& stats) const;
    // Appends the vertices, and triangles that index them from the tile's first vertex.
    bool GetTileVertices(std::vector<Engine::Vector3>& vertices, std::vector<int>& indices) const;

    // The library's bytes, then the build stamp as 8 bytes.
    std::vector<uint8_t> Data;
};

}
