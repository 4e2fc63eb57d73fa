// The one current navigation mesh of the process, and its crowd. Every locally managed character, the player's too,
// moves as an agent rented here. Without a mesh, agent operations and queries do nothing and answer false or -1.
#pragma once

#include <memory>
#include <optional>
#include <span>

#include "game/gameplay/bots/navigation/nav_mesh_data.h"
#include "game/gameplay/bots/navigation/recast_crowd.h"
#include "game/gameplay/bots/navigation/recast_navigation.h"

namespace Plugins::RecastNavigation {

// Hands a mesh to the navigation library's own debug drawing.
namespace UseRenderingPlugin {
void DrawExternally(const RecastNavigation& navigation, const Engine::Matrix4& worldMatrix,
                    const Engine::Matrix4& projectionMatrix);
}

namespace Recast::Vessin {

class RecastManager {
public:
    static bool HasNavMesh();
    static bool HasCrowd();

    // From the active RecastMesh components of the loaded scenes.
    static void BuildNavigation(const RecastNavMeshSettings& settings);
    // Data that is empty, short or inconsistent is an error, and changes nothing.
    static void LoadNavigation(std::span<const uint8_t> data);
    static std::optional<std::vector<uint8_t>> SaveNavigation();
    static void ClearNavMesh();

    // An id is good until its return, or until the mesh is replaced or cleared.
    static int RentAgent(Engine::Vector3 position, const NavMeshAgentSettings& settings);
    static void ReplaceAgentParams(int agentId, const NavMeshAgentSettings& settings);
    static void ReturnAgent(int agentId);
    static void CrowdUpdate(float deltaTime);
    // Asks for the memory of the mesh and the crowd, before the bots think and the crowd steps.
    static void Prefetch();
    static bool GetAgentProps(int agentId, AgentPropResult& result);
    static void SetAgentVelocity(int agentId, Engine::Vector3 velocity);
    static void SetAgentTarget(int agentId, Engine::Vector3 target);

    static bool FindNearestPoly(Engine::Vector3 point, RecastTypes::PolyPosition& result);
    static bool FindRandomPoint(RecastTypes::PolyPosition& result);
    static bool Raycast(Engine::Vector3 start, Engine::Vector3 end, const NavQuerySettings& settings,
                        RecastTypes::RaycastHit& hit);

    static void DrawDebug(const Engine::Matrix4& viewProjectionMatrix);
};

}
}
