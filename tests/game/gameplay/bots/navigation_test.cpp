/*
 * Takes navigation from a scene described in text to an agent on the move: a yard with a wall
 * across its middle is built into a mesh, saved, loaded and crossed. The same yard shows when a
 * baked file is reused and when it is made anew. The other tests work on the tile builder and the
 * crowd directly, mostly where input is bad, room runs out or an index occurs twice.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/gameplay/bots/navigation/navigation.h"
#include "game/gameplay/bots/navigation/recast_builder.h"
#include "game/gameplay/bots/navigation/recast_manager.h"
#include "game/gameplay/bots/navigation/triangle_collectors.h"
#include "platform/assets/content.h"
#include "platform/assets/scene_loading.h"
#include "platform/base/loop.h"
#include "platform/render/debug_draw.h"
#include "tests/support/log_capture.h"

namespace Plugins::RecastNavigation {
namespace {

using namespace Engine;
using namespace Recast::Vessin;

constexpr Vector3 West(-6, 0, 0), East(6, 0, 0);

// The floor reaches 12 units from the centre along x and z, and the wall covers z -6 to 6, which
// leaves a way round both its ends. The argument is placed before the closing brace of the wall's
// entry, so ", active: false" becomes one more property of the wall. The negative scale mirrors
// the floor's triangles.
void AddYard(const std::string& wall = "") {
    Content::AddText("scenes/Yard", R"(
children:
  - {position: [0, -0.5, 0], scale: [-1, 1, 1], MeshRenderer: {mesh: {box: [24, 1, 24]}}, RecastMesh: {}}
  - {position: [0, 1.5, 0], RecastMesh: {mesh: {box: [2, 3, 12]}})" +
                                        wall + "}");
    Content::AddText("yard_navigation", "{type: NavMeshData, scene: Yard}");
}

bool WallStands() {
    RecastTypes::RaycastHit hit;
    // The returned value tells that the query could be made, and only the hit tells whether
    // something blocks the line along z 0.
    EXPECT_TRUE(RecastManager::Raycast(West, East, NavQuerySettings::Default, hit));
    return hit.Hit;
}

TEST(RecastManager, BuiltSavedAndLoadedMeshCarriesAnAgentRoundAWall) {
    AddYard();
    LoadScene("Yard");
    RecastManager::BuildNavigation(*Asset::Create<RecastNavMeshSettings>());
    const std::vector<uint8_t> saved = RecastManager::SaveNavigation().value();
    RecastManager::LoadNavigation(saved);
    // One byte too few is refused by throwing, and the mesh loaded before it stays in use for the
    // rest of the test.
    EXPECT_THROW(RecastManager::LoadNavigation(std::span(saved).first(saved.size() - 1)), InvalidDataError);
    EXPECT_TRUE(WallStands());

    const int agent = RecastManager::RentAgent(West, NavMeshAgentSettings::Default());
    // The straight line is 12 units long, but the way round the end of the wall is at least 17.6,
    // so the agent gets 600 frames to arrive.
    for (int frame = 0; frame < 600; ++frame) {
        RecastManager::SetAgentTarget(agent, East);
        RecastManager::CrowdUpdate(Loop::DefaultFrame);
    }
    AgentPropResult props;
    ASSERT_TRUE(RecastManager::GetAgentProps(agent, props));
    EXPECT_LT(Distance(props.Position, East), 0.2f);

    const int lines = DebugDraw::LineCount();
    // The matrix shrinks the yard a hundredfold and leaves w at 1, so its 12 units become 0.12 and
    // fall within the view.
    RecastManager::DrawDebug(glm::mat4(glm::mat3(0.01f)));
    EXPECT_GT(DebugDraw::LineCount(), lines);
}

TEST(RecastManager, WithoutAMeshNothingHappensAndAnEmptySceneGivesAnEmptyOne) {
    const Testing::LogCapture log;
    RecastTypes::PolyPosition point;
    AgentPropResult props;
    EXPECT_EQ(RecastManager::RentAgent({}, {}), -1);
    RecastManager::SetAgentTarget(-1, {});
    RecastManager::CrowdUpdate(1);
    EXPECT_FALSE(RecastManager::GetAgentProps(0, props));
    EXPECT_FALSE(RecastManager::SaveNavigation());

    // An empty scene is not an error: a warning is logged and a mesh exists afterwards, but it has
    // no point to offer.
    RecastManager::BuildNavigation(*Asset::Create<RecastNavMeshSettings>());
    EXPECT_TRUE(log.HasWarning("Recast scene is empty") && RecastManager::HasNavMesh());
    EXPECT_FALSE(RecastManager::FindRandomPoint(point));
}

TEST(NavMeshData, BakedFileIsUsedOnlyWhileItsSceneIsUnchanged) {
    const auto load = [](const std::string& wall) {
        // Everything is reset and the yard added again, so what one load shares with the next is
        // the baked file on disk.
        ResetAll();
        AddYard(wall);
        const auto data = Content::Load<NavMeshData>("yard_navigation");
        RecastManager::LoadNavigation(data->RawData());
        return data;
    };
    const std::string file = load("")->Bake();
    // Zero means that nothing was saved by this load, as the baked file still matched. With the
    // wall inactive the scene differs, so the value is no longer zero and the mesh has no wall.
    EXPECT_EQ(load("")->LasSaveTime(), 0);
    EXPECT_TRUE(WallStands());
    EXPECT_NE(load(", active: false")->LasSaveTime(), 0);
    EXPECT_FALSE(WallStands());
    std::filesystem::remove(file);
}

TEST(RecastBuilder, TilesFollowTheGridAndBadInputGivesItsCode) {
    std::vector<TileCoord> coords;
    const float edge = NavMeshBuildSettings::Default().TileCellSize();
    // The box starts just below zero on x, which brings in tile -1, and ends exactly on the tile's
    // edge, which does not bring in tile 1.
    NavMeshBuildUtils::GetOverlappingTiles({}, {{-0.1f, 0, 0}, {edge, 5, edge}}, coords);
    EXPECT_EQ(coords, (std::vector<TileCoord>{{-1, 0}, {0, 0}}));

    RecastBuilder builder({}, {});
    RecastBuilderInput input;
    EXPECT_TRUE(builder.BuildAllFromSingleInput(input));
    // The corners are ordered so that the triangle faces up, and it lies far enough along z to be
    // found in tile {0, 1}.
    input.Append(std::vector<Vector3>{{1, 0, 21}, {1, 0, 35}, {15, 0, 21}}, std::vector{0, 1, 2}, 1);
    ASSERT_TRUE(builder.BuildAllFromSingleInput(input));
    NavMeshTile tile = *builder.Tiles()[{0, 1}];
    EXPECT_EQ(tile.Coord(), TileCoord(0, 1));
    EXPECT_EQ(tile.Data[tile.Data.size() - 8], 1);

    RecastNavigation navigation(64, 0.3f);
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    // Adding the same tile twice succeeds, the second taking the place of the first.
    EXPECT_TRUE(navigation.AddOrReplaceTile(tile.Data) && navigation.AddOrReplaceTile(tile.Data));
    EXPECT_TRUE(tile.GetTileVertices(vertices, indices) && !indices.empty());
    // Cut to 120 bytes, the tile can be neither read nor added, and the one added earlier can
    // still be removed.
    tile.Data.resize(120);
    EXPECT_FALSE(tile.GetTileVertices(vertices, indices) || navigation.AddOrReplaceTile(tile.Data));
    EXPECT_TRUE(navigation.RemoveTile({0, 1}));

    // Two triangles are claimed while indices for just one were given, so the build fails and
    // leaves its code in the result.
    input.SetTriangleCount(2);
    EXPECT_FALSE(builder.BuildAllFromSingleInput(input));
    EXPECT_EQ(builder.BuildResult.Result, -1001);
}

TEST(RecastCrowd, AFailedAddIsHeldUntilItsIndexIsRemoved) {
    const RecastNavigation navigation(64, 0.3f);
    RecastCrowd crowd(navigation, 0.5f);
    for (int i = 0; i < RecastCrowd::MaxAgentCount; ++i) EXPECT_EQ(crowd.AddAgent({}, {}), i);
    // With the crowd full the failed add returns -1, and that value is kept in the list like an
    // index. The list is then one longer than the count of agents until -1 is removed.
    EXPECT_EQ(crowd.AddAgent({}, {}), -1);
    EXPECT_TRUE(crowd.HasAgent(-1));
    EXPECT_FALSE(crowd.SetAgentVelocity(-1, {}));
    EXPECT_EQ(crowd.Agents().size(), RecastCrowd::MaxAgentCount + 1);
    EXPECT_EQ(crowd.AgentCount(), RecastCrowd::MaxAgentCount);

    crowd.RemoveAgent(-1);
    EXPECT_FALSE(crowd.HasAgent(-1));
    EXPECT_EQ(crowd.AgentCount(), RecastCrowd::MaxAgentCount);
}

// The library hands out an index again once its agent is gone, even when the crowd did not remove it.
TEST(RecastCrowd, AnIndexAddedTwiceIsRemovedOnceAtATime) {
    const RecastNavigation navigation(64, 0.3f);
    RecastCrowd crowd(navigation, 0.5f);
    ASSERT_EQ(crowd.AddAgent({}, {}), 0);
    // Removes the agent without the crowd's list learning of it, so index 0 is handed out again
    // and listed twice for one agent.
    Navigation::Crowd::RemoveAgent(crowd.CrowdPtr(), 0);
    ASSERT_EQ(crowd.AddAgent({}, {}), 0);
    EXPECT_EQ(crowd.Agents(), std::vector<int>({0, 0}));
    EXPECT_EQ(crowd.AgentCount(), 1);

    // The first removal takes the agent and one of the two entries, the second takes the entry
    // that is left.
    crowd.RemoveAgent(0);
    EXPECT_TRUE(crowd.HasAgent(0));
    EXPECT_EQ(crowd.AgentCount(), 0);
    crowd.RemoveAgent(0);
    EXPECT_FALSE(crowd.HasAgent(0));

    // An index that the crowd no longer holds leaves the library's agent of that index alone.
    const RecastTypes::AgentParams params;
    ASSERT_EQ(Navigation::Crowd::AddAgent(crowd.CrowdPtr(), {}, &params), 0);
    crowd.RemoveAgent(0);
    EXPECT_EQ(crowd.AgentCount(), 1);
}

}
}
