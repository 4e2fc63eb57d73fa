/*
 * Turns a triangle soup into the bytes of one Detour tile by running Recast's stages in order:
 * voxelise, filter and erode, trace polygons, add height detail, pack, and move the heights back
 * to the ground. Settings go into a builder first and the build then reads them. The result points
 * into the builder's own bytes, so it lasts until the next build or the builder's destruction. The
 * builder is also the Recast context, which is how messages from the stages reach the caller's log
 * function.
 */
#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <vector>

#include "platform/navigation/mesh.h"
#include "platform/navigation/tile_bytes.h"

namespace Engine::Navigation {

struct Builder final : rcContext {
    LogFunction Log = nullptr;
    BuildSettings Settings;
    std::vector<uint8_t> Tile;
    GeneratedData Result;

    void doLog(rcLogCategory category, const char* text, int) override {
        if (Log) Log(category, text);
    }
};

namespace {

// Views the caller's vertices and indices in place but owns its areas, because the slope test
// rewrites them. The triangle count comes from the areas, so spare indices are not used: 7 indices
// make 2 triangles.
struct Soup {
    std::span<const glm::vec3> Vertices;
    std::span<const int> Indices;
    std::vector<uint8_t> Areas;

    // Recast takes packed floats, three to a vertex. There must be at least one vertex, since
    // front() of an empty span is undefined.
    const float* Coordinates() const { return &Vertices.front().x; }
    int VertexCount() const { return static_cast<int>(Vertices.size()); }
    int TriangleCount() const { return static_cast<int>(Areas.size()); }
};

// Frees a Recast object with its own function on every way out, so a failed stage can simply
// return.
template <class T>
using Stage = std::unique_ptr<T, void (*)(T*)>;

// Recast and SettleOnGround look vertices up by index without a check, so one index out of range
// would read foreign memory. A NaN size is refused too, since it fails every comparison.
bool CanBuild(const BuildSettings& settings, const Soup& soup) {
    const auto namesVertex = [&](int index) { return index >= 0 && index < soup.VertexCount(); };
    return settings.CellSize > 0 && settings.CellHeight > 0 && settings.TileSize > 0 && settings.VerticesPerPoly >= 3 &&
           settings.VerticesPerPoly <= DT_VERTS_PER_POLYGON && IsFinitePoint(settings.BoundsMin) &&
           IsFinitePoint(settings.BoundsMax) && std::ranges::all_of(soup.Indices, namesVertex) &&
           std::ranges::all_of(soup.Vertices, IsFinitePoint);
}

rcConfig ConfigOf(const BuildSettings& settings) {
    rcConfig config{};
    config.cs = settings.CellSize;
    config.ch = settings.CellHeight;
    config.walkableSlopeAngle = settings.AgentMaxSlope;
    // World sizes become whole cells, rounded against the agent: height and radius up, climb down.
    // With ch 0.2, a height of 1.9 needs 10 cells and a climb of 0.5 allows only 2.
    config.walkableHeight = static_cast<int>(std::ceil(settings.AgentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.AgentMaxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.AgentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(settings.EdgeMaxLen / config.cs);
    config.maxSimplificationError = settings.EdgeMaxError;
    // Recast compares regions by their number of cells, so the setting acts as the side of a
    // square: 8 gives 64 cells.
    config.minRegionArea = settings.RegionMinArea * settings.RegionMinArea;
    config.mergeRegionArea = settings.RegionMergeArea * settings.RegionMergeArea;
    config.maxVertsPerPoly = settings.VerticesPerPoly;
    // A distance of 0 turns Recast's height sampling off. From 0.9 up the setting counts cells: 6
    // with cs 0.3 samples every 1.8 units.
    config.detailSampleDist = settings.DetailSampleDist < 0.9f ? 0 : config.cs * settings.DetailSampleDist;
    config.detailSampleMaxError = config.ch * settings.DetailSampleMaxError;

    // The border lets a tile see the walls just beyond it, so that neighbours agree on their shared edge.
    config.tileSize = settings.TileSize;
    // Erosion also eats inwards from the edge of the field, so the border has to be wider than the
    // radius.
    config.borderSize = config.walkableRadius + 3;
    // A tile of 64 cells with a radius of 2 has a border of 5 and is voxelised as 74 by 74.
    config.width = config.height = config.tileSize + 2 * config.borderSize;
    const float border = static_cast<float>(config.borderSize) * config.cs;
    // Recast takes the border off again sideways when it makes the contours, while the extra
    // height stays in the tile's bounds.
    const glm::vec3 min = settings.BoundsMin - glm::vec3(border, config.ch, border);
    const glm::vec3 max = settings.BoundsMax + glm::vec3(border, 2 * config.ch, border);
    rcVcopy(config.bmin, &min.x);
    rcVcopy(config.bmax, &max.x);
    return config;
}

// The open space above every surface that an agent can stand on.
bool FindStandingRoom(Builder& builder, const rcConfig& config, Soup& soup, rcCompactHeightfield& room) {
    const Stage<rcHeightfield> solid(rcAllocHeightfield(), rcFreeHeightField);
    if (!rcCreateHeightfield(&builder, *solid, config.width, config.height, config.bmin, config.bmax, config.cs,
                             config.ch)) {
        return false;
    }
    // Triangles that are too steep lose their area but are still rasterised, so they go on
    // blocking the space they fill.
    rcClearUnwalkableTriangles(&builder, config.walkableSlopeAngle, soup.Coordinates(), soup.VertexCount(),
                               soup.Indices.data(), soup.TriangleCount(), soup.Areas.data());
    if (!rcRasterizeTriangles(&builder, soup.Coordinates(), soup.VertexCount(), soup.Indices.data(), soup.Areas.data(),
                              soup.TriangleCount(), *solid, config.walkableClimb)) {
        return false;
    }
    // This filter makes low obstacles walkable and the next two only take walkability away. Run
    // after them, it could give back what they had removed.
    rcFilterLowHangingWalkableObstacles(&builder, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&builder, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&builder, config.walkableHeight, *solid);
    // Eroding by the radius leaves the places where the agent's centre may be, so later stages can
    // treat the agent as a point.
    return rcBuildCompactHeightfield(&builder, config.walkableHeight, config.walkableClimb, *solid, room) &&
           rcErodeWalkableArea(&builder, config.walkableRadius, room);
}

// Each stage reads what the one before it stored in the room or the contours, and the first
// failure ends the chain. No contours at all is a success that leaves the polygons empty.
bool TracePolygons(Builder& builder, const rcConfig& config, rcCompactHeightfield& room, rcPolyMesh& polygons) {
    const Stage<rcContourSet> contours(rcAllocContourSet(), rcFreeContourSet);
    return rcBuildDistanceField(&builder, room) &&
           rcBuildRegions(&builder, room, config.borderSize, config.minRegionArea, config.mergeRegionArea) &&
           rcBuildContours(&builder, room, config.maxSimplificationError, config.maxEdgeLen, *contours) &&
           (contours->nconts == 0 || rcBuildPolyMesh(&builder, *contours, config.maxVertsPerPoly, polygons));
}

bool PackTile(Builder& builder, rcPolyMesh& polygons, const rcPolyMeshDetail& detail) {
    const BuildSettings& settings = builder.Settings;
    // Recast leaves the flags at 0, and Detour's filter passes only polygons that share a flag
    // with it, so without this no query would find any.
    std::fill_n(polygons.flags, polygons.npolys, WalkableFlag);

    dtNavMeshCreateParams params{};
    params.verts = polygons.verts;
    params.vertCount = polygons.nverts;
    params.polys = polygons.polys;
    params.polyAreas = polygons.areas;
    params.polyFlags = polygons.flags;
    params.polyCount = polygons.npolys;
    params.nvp = polygons.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    // Detour wants the agent's size in world units, so it comes from the settings and not from the
    // cell counts in rcConfig.
    params.walkableHeight = settings.AgentHeight;
    params.walkableRadius = settings.AgentRadius;
    params.walkableClimb = settings.AgentMaxClimb;
    params.tileX = settings.TilePosition.x;
    params.tileY = settings.TilePosition.y;
    rcVcopy(params.bmin, polygons.bmin);
    rcVcopy(params.bmax, polygons.bmax);
    params.cs = settings.CellSize;
    params.ch = settings.CellHeight;
    params.buildBvTree = false;  // a tile holds too few polygons to gain from one, and its heights move below

    unsigned char* bytes = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &bytes, &size)) return false;
    // Detour allocated these bytes, so they are copied into the builder and handed back to dtFree.
    builder.Tile.assign(bytes, bytes + size);
    dtFree(bytes);
    return true;
}

// Cells round every surface up. Characters stand at the mesh's height, so it is put back on the real ground.
void SettleOnGround(std::span<glm::vec3> points, const Soup& soup, float reach) {
    for (glm::vec3& point : points) {
        // Starting at the reach means that only nearer surfaces count, and an unchanged value
        // means none was found. With a reach of 1, a point at 2.3 over grounds at 2 and 5 has
        // drops of 0.3 and -2.7; the first wins and the point lands on 2. A point below its ground
        // has a negative drop and is raised.
        float drop = reach;
        for (int triangle = 0; triangle < soup.TriangleCount(); ++triangle) {
            // FindStandingRoom has already cleared the steep triangles, so points settle only on
            // ground that can be walked on.
            if (soup.Areas[triangle] == RC_NULL_AREA) continue;
            const auto corner = [&](int index) { return &soup.Vertices[soup.Indices[triangle * 3 + index]].x; };
            float ground;
            if (!dtClosestHeightPointTriangle(&point.x, corner(0), corner(1), corner(2), ground)) continue;
            if (std::abs(point.y - ground) < std::abs(drop)) drop = point.y - ground;
        }
        if (drop < reach) point.y -= drop;
    }
}

bool BuildTile(Builder& builder, Soup& soup) {
    const rcConfig config = ConfigOf(builder.Settings);
    const Stage<rcCompactHeightfield> room(rcAllocCompactHeightfield(), rcFreeCompactHeightfield);
    const Stage<rcPolyMesh> polygons(rcAllocPolyMesh(), rcFreePolyMesh);
    if (!FindStandingRoom(builder, config, soup, *room)) return false;
    if (!TracePolygons(builder, config, *room, *polygons)) return false;
    // Nowhere to stand is not an error: the build succeeds and the tile stays empty.
    if (polygons->npolys == 0) return true;

    const Stage<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail(), rcFreePolyMeshDetail);
    if (!rcBuildPolyMeshDetail(&builder, *polygons, *room, config.detailSampleDist, config.detailSampleMaxError,
                               *detail)) {
        return false;
    }
    if (!PackTile(builder, *polygons, *detail)) return false;

    // With cs 0.3 and ch 0.2 the reach is 1. Corners and detail vertices are stored apart in the
    // tile, so both are settled, straight in the packed bytes.
    const float reach = 2 * config.ch + 2 * config.cs;
    SettleOnGround(TileVertices(builder.Tile), soup, reach);
    SettleOnGround(TileDetailVertices(builder.Tile), soup, reach);
    return true;
}

}

Builder* rcNavigationCreateBuilderWithLog(LogFunction log) {
    auto* builder = new Builder;
    builder->Log = log;
    return builder;
}

void rcNavigationSetSettings(Builder* builder, const BuildSettings* settings) {
    if (builder && settings) builder->Settings = *settings;
}

const GeneratedData* rcNavigationBuildNavmesh(Builder* builder, const glm::vec3* vertices, int vertexCount,
                                              const int* indices, int indexCount, const uint8_t* areas) {
    if (!builder) return nullptr;
    // From here on the pointers of the previous result are no longer valid.
    builder->Tile.clear();
    GeneratedData& result = builder->Result = {};
    if (vertexCount < 3 || indexCount < 3) return &result;

    Soup soup{{vertices, size_t(vertexCount)}, {indices, size_t(indexCount)}, {areas, areas + indexCount / 3}};
    // Recast's highest area is 63, so a byte of 200 becomes 63, while 0 stays 0 and blocks.
    for (uint8_t& area : soup.Areas) area = std::min(area, RC_WALKABLE_AREA);
    if (!CanBuild(builder->Settings, soup)) {
        builder->log(RC_LOG_ERROR, "The navigation settings or triangles are not valid");
        return &result;
    }

    result.Success = BuildTile(*builder, soup);
    // Success can be true here with no data, when the tile has no polygons.
    if (builder->Tile.empty()) return &result;
    const std::span<const glm::vec3> corners = TileVertices(builder->Tile);
    result.NavmeshVertices = corners.data();
    result.NumNavmeshVertices = static_cast<int>(corners.size());
    result.NavmeshData = builder->Tile.data();
    result.NavmeshDataLength = static_cast<int>(builder->Tile.size());
    return &result;
}

void rcNavigationDestroyBuilder(Builder* builder) { delete builder; }

}
