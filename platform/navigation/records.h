// The plain records that pass in and out of the navigation library.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine::Navigation {

// What one tile is built with. Lengths are in world units unless they say cells.
struct BuildSettings {
    glm::vec3 BoundsMin{};
    glm::vec3 BoundsMax{};
    float CellHeight = 0.2f;
    float CellSize = 0.3f;
    int TileSize = 64;  // cells
    glm::ivec2 TilePosition{};
    int RegionMinArea = 2;     // the side, in cells, of the smallest island kept
    int RegionMergeArea = 20;  // the side, in cells, below which regions are merged
    float EdgeMaxLen = 12;
    float EdgeMaxError = 1.3f;  // cells
    int VerticesPerPoly = 6;
    float DetailSampleDist = 6;      // cells
    float DetailSampleMaxError = 1;  // cell heights
    float AgentHeight = 2;
    float AgentRadius = 0.5f;
    float AgentMaxClimb = 0.4f;
    float AgentMaxSlope = 45;  // degrees
};

// A built tile. It points into its builder. A tile with nothing to walk on succeeds without bytes.
struct GeneratedData {
    bool Success = false;
    const glm::vec3* NavmeshVertices = nullptr;
    int NumNavmeshVertices = 0;
    const uint8_t* NavmeshData = nullptr;
    int NavmeshDataLength = 0;
};

struct PathFindQuery {
    glm::vec3 Source{};
    glm::vec3 Target{};
    glm::vec3 FindNearestPolyExtent{};
    int MaxPathPoints = 0;
};
using RaycastQuery = PathFindQuery;

struct PathFindResult {
    glm::vec3* PathPoints = nullptr;  // the caller's buffer of `MaxPathPoints` corners
    int NumPathPoints = 0;
};

struct FindNearestPolyQuery {
    glm::vec3 Position{};
    glm::vec3 Extents{};
};

struct FindRandomAroundQuery {
    glm::vec3 Position{};
    glm::vec3 Extents{};
    float Radius = 0;
};

struct PolyPosition {
    uint32_t Poly = 0;
    glm::vec3 Position{};
};

struct RaycastHit {
    bool Hit = false;
    glm::vec3 Normal{};
    float T = 0;  // the share of the segment that was walked; 1 for a clear ray
};

struct AgentParams {
    float Radius = 0.5f;
    float Height = 2;
    float MaxAcceleration = 8;
    float MaxSpeed = 3.5f;
    float SeparationWeight = 0;
    uint8_t UpdateFlags = 0;
    uint8_t ObstacleAvoidanceType = 0;  // 0 (cheapest) to 3
    uint8_t QueryFilterType = 0;
};

enum class CrowdAgentState : uint8_t { Invalid, Walking, OffMesh };
enum class MoveRequestState : uint8_t { None, Failed, Valid, Requesting, WaitingForQueue, WaitingForPath, Velocity };

struct AgentPropResult {
    glm::vec3 Position{};
    glm::vec3 Velocity{};
    CrowdAgentState State = CrowdAgentState::Invalid;
    MoveRequestState MoveState = MoveRequestState::None;
};

}
