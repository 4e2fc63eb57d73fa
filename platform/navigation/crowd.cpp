#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>

#include <algorithm>
#include <cstring>

#include "platform/navigation/crowd.h"

namespace Engine::Navigation {
namespace {

// Wider than the crowd's own search, so that a spawn point or a target set a little off the ground still lands on it.
constexpr glm::vec3 PlacementExtents(2, 4, 2);

// How finely each quality samples the velocities that would avoid a collision.
struct AvoidancePreset {
    uint8_t Divisions, Rings, Depth;
};
constexpr AvoidancePreset AvoidancePresets[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};

dtCrowdAgentParams CrowdParamsOf(const AgentParams& params) {
    dtCrowdAgentParams result{};
    result.radius = params.Radius;
    result.height = params.Height;
    result.maxAcceleration = params.MaxAcceleration;
    result.maxSpeed = params.MaxSpeed;
    result.collisionQueryRange = params.Radius * 12;
    result.pathOptimizationRange = params.Radius * 30;
    result.separationWeight = params.SeparationWeight;
    result.updateFlags = params.UpdateFlags;
    result.obstacleAvoidanceType = std::min<uint8_t>(params.ObstacleAvoidanceType, std::size(AvoidancePresets) - 1);
    result.queryFilterType = std::min<uint8_t>(params.QueryFilterType, DT_CROWD_MAX_QUERY_FILTER_TYPE - 1);
    return result;
}

const dtCrowdAgent* ActiveAgent(const Crowd* crowd, int index) {
    const dtCrowdAgent* agent = crowd ? crowd->Agents->getAgent(index) : nullptr;
    return agent && agent->active ? agent : nullptr;
}

// A step takes a walking agent's walls again, searching the whole of its query range, once it has gone a quarter of
// that range from where they were taken or one of their polygons has closed, and every step checks that each of
// their polygons is still open; only avoidance reads the walls. So the walls of an agent that does not avoid are kept
// to the one polygon where they were taken: before a step, they are taken over no range at all once the agent has gone
// that far, so that the step finds them fresh; after it, those that the step took over the whole range (it does so
// for an agent given a new path) are taken again, over no range, where the step took them.
bool ReadsNoWalls(const dtCrowdAgent& agent) {
    return agent.state == DT_CROWDAGENT_STATE_WALKING && !(agent.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE);
}

void TakeWallsWhere(dtCrowd& agents, dtCrowdAgent& agent, const float* centre, dtNavMeshQuery& query) {
    agent.boundary.update(agent.corridor.getFirstPoly(), centre, 0, &query,
                          agents.getFilter(agent.params.queryFilterType));
}

void TakeUnreadWallsBeforeStep(Crowd& crowd) {
    dtCrowd& agents = *crowd.Agents;
    crowd.WallCentres.resize(crowd.Active.size());
    for (size_t place = 0; place < crowd.Active.size(); ++place) {
        dtCrowdAgent& agent = *agents.getEditableAgent(crowd.Active[place]);
        const float renewal = agent.params.collisionQueryRange * 0.25f;
        if (ReadsNoWalls(agent) && dtVdist2DSqr(agent.npos, agent.boundary.getCenter()) > dtSqr(renewal))
            TakeWallsWhere(agents, agent, agent.npos, *crowd.Ground.Query);
        dtVcopy(crowd.WallCentres[place].data(), agent.boundary.getCenter());
    }
}

void TakeUnreadWallsAfterStep(Crowd& crowd) {
    dtCrowd& agents = *crowd.Agents;
    for (size_t place = 0; place < crowd.Active.size(); ++place) {
        dtCrowdAgent& agent = *agents.getEditableAgent(crowd.Active[place]);
        const float* centre = agent.boundary.getCenter();
        if (ReadsNoWalls(agent) && std::memcmp(centre, crowd.WallCentres[place].data(), sizeof(float[3])) != 0) {
            const std::array<float, 3> taken{centre[0], centre[1], centre[2]};
            TakeWallsWhere(agents, agent, taken.data(), *crowd.Ground.Query);
        }
    }
}

}

Crowd* rcCreateCrowd(Mesh* mesh, int maxAgents, float maxAgentRadius) {
    if (!mesh || maxAgents < 1 || !(maxAgentRadius > 0)) return nullptr;
    Crowd crowd{*mesh, {dtAllocCrowd(), dtFreeCrowd}};
    if (!crowd.Agents->init(maxAgents, maxAgentRadius, mesh->Tiles.get())) return nullptr;

    int quality = 0;
    for (const AvoidancePreset& preset : AvoidancePresets) {
        dtObstacleAvoidanceParams avoidance = *crowd.Agents->getObstacleAvoidanceParams(quality);
        avoidance.velBias = 0.5f;
        avoidance.adaptiveDivs = preset.Divisions;
        avoidance.adaptiveRings = preset.Rings;
        avoidance.adaptiveDepth = preset.Depth;
        crowd.Agents->setObstacleAvoidanceParams(quality++, &avoidance);
    }
    return new Crowd(std::move(crowd));
}

void rcDestroyCrowd(Crowd* crowd) { delete crowd; }

int rcCrowdGetAgentCount(const Crowd* crowd) {
    int count = 0;
    for (int i = 0; crowd && i < crowd->Agents->getAgentCount(); ++i) count += ActiveAgent(crowd, i) != nullptr;
    return count;
}

int rcCrowdAddAgent(Crowd* crowd, glm::vec3 position, const AgentParams* params) {
    if (!crowd || !IsFinitePoint(position)) return -1;
    PolyPosition start{0, position};
    rcNavigationFindNearestPoly(&crowd->Ground, {position, PlacementExtents}, &start);
    const dtCrowdAgentParams agent = CrowdParamsOf(*params);
    const int index = crowd->Agents->addAgent(&start.Position.x, &agent);
    if (index >= 0) crowd->Active.insert(std::ranges::lower_bound(crowd->Active, index), index);
    return index;
}

void rcCrowdRemoveAgent(Crowd* crowd, int index) {
    if (!ActiveAgent(crowd, index)) return;
    crowd->Agents->removeAgent(index);
    std::erase(crowd->Active, index);
}

bool rcCrowdSetAgentVelocity(Crowd* crowd, int index, glm::vec3 velocity) {
    return ActiveAgent(crowd, index) && IsFinitePoint(velocity) &&
           crowd->Agents->requestMoveVelocity(index, &velocity.x);
}

bool rcCrowdSetAgentTarget(Crowd* crowd, int index, glm::vec3 target) {
    const dtCrowdAgent* agent = ActiveAgent(crowd, index);
    PolyPosition goal;
    if (!agent || !rcNavigationFindNearestPoly(&crowd->Ground, {target, PlacementExtents}, &goal)) return false;

    // A request restarts the search, so repeating one every frame would never let a long path be found.
    const bool underWay = agent->targetState == DT_CROWDAGENT_TARGET_VALID ||
                          agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                          agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    if (underWay && agent->targetRef == goal.Poly &&
        std::equal(agent->targetPos, agent->targetPos + 3, &goal.Position.x)) {
        return true;
    }
    return crowd->Agents->requestMoveTarget(index, goal.Poly, &goal.Position.x);
}

bool rcCrowdSetAgentParams(Crowd* crowd, int index, const AgentParams* params) {
    if (!ActiveAgent(crowd, index)) return false;
    const dtCrowdAgentParams agent = CrowdParamsOf(*params);
    crowd->Agents->updateAgentParameters(index, &agent);
    return true;
}

bool rcCrowdGetAgentProps(Crowd* crowd, int index, AgentPropResult* result) {
    const dtCrowdAgent* agent = ActiveAgent(crowd, index);
    if (!agent) return false;
    *result = {{agent->npos[0], agent->npos[1], agent->npos[2]},
               {agent->vel[0], agent->vel[1], agent->vel[2]},
               static_cast<CrowdAgentState>(agent->state),
               static_cast<MoveRequestState>(agent->targetState)};
    return true;
}

void rcCrowdPrefetch(const Crowd* crowd) {
    if (!crowd) return;
    PrefetchMesh(crowd->Ground);
    dtCrowd& agents = *crowd->Agents;
    for (const int index : crowd->Active) PrefetchBlock(agents.getAgent(index), sizeof(dtCrowdAgent));
    for (const int index : crowd->Active) {
        const dtPathCorridor& corridor = agents.getAgent(index)->corridor;
        PrefetchBlock(corridor.getPath(), corridor.getPathCount() * sizeof(dtPolyRef));
    }
}

void rcCrowdUpdate(Crowd* crowd, float seconds) {
    if (!crowd || !std::isfinite(seconds) || !(seconds > 0)) return;
    TakeUnreadWallsBeforeStep(*crowd);
    crowd->Agents->update(seconds, nullptr);
    TakeUnreadWallsAfterStep(*crowd);
}

}
