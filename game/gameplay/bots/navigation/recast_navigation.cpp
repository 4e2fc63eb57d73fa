/*
 * Owns a mesh of the navigation library and wraps its calls for tiles, saving and queries. Beside
 * the mesh it holds a list of the tile coordinates added through AddOrReplaceTile; RemoveTile
 * consults that list first, and replacing is a removal followed by an add. Queries pass the mesh
 * pointer and return the library's answer, and TryFindPath also copies the corners out of a buffer
 * of its own.
 */
#include "game/gameplay/bots/navigation/recast_navigation.h"

#include <utility>

#include "game/gameplay/bots/navigation/navigation.h"
#include "platform/base/errors.h"
#include "platform/navigation/tile_bytes.h"

namespace Plugins::RecastNavigation {

using Engine::Vector3;

// A tile's edge is its size in cells times the size of a cell: 32 cells of 0.25 give 8.
RecastNavigation::RecastNavigation(float tileSize, float cellSize)
    : _navigationPtr(Navigation::NavMesh::CreateNavmesh(tileSize * cellSize)) {}

RecastNavigation::RecastNavigation(std::span<const uint8_t> data)
    : _navigationPtr(Navigation::NavMesh::LoadNavmesh(data.data(), static_cast<int>(data.size()))) {
    // A throwing constructor runs no destructor, and none is needed here, because the pointer is
    // null.
    if (!_navigationPtr) throw Engine::InvalidDataError("The navigation mesh data is short or inconsistent");
}

void RecastNavigation::Dispose() { Navigation::NavMesh::DestroyNavmesh(std::exchange(_navigationPtr, nullptr)); }

std::vector<uint8_t> RecastNavigation::SaveNavMesh() const {
    // Size first, then the bytes: the mesh must not change between the two calls, or the buffer
    // might not fit.
    const int size = Navigation::NavMesh::GetSaveSize(_navigationPtr);
    std::vector<uint8_t> bytes(size);
    Navigation::NavMesh::SaveNavmesh(_navigationPtr, bytes.data(), size);
    return bytes;
}

void RecastNavigation::AddOrReplaceTiles(std::span<const std::vector<uint8_t>> tiles) {
    for (const std::vector<uint8_t>& data : tiles) AddOrReplaceTile(data);
}

bool RecastNavigation::AddOrReplaceTile(std::span<const uint8_t> data) {
    // Checked before the old tile goes, so that a bad replacement leaves no hole.
    if (Engine::Navigation::CheckedTileSize(data) == 0) return false;
    const TileCoord coord = *NavMeshTile::CoordOf(data);
    RemoveTile(coord);
    _tileCoordinates.push_back(coord);
    return Navigation::NavMesh::AddTile(_navigationPtr, data.data(), static_cast<int>(data.size()));
}

bool RecastNavigation::RemoveTile(TileCoord coord) {
    // The library is asked only if the coordinate was in the list. A tile that came with loaded
    // data is not listed, so it gives false.
    return std::erase(_tileCoordinates, coord) > 0 && Navigation::NavMesh::RemoveTile(_navigationPtr, coord.x, coord.y);
}

bool RecastNavigation::Raycast(Vector3 start, Vector3 end, const NavQuerySettings& settings,
                               RecastTypes::RaycastHit& hit) const {
    hit = {};
    return Navigation::Query::Raycast(_navigationPtr,
                                      {start, end, settings.FindNearestPolyExtent, settings.MaxPathPoints}, &hit);
}

bool RecastNavigation::FindNearestPoly(Vector3 position, RecastTypes::PolyPosition& result) const {
    return FindNearestPoly(position, DefaultExtent, result);
}

bool RecastNavigation::FindNearestPoly(Vector3 position, Vector3 extent, RecastTypes::PolyPosition& result) const {
    return Navigation::Query::FindNearestPoly(_navigationPtr, {position, extent}, &result);
}

bool RecastNavigation::FindRandomPoint(RecastTypes::PolyPosition& result) const {
    return Navigation::Query::FindRandomPoint(_navigationPtr, &result);
}

bool RecastNavigation::FindRandomPointAroundCircle(Vector3 position, Vector3 extent, float radius,
                                                   RecastTypes::PolyPosition& result) const {
    return Navigation::Query::FindRandomPolyAroundCircle(_navigationPtr, {position, extent, radius}, &result);
}

bool RecastNavigation::TryFindPath(Vector3 start, Vector3 end, std::vector<Vector3>& path,
                                   const NavQuerySettings& settings) const {
    // A negative MaxPathPoints is raised to 0, as it would otherwise convert to a huge unsigned
    // length and throw.
    std::vector<Vector3> corners(std::max(settings.MaxPathPoints, 0));
    RecastTypes::PathFindResult result{corners.data(), 0};
    const RecastTypes::PathFindQuery query{start, end, settings.FindNearestPolyExtent, settings.MaxPathPoints};
    if (!Navigation::Query::FindPath(_navigationPtr, query, &result)) return false;
    // Only the filled part is copied: with room for 512 corners and a path of 7, 7 are appended.
    // When no path is found, the caller's list is unchanged.
    path.insert(path.end(), corners.begin(), corners.begin() + result.NumPathPoints);
    return true;
}

}
