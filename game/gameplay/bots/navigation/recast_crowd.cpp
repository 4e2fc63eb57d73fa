/*
 * Forwards crowd operations to the navigation library and keeps its own list of the indices that
 * AddAgent gave out. Settings pass through ParamsOf on their way to the library, both when an
 * agent is added and when its parameters are replaced. The list decides what HasAgent answers and
 * what RemoveAgent passes on; the other calls go straight to the library with the index as given.
 */
#include "game/gameplay/bots/navigation/recast_crowd.h"

#include <algorithm>
#include <utility>

#include "game/gameplay/bots/navigation/navigation.h"
#include "game/gameplay/bots/navigation/recast_navigation.h"

namespace Plugins::RecastNavigation {
namespace {

// The casts rely on the enumerators' values: the default flags become 1 + 2 + 8 + 16 = 27, and
// Medium, second in its enum, becomes avoidance type 1. Reordering AvoidanceQuality would change
// what the library is told.
RecastTypes::AgentParams ParamsOf(const NavMeshAgentSettings& settings) {
    return {.Radius = settings.Radius,
            .Height = settings.Height,
            .MaxAcceleration = settings.MaxAcceleration,
            .MaxSpeed = settings.MaxSpeed,
            .SeparationWeight = settings.SeparationWeight,
            .UpdateFlags = static_cast<uint8_t>(settings.UpdateFlags),
            .ObstacleAvoidanceType = static_cast<uint8_t>(settings.Quality),
            .QueryFilterType = settings.QueryFilterType};
}

}

RecastCrowd::RecastCrowd(const RecastNavigation& navigation, float maxAgentRadius)
    : _crowdPtr(Navigation::Crowd::CreateCrowd(navigation.NavigationPtr(), MaxAgentCount, maxAgentRadius)) {}

// The pointer is nulled as it is handed over, so the destructor cannot pass on a crowd that an
// explicit Dispose has already destroyed.
void RecastCrowd::Dispose() { Navigation::Crowd::DestroyCrowd(std::exchange(_crowdPtr, nullptr)); }

int RecastCrowd::AgentCount() const { return Navigation::Crowd::GetAgentCount(_crowdPtr); }

bool RecastCrowd::HasAgent(int index) const { return std::ranges::find(_agentIndices, index) != _agentIndices.end(); }

int RecastCrowd::AddAgent(Engine::Vector3 position, const NavMeshAgentSettings& settings) {
    const RecastTypes::AgentParams params = ParamsOf(settings);
    const int index = Navigation::Crowd::AddAgent(_crowdPtr, position, &params);
    // Held whatever the library answered, -1 for a full crowd too, until RemoveAgent is given it.
    _agentIndices.push_back(index);
    return index;
}

// One occurrence at a time: an index that was added twice is held until it is removed twice.
void RecastCrowd::RemoveAgent(int index) {
    const auto found = std::ranges::find(_agentIndices, index);
    if (found == _agentIndices.end()) return;
    _agentIndices.erase(found);
    Navigation::Crowd::RemoveAgent(_crowdPtr, index);
}

bool RecastCrowd::SetAgentVelocity(int index, Engine::Vector3 velocity) {
    return Navigation::Crowd::SetAgentVelocity(_crowdPtr, index, velocity);
}

bool RecastCrowd::SetAgentTarget(int index, Engine::Vector3 target) {
    return Navigation::Crowd::SetAgentTarget(_crowdPtr, index, target);
}

bool RecastCrowd::ReplaceAgentParams(int index, const NavMeshAgentSettings& settings) {
    // The whole set is replaced: a default-made settings object with only MaxSpeed changed also
    // puts Radius back to 0.5.
    const RecastTypes::AgentParams params = ParamsOf(settings);
    return Navigation::Crowd::SetAgentParams(_crowdPtr, index, &params);
}

bool RecastCrowd::GetAgentProps(int index, AgentPropResult& result) const {
    return Navigation::Crowd::GetAgentProps(_crowdPtr, index, &result);
}

void RecastCrowd::Update(float deltaTime) { Navigation::Crowd::Update(_crowdPtr, deltaTime); }

void RecastCrowd::Prefetch() const { Navigation::Crowd::Prefetch(_crowdPtr); }

}
