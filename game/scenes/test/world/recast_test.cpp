/*
 * Builds a navigation mesh from the scene's triangles and lets the mouse try paths and crowd
 * agents on it. Rebuild collects the triangles, runs the builder and hands the finished tiles to
 * the navigation, on which the crowd is made. Each frame handles a rebuild first, then the chosen
 * tool, then the crowd, so a tool already works on the new mesh and a new agent's view is placed
 * in the same frame. Until the first rebuild there is no navigation or crowd, and the tools only
 * set and draw points.
 */
#include "game/scenes/test/world/recast_test.h"

#include "game/gameplay/bots/navigation/triangle_collectors.h"
#include "platform/assets/instantiate.h"
#include "platform/assets/registry.h"
#include "platform/base/clock.h"
#include "platform/base/format.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/debug_draw.h"

namespace Scenes::SharpNavTest {
namespace {

using namespace Engine;
using namespace Plugins::RecastNavigation;

// The button is tested first, so a ray is cast only on a click. Callers check that there is a main
// camera before they come here.
std::optional<Vector3> ClickedPoint(Key button) {
    RaycastHit hit;
    if (!Input::Pressed(button) || !Physics::Raycast(Camera::Main()->ScreenPointToRay(Input::MousePosition()), hit))
        return {};
    return hit.point;
}

void Mark(const std::optional<Vector3>& point, Color color) {
    if (point) DebugDraw::Line(*point, *point + Axis::Up, color);
}

}

void RecastTest::Rebuild() {
    constexpr float MaxAgentRadius = 0.5f;
    // The crowd is made from the navigation, so the old crowd goes before its navigation is
    // replaced, and the new one is made afterwards.
    _crowd.reset();
    _navigation.emplace(static_cast<float>(_settings.TileSize), _settings.CellSize);
    _crowd.emplace(*_navigation, MaxAgentRadius);

    const auto soup = TriangleCollectors::TriangleCollector::Collect(TriangleCollectors::MeshFilterCollector(false));
    Log::Message(Format("Collected triangles: Vertices[{0}] and Triangles[{1}] in bounding box {2}",
                        soup.TotalVertices(), soup.TotalTriangle(), soup.BoundingBox));
    if (soup.BoundingBox.IsValid()) DebugDraw::Box(soup.BoundingBox.ToVessinBounds(), Color::Green(), 5);

    RecastBuilderInput input;
    input.Append(soup.Vertices, soup.TotalVertices(), soup.Indices, soup.Areas, soup.TotalTriangle());
    // Either early return leaves the new navigation and crowd in place without tiles.
    if (!_builder.BuildAllFromSingleInput(input)) return Log::Message("nav mesh generated: failure");
    if (!_builder.BuildResult.IsValidBuild()) return Log::Message("nav mesh generated: invalid");
    AddTiles(soup.BoundingBox);
}

void RecastTest::AddTiles(const RecastTypes::BoundingBox& box) {
    std::vector<TileCoord> coordinates;
    NavMeshBuildUtils::GetOverlappingTiles(_builder.BuildSettings(), box, coordinates);
    for (const TileCoord& coordinate : coordinates) {
        const std::string name = Format("({0}, {1})", coordinate.x, coordinate.y);
        std::shared_ptr<NavMeshTile> tile;
        const bool found = _builder.Tiles().TryGetValue(coordinate, tile);
        Log::Message(Format("Navigation mesh generated: {0} tile {1}", found ? "success" : "failure", name));
        // A tile that was not found is null and ends up here too. The loop goes on, so one bad
        // tile does not keep out the rest.
        if (!tile || !_navigation->AddOrReplaceTile(tile->Data)) Log::Warning(Format("Cant add tile {0}", name));
    }
}

void RecastTest::SetTool(int toolIdx) {
    _tool = toolIdx;
    _startPoint = _endPoint = std::nullopt;
}

void RecastTest::OnUpdate() {
    if (Input::Pressed(Key::Space)) Rebuild();
    ToolsUpdate();
    if (_crowd) UpdateCrowd();
}

void RecastTest::ToolsUpdate() {
    if (Input::Pressed(Key::Digit1))
        SetTool(Pathfinder);
    else if (Input::Pressed(Key::Digit2))
        SetTool(CreateAgents);
    else if (Input::Pressed(Key::Digit3))
        SetTool(MoveAgents);

    // The tool number is a stored field. A value other than these three does nothing.
    switch (_tool) {
        case Pathfinder: return PathfinderToolUpdate();
        case CreateAgents: return CrowdCreateAgentToolUpdate();
        case MoveAgents: return CrowdMoveAgentToolUpdate();
    }
}

void RecastTest::PathfinderToolUpdate() {
    if (!Camera::Main()) return;
    // At most one point is set in a frame, and the left button wins if both are pressed.
    const bool isStart = Input::Pressed(Key::MouseLeft);
    if (const auto point = ClickedPoint(isStart ? Key::MouseLeft : Key::MouseRight)) {
        (isStart ? _startPoint : _endPoint) = point;
        RecalculatePath();
    }
    Mark(_startPoint, Color::Blue());
    Mark(_endPoint, Color::Green());
    // Starts at 1 to join each point to the one before it: 3 points give 2 lines, and an empty or
    // single-point path gives none.
    for (size_t i = 1; i < _pathBuffer.size(); ++i)
        DebugDraw::Line(_pathBuffer[i - 1] + PathOffset, _pathBuffer[i] + PathOffset, Color::White());
}

void RecastTest::CrowdCreateAgentToolUpdate() {
    if (!Camera::Main()) return;
    // The new agent is added first, so when both buttons are pressed it is sent off with the
    // others.
    if (const auto point = ClickedPoint(Key::MouseLeft)) CreateAgent(*point);
    if (const auto point = ClickedPoint(Key::MouseRight)) MoveAllAgentsTo(*point);
    Mark(_endPoint, Color::Green());
}

void RecastTest::CrowdMoveAgentToolUpdate() {
    if (!Camera::Main()) return;
    if (const auto point = ClickedPoint(Key::MouseLeft)) MoveAllAgentsTo(*point);
    Mark(_endPoint, Color::Green());
}

void RecastTest::UpdateCrowd() {
    _crowd->Update(Time::Delta());
    for (const int index : _crowd->Agents()) {
        AgentPropResult agent;
        if (!_crowd->GetAgentProps(index, agent)) continue;
        // CreateAgent stores a view under the index of each agent it adds, and this lookup depends
        // on that. An agent added elsewhere would get an empty entry from the map.
        _agentViews[index]->GetTransform().SetPosition(agent.Position);
        DebugDraw::Line(agent.Position, agent.Position + agent.Velocity, Color::Blue());
    }
}

void RecastTest::RecalculatePath() {
    // The first click only sets its point; the search waits until both ends and a navigation
    // exist.
    if (!_navigation || !_startPoint || !_endPoint) return;
    // Cleared before the search, so the previous path is not left on show when the new one fails.
    _pathBuffer.clear();
    if (!_navigation->TryFindPath(*_startPoint, *_endPoint, _pathBuffer, NavQuerySettings::Default))
        Log::Warning("Path unavailable");
}

void RecastTest::CreateAgent(Vector3 position) {
    // With no crowd the index is -1, so the check below covers that case and a negative answer
    // from AddAgent alike.
    const int index = _crowd ? _crowd->AddAgent(position, NavMeshAgentSettings::Default()) : -1;
    // A walker of an earlier crowd stays where its agent was, and the new agent gets a walker of its own.
    if (index >= 0) _agentViews[index] = Instantiate(*_agentTemplate);
}

void RecastTest::MoveAllAgentsTo(Vector3 position) {
    // Set even without a crowd, so the mark is still drawn. Agents added later do not receive this
    // target.
    _endPoint = position;
    if (!_crowd) return;
    for (const int index : _crowd->Agents()) _crowd->SetAgentTarget(index, position);
}

REGISTER_TYPE(RecastTest)

}
