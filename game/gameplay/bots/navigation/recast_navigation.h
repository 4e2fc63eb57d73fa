// One tiled navigation mesh: takes tiles in and out, saves itself, and answers path, ray and point queries.
#pragma once

#include <span>
#include <vector>

#include "game/gameplay/bots/navigation/nav_mesh_tile.h"

namespace Engine::Navigation {
struct Mesh;
}

namespace Plugins::RecastNavigation {

struct NavQuerySettings {
    // Half the size of the box in which a query's points are placed on the mesh.
    Engine::Vector3 FindNearestPolyExtent{2, 4, 2};
    int MaxPathPoints = 512;

    static const NavQuerySettings Default;
};
inline const NavQuerySettings NavQuerySettings::Default;

// After `Dispose` every query answers false.
class RecastNavigation {
public:
    static inline const Engine::Vector3 DefaultExtent{2, 4, 2};

    // An empty mesh.
    RecastNavigation(float tileSize, float cellSize);
    // From what `SaveNavMesh` gave. Bytes that are short or inconsistent are a data error.
    explicit RecastNavigation(std::span<const uint8_t> data);
    RecastNavigation(const RecastNavigation&) = delete;
    RecastNavigation& operator=(const RecastNavigation&) = delete;
    ~RecastNavigation() { Dispose(); }

    Engine::Navigation::Mesh* NavigationPtr() const { return _navigationPtr; }
    void Dispose();

    std::vector<uint8_t> SaveNavMesh() const;

    // Only tiles added through this object can be replaced or removed; loaded ones stay.
    void AddOrReplaceTiles(std::span<const std::vector<uint8_t>> tiles);
    bool AddOrReplaceTile(std::span<const uint8_t> data);
    bool RemoveTile(TileCoord coord);

    bool Raycast(Engine::Vector3 start, Engine::Vector3 end, const NavQuerySettings& settings,
                 RecastTypes::RaycastHit& hit) const;
    bool FindNearestPoly(Engine::Vector3 position, RecastTypes::PolyPosition& result) const;
    bool FindNearestPoly(Engine::Vector3 position, Engine::Vector3 extent, RecastTypes::PolyPosition& result) const;
    bool FindRandomPoint(RecastTypes::PolyPosition& result) const;
    bool FindRandomPointAroundCircle(Engine::Vector3 position, Engine::Vector3 extent, float radius,
                                     RecastTypes::PolyPosition& result) const;
    // Appends the path's corners.
    bool TryFindPath(Engine::Vector3 start, Engine::Vector3 end, std::vector<Engine::Vector3>& path,
                     const NavQuerySettings& settings) const;

private:
    Engine::Navigation::Mesh* _navigationPtr;
    std::vector<TileCoord> _tileCoordinates;
};

}
