// A crowd of agents that walk one navigation mesh, each towards a target or at a velocity.
#pragma once

#include <cstdint>
#include <vector>

#include "game/gameplay/bots/navigation/recast_types.h"

namespace Engine::Navigation {
struct Crowd;
}

namespace Plugins::RecastNavigation {

class RecastNavigation;
using RecastTypes::AgentPropResult;
using RecastTypes::CrowdAgentState;
using RecastTypes::MoveRequestState;

enum class UpdateFlags : uint8_t {
    ANTICIPATE_TURNS = 1,
    OBSTACLE_AVOIDANCE = 2,
    SEPARATION = 4,
    OPTIMIZE_VIS = 8,
    OPTIMIZE_TOPO = 16,
};

constexpr UpdateFlags operator|(UpdateFlags a, UpdateFlags b) {
    return static_cast<UpdateFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}

enum class AvoidanceQuality { Low, Medium, Good, High };

struct NavMeshAgentSettings {
    using Flags = Plugins::RecastNavigation::UpdateFlags;

    float Radius = 0.5f;
    float Height = 1.7f;
    float MaxAcceleration = 8;
    float MaxSpeed = 3.5f;
    float SeparationWeight = 0;
    Flags UpdateFlags =
        Flags::ANTICIPATE_TURNS | Flags::OBSTACLE_AVOIDANCE | Flags::OPTIMIZE_VIS | Flags::OPTIMIZE_TOPO;
    AvoidanceQuality Quality = AvoidanceQuality::Medium;
    uint8_t QueryFilterType = 0;

    static NavMeshAgentSettings Default() { return {}; }
};

// A call with an index that names no agent does nothing and answers false.
class RecastCrowd {
public:
    static constexpr int MaxAgentCount = 64;

    RecastCrowd(const RecastNavigation& navigation, float maxAgentRadius);
    RecastCrowd(const RecastCrowd&) = delete;
    RecastCrowd& operator=(const RecastCrowd&) = delete;
    ~RecastCrowd() { Dispose(); }

    Engine::Navigation::Crowd* CrowdPtr() const { return _crowdPtr; }
    void Dispose();

    int AgentCount() const;
    // In the order they were added.
    const std::vector<int>& Agents() const { return _agentIndices; }
    bool HasAgent(int index) const;

    // The agent's index, or -1 when the crowd is full.
    int AddAgent(Engine::Vector3 position, const NavMeshAgentSettings& settings);
    void RemoveAgent(int index);
    bool SetAgentVelocity(int index, Engine::Vector3 velocity);
    bool SetAgentTarget(int index, Engine::Vector3 target);
    bool ReplaceAgentParams(int index, const NavMeshAgentSettings& settings);
    bool GetAgentProps(int index, AgentPropResult& result) const;
    void Update(float deltaTime);
    // Asks for the memory that an update and the queries on the mesh read, so that it arrives at once.
    void Prefetch() const;

private:
    Engine::Navigation::Crowd* _crowdPtr;
    std::vector<int> _agentIndices;
};

}
