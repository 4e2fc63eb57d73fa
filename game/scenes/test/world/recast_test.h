// Tries the navigation code by hand. Space builds a mesh of everything drawn; 1, 2 and 3 pick what the mouse does.
#pragma once

#include <map>
#include <optional>

#include "game/gameplay/bots/navigation/recast_builder.h"
#include "game/gameplay/bots/navigation/recast_crowd.h"
#include "game/gameplay/bots/navigation/recast_navigation.h"
#include "platform/scene/node.h"

namespace Scenes::SharpNavTest {

class RecastTest final : public Engine::Component {
public:
    enum Tool { Pathfinder = 1, CreateAgents = 2, MoveAgents = 3 };

    STORED_FIELDS(_tool, _agentTemplate)

    // The old crowd's agents are gone; their capsules stay until new agents take their numbers.
    void Rebuild();
    // Forgets both points.
    void SetTool(int toolIdx);
    void CrowdMoveAgentToolUpdate();

    const std::vector<Engine::Vector3>& Path() const { return _pathBuffer; }

private:
    static constexpr Engine::Vector3 PathOffset{0, 0.5f, 0};

    void OnUpdate() override;
    void ToolsUpdate();
    void PathfinderToolUpdate();
    void CrowdCreateAgentToolUpdate();
    void UpdateCrowd();

    void AddTiles(const Plugins::RecastNavigation::RecastTypes::BoundingBox& box);
    void RecalculatePath();
    void CreateAgent(Engine::Vector3 position);
    void MoveAllAgentsTo(Engine::Vector3 position);

    int _tool = Pathfinder;
    Engine::Ref<Engine::Node> _agentTemplate;
    std::optional<Engine::Vector3> _startPoint, _endPoint;
    std::vector<Engine::Vector3> _pathBuffer;

    Plugins::RecastNavigation::NavMeshBuildSettings _settings =
        Plugins::RecastNavigation::NavMeshBuildSettings::Default();
    Plugins::RecastNavigation::NavAgentSettings _agentSettings = Plugins::RecastNavigation::NavAgentSettings::Default();
    Plugins::RecastNavigation::RecastBuilder _builder{_settings, _agentSettings};
    std::optional<Plugins::RecastNavigation::RecastNavigation> _navigation;
    std::optional<Plugins::RecastNavigation::RecastCrowd> _crowd;
    std::map<int, Engine::Ref<Engine::Node>> _agentViews;
};

}
