// What a navigation mesh is built with, and the square grid of tiles that follows from it.
#pragma once

#include <vector>

#include "game/gameplay/bots/navigation/nav_mesh_tile.h"
#include "platform/base/stored.h"

namespace Plugins::RecastNavigation {

struct NavMeshBuildSettings {
    float CellHeight = 0.2f;
    float CellSize = 0.3f;
    int TileSize = 64;  // cells
    int MinRegionArea = 2;
    int RegionMergeArea = 20;
    float MaxEdgeLen = 12;
    float MaxEdgeError = 1.3f;
    int VerticesPerPoly = 6;
    float DetailSamplingDistance = 6;
    float MaxDetailSamplingError = 1;

    static NavMeshBuildSettings Default() { return {}; }
    // A tile's edge in world units.
    float TileCellSize() const { return CellSize * static_cast<float>(TileSize); }
    // Both leave `VerticesPerPoly` out.
    bool Equals(NavMeshBuildSettings other) const;
    int GetHashCode() const;

    STORED_FIELDS(CellHeight, CellSize, TileSize, MinRegionArea, RegionMergeArea, MaxEdgeLen, MaxEdgeError,
                  VerticesPerPoly, DetailSamplingDistance, MaxDetailSamplingError)
};

// The walker that a mesh is built for.
struct NavAgentSettings {
    float Height = 2;
    float MaxClimb = 0.4f;
    float MaxSlope = 45;
    float Radius = 0.5f;

    static NavAgentSettings Default() { return {}; }

    STORED_FIELDS(Height, MaxClimb, MaxSlope, Radius)
};

namespace NavMeshBuildUtils {

inline Engine::Vector2 XZ(Engine::Vector3 vector) { return {vector.x, vector.z}; }
// Appends them row by row and gives their number. A box that ends on a tile's border does not reach the next tile.
int GetOverlappingTiles(const NavMeshBuildSettings& settings, const RecastTypes::BoundingBox& box,
                        std::vector<TileCoord>& result);
void SnapBoundingBoxToCellHeight(const NavMeshBuildSettings& settings, RecastTypes::BoundingBox& box);
// Unbounded in height.
RecastTypes::BoundingBox CalculateTileBoundingBox(const NavMeshBuildSettings& settings, TileCoord tileCoord);

}
}
