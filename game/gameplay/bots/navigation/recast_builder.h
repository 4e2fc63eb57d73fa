// Turns one soup of world-space triangles into the tiles of a navigation mesh.
#pragma once

#include <memory>
#include <span>

#include "game/collections/custom_dictionary.h"
#include "game/gameplay/bots/navigation/build_settings.h"

namespace Plugins::RecastNavigation {

struct NavMeshBuildResult {
    static constexpr int Success = 0;
    // The one code besides Success that counts as valid; a full build skips such a tile and goes
    // on.
    static constexpr int TileLeftOut = 110;
    // Given when the input has no vertices or no indices.
    static constexpr int NoGeometry = -1000;
    // Given when the number of area codes differs from a third of the number of indices.
    static constexpr int WrongTriangleCount = -1001;

    int Result = Success;
    int TilesBuilt = 0;
    int VerticeCount = 0;
    int TriangleCount = 0;

    bool IsValidBuild() const { return Result == Success || Result == TileLeftOut; }
    std::string ToString() const;
};

// Triangles with an area code each. Every Append's indices count from its own first vertex.
class RecastBuilderInput {
public:
    using Points = std::span<const Engine::Vector3>;

    // Decides which tiles a full build covers and the height range they get.
    const RecastTypes::BoundingBox& BoundBox() const { return _boundBox; }
    // Replaces the box without looking at the vertices; a later Append grows it from there.
    void SetBoundBox(const RecastTypes::BoundingBox& box) { _boundBox = box; }
    // This and the next two are views into the lists, so an Append or a changed count may leave
    // them dangling.
    Points Vertices() const { return _vertices; }
    std::span<const int> Indices() const { return _indices; }
    std::span<const uint8_t> TrisAreas() const { return _trisAreas; }
    int VerticesCount() const { return static_cast<int>(_vertices.size()); }
    int IndicesCount() const { return static_cast<int>(_indices.size()); }
    // Counts the area codes, not the indices, which is what lets BuildTile notice that the two
    // disagree.
    int TriangleCount() const { return static_cast<int>(_trisAreas.size()); }
    // These setters cut a list or pad it with default elements, and leave the bounding box alone.
    // Set the triangle count to a third of the index count, or BuildTile refuses the input.
    void SetVerticesCount(int count) { _vertices.resize(count); }
    void SetIndicesCount(int count) { _indices.resize(count); }
    void SetTriangleCount(int count) { _trisAreas.resize(count); }

    void Append(RecastBuilderInput other);
    void Append(Points vertices, std::span<const int> indices, uint8_t area);
    // These take only the first elements of their lists; a count beyond a list's end is an error.
    void Append(Points vertices, int verticesCount, std::span<const int> indices, int indicesCount, uint8_t area);
    void Append(Points vertices, int verticesCount, std::span<const int> indices, std::span<const uint8_t> areas,
                int triangleCount);

private:
    // Leaves the area codes to its callers, which must add one per triangle.
    void AppendGeometry(Points vertices, std::span<const int> indices);

    std::vector<Engine::Vector3> _vertices;
    // Counted from the start of the joined vertex list, not from the start of an appended part.
    std::vector<int> _indices;
    std::vector<uint8_t> _trisAreas;
    // Starts empty so that the first vertex alone sets the box, without pulling in the origin.
    RecastTypes::BoundingBox _boundBox = RecastTypes::BoundingBox::Empty();
};

// Holds the settings and the results of full builds. BuildTile is const and uses the settings it
// is passed, so building a single tile changes neither `Tiles` nor `BuildResult`.
class RecastBuilder {
public:
    // A coordinate with nothing to walk on holds null.
    using TileMap = Utility::Collections::CustomDictionary<TileCoord, std::shared_ptr<NavMeshTile>, TileCoordComparer>;

    RecastBuilder(const NavMeshBuildSettings& buildSettings, const NavAgentSettings& agentSettings)
        : _buildSettings(buildSettings), _agentSettings(agentSettings) {}

    const NavMeshBuildSettings& BuildSettings() const { return _buildSettings; }
    const NavAgentSettings& AgentSettings() const { return _agentSettings; }
    const RecastTypes::BoundingBox& HeightBounds() const { return _heightBounds; }
    // Needed before calling BuildTile directly; a full build overwrites it with the input's box.
    void SetHeightBounds(const RecastTypes::BoundingBox& bounds) { _heightBounds = bounds; }
    const TileMap& Tiles() const { return _tiles; }

    // Marks the tiles under the box and skips those already listed. Tiles that the box merely
    // touches at its upper border are not marked.
    void MarkDirty(const RecastTypes::BoundingBox& box);
    void GetDirtyTileBounds(std::vector<TileBound>& dirty) const;
    bool HasTilesToBuild() const { return !TilesToBuild.empty(); }
    void ClearTilesToBuild() { TilesToBuild.clear(); }

    // Replaces `Tiles`. On false, `BuildResult` holds the code that stopped it.
    bool BuildAllFromSingleInput(const RecastBuilderInput& input);
    // Gives a code of NavMeshBuildResult.
    int BuildTile(TileCoord tileCoord, const NavMeshBuildSettings& settings, const NavAgentSettings& agent,
                  const RecastBuilderInput& input, int64_t buildTimeStamp, std::shared_ptr<NavMeshTile>& tile) const;

    static void NativeLogFunction(int logType, const char* text);

    NavMeshBuildResult BuildResult;
    std::vector<TileCoord> TilesToBuild;  // each once

private:
    NavMeshBuildSettings _buildSettings;
    NavAgentSettings _agentSettings;
    // BuildTile uses just the y range of this box; x and z come from the tile's place in the grid.
    RecastTypes::BoundingBox _heightBounds;
    TileMap _tiles;
};

}
