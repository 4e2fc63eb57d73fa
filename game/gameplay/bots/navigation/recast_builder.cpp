/*
 * Joins triangle lists into one input and runs the native builder on it tile by tile.
 * BuildAllFromSingleInput takes the height range from the input, lists the tiles its box overlaps
 * and calls BuildTile for them in turn. BuildTile reads that range from the builder's state, so a
 * direct caller has to set it first with SetHeightBounds. The list of dirty tiles stands apart:
 * MarkDirty fills it, and a full build empties it without reading it.
 */
#include "game/gameplay/bots/navigation/recast_builder.h"

#include "game/gameplay/bots/navigation/navigation.h"
#include "platform/base/errors.h"
#include "platform/base/format.h"
#include "platform/base/log.h"

namespace Plugins::RecastNavigation {
namespace {

template <class T>
std::span<const T> FirstOf(std::span<const T> list, int count) {
    // `first` has undefined behaviour for a count beyond the span, so negative and oversized
    // counts are stopped here. A count of 0 gives an empty span.
    if (count < 0 || count > std::ssize(list))
        throw Engine::ArgumentOutOfRangeError("The list is shorter than its count", "count");
    return list.first(count);
}

RecastTypes::BuildSettings TileSettings(TileCoord coord, const RecastTypes::BoundingBox& box,
                                        const NavMeshBuildSettings& settings, const NavAgentSettings& agent) {
    // Designated initialisers must follow the order in which the struct declares its members; a
    // line moved out of order does not compile.
    return {.BoundsMin = box.Min,
            .BoundsMax = box.Max,
            .CellHeight = settings.CellHeight,
            .CellSize = settings.CellSize,
            .TileSize = settings.TileSize,
            .TilePosition = coord,
            .RegionMinArea = settings.MinRegionArea,
            .RegionMergeArea = settings.RegionMergeArea,
            .EdgeMaxLen = settings.MaxEdgeLen,
            .EdgeMaxError = settings.MaxEdgeError,
            .VerticesPerPoly = settings.VerticesPerPoly,
            .DetailSampleDist = settings.DetailSamplingDistance,
            .DetailSampleMaxError = settings.MaxDetailSamplingError,
            .AgentHeight = agent.Height,
            .AgentRadius = agent.Radius,
            .AgentMaxClimb = agent.MaxClimb,
            .AgentMaxSlope = agent.MaxSlope};
}

std::shared_ptr<NavMeshTile> StampedTile(const RecastTypes::GeneratedData& generated, int64_t stamp) {
    auto tile = std::make_shared<NavMeshTile>();
    // The bytes are copied because the tile outlives the builder that produced them.
    tile->Data.assign(generated.NavmeshData, generated.NavmeshData + generated.NavmeshDataLength);
    // Lowest byte first: a stamp of 258 is stored as 2, 1 and six zeros.
    for (int shift = 0; shift < 64; shift += 8) tile->Data.push_back(static_cast<uint8_t>(stamp >> shift));
    return tile;
}

}

std::string NavMeshBuildResult::ToString() const {
    return Engine::Format("Result:{0} TilesBuilt:{1} VerticeCount:{2} TriangleCount:{3}", Result, TilesBuilt,
                          VerticeCount, TriangleCount);
}

// Taking `other` by value lets an input be appended to itself; the lists being read are then a
// copy that growing this one can't invalidate.
void RecastBuilderInput::Append(RecastBuilderInput other) {
    AppendGeometry(other._vertices, other._indices);
    _trisAreas.insert(_trisAreas.end(), other._trisAreas.begin(), other._trisAreas.end());
}

void RecastBuilderInput::Append(Points vertices, std::span<const int> indices, uint8_t area) {
    AppendGeometry(vertices, indices);
    // One area code per three indices, which is the ratio that BuildTile insists on.
    _trisAreas.insert(_trisAreas.end(), indices.size() / 3, area);
}

void RecastBuilderInput::Append(Points vertices, int verticesCount, std::span<const int> indices, int indicesCount,
                                uint8_t area) {
    Append(FirstOf(vertices, verticesCount), FirstOf(indices, indicesCount), area);
}

void RecastBuilderInput::Append(Points vertices, int verticesCount, std::span<const int> indices,
                                std::span<const uint8_t> areas, int triangleCount) {
    // All counts are checked before anything is appended, so a bad one throws and leaves the input
    // as it was.
    areas = FirstOf(areas, triangleCount);
    AppendGeometry(FirstOf(vertices, verticesCount), FirstOf(indices, triangleCount * 3));
    _trisAreas.insert(_trisAreas.end(), areas.begin(), areas.end());
}

void RecastBuilderInput::AppendGeometry(Points vertices, std::span<const int> indices) {
    // Indices go first, while VerticesCount still gives the number of earlier vertices. With 4
    // vertices present, 0, 1, 2 become 4, 5, 6; after adding the vertices the shift would be too
    // large.
    for (const int index : indices) _indices.push_back(index + VerticesCount());
    for (const Engine::Vector3& vertex : vertices)
        _boundBox = RecastTypes::BoundingBox::Merge(_boundBox, _vertices.emplace_back(vertex));
}

void RecastBuilder::MarkDirty(const RecastTypes::BoundingBox& box) {
    std::vector<TileCoord> touched;
    NavMeshBuildUtils::GetOverlappingTiles(_buildSettings, box, touched);
    for (const TileCoord& coord : touched) {
        if (std::ranges::count(TilesToBuild, coord) == 0) TilesToBuild.push_back(coord);
    }
}

// Adds to `dirty` without clearing it, and leaves the tiles marked.
void RecastBuilder::GetDirtyTileBounds(std::vector<TileBound>& dirty) const {
    for (const TileCoord& coord : TilesToBuild)
        dirty.push_back({coord, NavMeshBuildUtils::CalculateTileBoundingBox(_buildSettings, coord)});
}

bool RecastBuilder::BuildAllFromSingleInput(const RecastBuilderInput& input) {
    // Must be set before the loop, since BuildTile takes its height range from here.
    _heightBounds = input.BoundBox();
    _tiles.Clear();
    ClearTilesToBuild();
    BuildResult = {};

    std::vector<TileCoord> coords;
    NavMeshBuildUtils::GetOverlappingTiles(_buildSettings, _heightBounds, coords);
    for (const TileCoord& coord : coords) {
        std::shared_ptr<NavMeshTile> tile;
        // The fixed stamp of 1 keeps the time of the build out of the tile's bytes.
        const int result = BuildTile(coord, _buildSettings, _agentSettings, input, 1, tile);
        // A tile left out gets no entry and does not touch the result, so the build carries on.
        if (result == NavMeshBuildResult::TileLeftOut) continue;
        BuildResult.Result = result;
        // Tiles finished before the failure stay in the map.
        if (result != NavMeshBuildResult::Success) return false;
        _tiles.Set(coord, std::move(tile));
        ++BuildResult.TilesBuilt;
    }
    return true;
}

int RecastBuilder::BuildTile(TileCoord tileCoord, const NavMeshBuildSettings& settings, const NavAgentSettings& agent,
                             const RecastBuilderInput& input, int64_t buildTimeStamp,
                             std::shared_ptr<NavMeshTile>& tile) const {
    // Cleared first, so that the early returns below hand back no old tile.
    tile = nullptr;
    // The native build gets the area codes as a bare pointer without a length, so their number has
    // to match the triangles beforehand.
    if (input.TriangleCount() != input.IndicesCount() / 3) return NavMeshBuildResult::WrongTriangleCount;
    if (input.VerticesCount() < 1 || input.IndicesCount() < 1) return NavMeshBuildResult::NoGeometry;

    RecastTypes::BoundingBox box = NavMeshBuildUtils::CalculateTileBoundingBox(settings, tileCoord);
    // The grid's box is unbounded in height. Giving all tiles of a build the same finite range
    // makes them measure heights from the same floor.
    box.Min.y = _heightBounds.Min.y;
    box.Max.y = _heightBounds.Max.y;
    const RecastTypes::BuildSettings tileSettings = TileSettings(tileCoord, box, settings, agent);

    namespace NavMesh = Navigation::NavMesh;
    // The deleter frees the native builder on every way out of this function, exceptions included.
    const std::shared_ptr<Engine::Navigation::Builder> builder(NavMesh::CreateBuilder(NativeLogFunction),
                                                               NavMesh::DestroyBuilder);
    NavMesh::SetSettings(builder.get(), &tileSettings);
    const RecastTypes::GeneratedData& generated =
        *NavMesh::Build(builder.get(), input.Vertices().data(), input.VerticesCount(), input.Indices().data(),
                        input.IndicesCount(), input.TrisAreas().data());
    // No data is not an error: `tile` stays null and the code is still Success.
    if (generated.Success && generated.NavmeshDataLength >= 1) tile = StampedTile(generated, buildTimeStamp);
    return NavMeshBuildResult::Success;
}

// Static, because the library takes a plain function pointer. Types other than 1 to 3 are dropped.
void RecastBuilder::NativeLogFunction(int logType, const char* text) {
    if (logType == 1) Engine::Log::Message(text);
    if (logType == 2) Engine::Log::Warning(text);
    if (logType == 3) Engine::Log::Error(text);
}

}
