/*
 * Keeps one mesh and one crowd in file-level variables and routes the static calls of
 * RecastManager to them. A mesh is either built from triangles collected in the scene, and filled
 * tile by tile, or loaded from saved bytes; both ways go through MakeCurrent, which replaces mesh
 * and crowd together. Agent calls go to the crowd and queries to the mesh, behind a test that it
 * exists. The crowd is made on the mesh, so it is created after it and destroyed before it.
 */
#include "game/gameplay/bots/navigation/recast_manager.h"

#include "game/gameplay/bots/navigation/navigation.h"
#include "game/gameplay/bots/navigation/recast_builder.h"
#include "game/gameplay/bots/navigation/triangle_collectors.h"
#include "platform/base/format.h"
#include "platform/base/log.h"
#include "platform/base/loop.h"
#include "platform/render/debug_draw.h"

namespace Plugins::RecastNavigation {

void UseRenderingPlugin::DrawExternally(const RecastNavigation& navigation, const Engine::Matrix4& worldMatrix,
                                        const Engine::Matrix4& projectionMatrix) {
    // The render callback takes nothing but an event number, so both matrices and the mesh have to
    // be set before it is called.
    Engine::Navigation::SetWorldMatrix(&worldMatrix[0][0]);
    Engine::Navigation::SetProjectionMatrix(&projectionMatrix[0][0]);
    Engine::Navigation::SetNavigationManager(navigation.NavigationPtr());
    Engine::Navigation::GetRenderEventFunc()(0);
}

namespace Recast::Vessin {
namespace {

using Engine::Vector3;

// Equal to the default Radius of NavMeshAgentSettings; agents with a larger radius need this
// raised too.
constexpr float MaxAgentRadius = 0.5f;
constexpr float SceneBoxSeconds = 5;

std::unique_ptr<RecastNavigation> _navigation;
std::optional<RecastCrowd> _crowd;

const Engine::ResetHook clearNavMesh(RecastManager::ClearNavMesh);

void MakeCurrent(std::unique_ptr<RecastNavigation> navigation) {
    // Clearing first also ends the old crowd; assigning _navigation alone would destroy the mesh
    // under it. Ids rented before do not carry over.
    RecastManager::ClearNavMesh();
    _navigation = std::move(navigation);
    _crowd.emplace(*_navigation, MaxAgentRadius);
}

void AddBuiltTiles(const RecastBuilder& builder, const RecastTypes::BoundingBox& box) {
    std::vector<TileCoord> coords;
    NavMeshBuildUtils::GetOverlappingTiles(builder.BuildSettings(), box, coords);
    for (const TileCoord& coord : coords) {
        const auto* tile = builder.Tiles().Find(coord);
        Engine::Log::Message(
            Engine::Format("Navigation mesh generated: {0} tile {1}", tile ? "success" : "failure", CoordText(coord)));
        // Find can give null, and what it points to can be empty; Data is read only when both
        // tests pass. A tile that fails is skipped and the loop goes on with the rest.
        if (tile && *tile) {
            _navigation->AddOrReplaceTile((*tile)->Data);
        } else {
            Engine::Log::Warning(Engine::Format("Cant add tile {0}", CoordText(coord)));
        }
    }
}

}

bool RecastManager::HasNavMesh() { return _navigation != nullptr; }

bool RecastManager::HasCrowd() { return _crowd.has_value(); }

void RecastManager::BuildNavigation(const RecastNavMeshSettings& settings) {
    // Made current before anything is collected, so the old mesh is gone and each early return
    // below leaves an empty mesh with a crowd: HasNavMesh is then true.
    MakeCurrent(std::make_unique<RecastNavigation>(static_cast<float>(settings.NavMeshSettings.TileSize),
                                                   settings.NavMeshSettings.CellSize));

    const auto scene =
        TriangleCollectors::TriangleCollector::Collect(TriangleCollectors::RecastMeshCollector::ActiveOnly);
    // The box starts inside out and becomes valid with the first vertex merged, so this catches a
    // scene that gave no vertices.
    if (!scene.BoundingBox.IsValid()) return Engine::Log::Warning("Recast scene is empty");
    Engine::Log::Message(Engine::Format("Collected triangles: Vertices[{0}] and Triangles[{1}] in bounding box {2}",
                                        scene.TotalVertices(), scene.TotalTriangle(), scene.BoundingBox));
    Engine::DebugDraw::Box(scene.BoundingBox.ToVessinBounds(), Engine::Color::Green(), SceneBoxSeconds);

    RecastBuilderInput input;
    input.Append(scene.Vertices, scene.TotalVertices(), scene.Indices, scene.Areas, scene.TotalTriangle());
    RecastBuilder builder(settings.NavMeshSettings, settings.AgentSettings);
    if (!builder.BuildAllFromSingleInput(input)) return Engine::Log::Message("nav mesh generated: failure");
    if (!builder.BuildResult.IsValidBuild()) return Engine::Log::Message("nav mesh generated: invalid");
    AddBuiltTiles(builder, scene.BoundingBox);
}

void RecastManager::LoadNavigation(std::span<const uint8_t> data) {
    if (data.empty()) throw Engine::ArgumentNullError({}, "data");
    // The argument is built before MakeCurrent runs, so when the constructor throws on bad data
    // the current mesh and its agents remain.
    MakeCurrent(std::make_unique<RecastNavigation>(data));
}

std::optional<std::vector<uint8_t>> RecastManager::SaveNavigation() {
    return _navigation ? std::optional(_navigation->SaveNavMesh()) : std::nullopt;
}

void RecastManager::ClearNavMesh() {
    _crowd.reset();
    _navigation.reset();
}

int RecastManager::RentAgent(Vector3 position, const NavMeshAgentSettings& settings) {
    return _crowd ? _crowd->AddAgent(position, settings) : -1;
}

void RecastManager::ReplaceAgentParams(int agentId, const NavMeshAgentSettings& settings) {
    if (_crowd) _crowd->ReplaceAgentParams(agentId, settings);
}

// Ids are plain crowd indices: one kept from before a mesh change can match an agent of the new
// crowd, and would then remove that one.
void RecastManager::ReturnAgent(int agentId) {
    if (_crowd) _crowd->RemoveAgent(agentId);
}

void RecastManager::CrowdUpdate(float deltaTime) {
    if (_crowd) _crowd->Update(deltaTime);
}

void RecastManager::Prefetch() {
    if (_crowd) _crowd->Prefetch();
}

bool RecastManager::GetAgentProps(int agentId, AgentPropResult& result) {
    return _crowd && _crowd->GetAgentProps(agentId, result);
}

void RecastManager::SetAgentVelocity(int agentId, Vector3 velocity) {
    if (_crowd) _crowd->SetAgentVelocity(agentId, velocity);
}

void RecastManager::SetAgentTarget(int agentId, Vector3 target) {
    if (_crowd) _crowd->SetAgentTarget(agentId, target);
}

bool RecastManager::FindNearestPoly(Vector3 point, RecastTypes::PolyPosition& result) {
    return _navigation && _navigation->FindNearestPoly(point, result);
}

bool RecastManager::FindRandomPoint(RecastTypes::PolyPosition& result) {
    return _navigation && _navigation->FindRandomPoint(result);
}

bool RecastManager::Raycast(Vector3 start, Vector3 end, const NavQuerySettings& settings,
                            RecastTypes::RaycastHit& hit) {
    // Cleared here as well, since without a mesh the call below never happens and an old hit would
    // remain.
    hit = {};
    return _navigation && _navigation->Raycast(start, end, settings, hit);
}

void RecastManager::DrawDebug(const Engine::Matrix4& viewProjectionMatrix) {
    if (_navigation) UseRenderingPlugin::DrawExternally(*_navigation, Engine::Matrix4(), viewProjectionMatrix);
}

}
}
