/*
 * Runs the navigation library over a small walled floor that is built, saved and loaded again for
 * each test, so the tests see a mesh that has been through its saved form. Agents are walked
 * through a crowd, and queries are asked of the mesh directly. Where the library keeps answers or
 * takes shortcuts of its own, the results are compared bit for bit with those of plain Detour. The
 * last tests damage the saved bytes and load them again.
 */
#include "platform/navigation/library.h"

#include <gtest/gtest.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <glm/geometric.hpp>
#include <memory>
#include <optional>
#include <random>

#include "platform/navigation/crowd.h"
#include "platform/navigation/mesh.h"

namespace Engine::Navigation {
namespace {

// Half the size of the box in which a query looks for a polygon: 2 m to each side and 4 m up and
// down.
constexpr glm::vec3 Extent(2, 4, 2);
constexpr glm::vec3 West(-6, 0, 0);
constexpr glm::vec3 East(6, 0, 0);

// A 24 m square floor over four tiles, with a solid wall 4 m thick and 12 m long across its middle.
class WalledFloor : public testing::Test {
protected:
    WalledFloor() {
        AddBox({-12, -1, -12}, {12, 0, 12});
        AddBox({-2, 0, -6}, {2, 3, 6});
        Mesh* built = rcNavigationCreateNavmesh(TileEdge);
        // Each tile is 19.2 m wide, so these four meet at the origin and reach past the floor's
        // edge at 12 m on every side.
        for (glm::ivec2 tile : {glm::ivec2(-1, -1), {-1, 0}, {0, -1}, {0, 0}}) AddTile(built, tile);
        // The wall's top at y = 3 is flat enough to walk on but cannot be reached from the floor,
        // so it is closed here, once all tiles are in. The test of random points relies on that.
        rcNavigationCloseUnreachable(built, {});
        saved.resize(rcGetSaveSize(built));
        rcSaveMesh(built, saved.data(), static_cast<int>(saved.size()));
        rcNavigationDestroyNavmesh(built);

        mesh = rcNavigationLoadNavmesh(saved.data(), static_cast<int>(saved.size()));
        crowd = rcCreateCrowd(mesh, 2, 0.5f);
    }
    ~WalledFloor() override {
        rcNavigationDestroyNavmesh(mesh);
        rcDestroyCrowd(crowd);
    }

    static void ExpectOnFloor(glm::vec3 point) {
        EXPECT_NEAR(point.y, 0, 0.01f);
        EXPECT_TRUE(std::abs(point.x) < 12 && std::abs(point.z) < 12);
        // A point is inside the wall only when it is within both limits: (0, 0, 7) passes beyond
        // the wall's end, while (0, 0, 5) fails.
        EXPECT_TRUE(std::abs(point.x) > 2 || std::abs(point.z) > 6) << point.x << ", " << point.z;
    }

    // Steps the crowd by 0.02 s at a time and checks the position after every step, so a short cut
    // through the wall fails even if the agent ends in the right place. Needs seconds above 0, as
    // the properties are read inside the loop.
    glm::vec3 Walk(int agent, float seconds) {
        AgentPropResult props;
        for (float time = 0; time < seconds; time += 0.02f) {
            rcCrowdUpdate(crowd, 0.02f);
            rcCrowdGetAgentProps(crowd, agent, &props);
            ExpectOnFloor(props.Position);
        }
        return props.Position;
    }

    // The huge acceleration lets the agent take up its wanted velocity within a step.
    const AgentParams walker{.MaxAcceleration = FLT_MAX, .MaxSpeed = 4, .UpdateFlags = 25};
    std::vector<uint8_t> saved;
    Mesh* mesh;
    Crowd* crowd;

private:
    static constexpr float TileEdge = 64 * 0.3f;

    void AddBox(glm::vec3 min, glm::vec3 max) {
        const int first = static_cast<int>(_vertices.size());
        // The bits of i choose the corner: 1 for x, 2 for y and 4 for z. Corner 5 is thus at the
        // greatest x, the least y and the greatest z.
        for (int i = 0; i < 8; ++i)
            _vertices.emplace_back(i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z);
        // Two triangles for each face except the bottom. The order of the corners turns the top's
        // normal upwards, which Recast needs to take it as walkable. Adding first lets several
        // boxes share the arrays: the second box starts at 8.
        for (int corner : {2, 6, 7, 2, 7, 3, 0, 2, 3, 0, 3, 1, 5, 7, 6, 5, 6, 4, 4, 6, 2, 4, 2, 0, 1, 3, 7, 1, 7, 5}) {
            _indices.push_back(first + corner);
        }
    }

    void AddTile(Mesh* target, glm::ivec2 tile) {
        const glm::vec3 min(float(tile.x) * TileEdge, -1, float(tile.y) * TileEdge);
        // The height runs from -1 to 3, which takes in the floor at 0 and the wall's top at 3.
        const BuildSettings settings{
            .BoundsMin = min, .BoundsMax = min + glm::vec3(TileEdge, 4, TileEdge), .TilePosition = tile};
        const std::vector<uint8_t> areas(_indices.size() / 3, 1);
        Builder* builder = rcNavigationCreateBuilderWithLog(nullptr);
        rcNavigationSetSettings(builder, &settings);
        const GeneratedData* data = rcNavigationBuildNavmesh(builder, _vertices.data(), int(_vertices.size()),
                                                             _indices.data(), int(_indices.size()), areas.data());
        // The data comes from the builder, so the tile is added before the builder is destroyed.
        EXPECT_TRUE(rcNavigationAddTile(target, data->NavmeshData, data->NavmeshDataLength));
        rcNavigationDestroyBuilder(builder);
    }

    std::vector<glm::vec3> _vertices;
    std::vector<int> _indices;
};

TEST_F(WalledFloor, AgentWalksRoundTheWallToItsTarget) {
    // Starts 1.5 m above the floor; Walk then expects it at height 0 from the first step on.
    const int agent = rcCrowdAddAgent(crowd, West + glm::vec3(0, 1.5f, 0), &walker);
    ASSERT_TRUE(rcCrowdSetAgentTarget(crowd, agent, East));
    EXPECT_LT(glm::distance(Walk(agent, 8), East), 0.1f);
}

TEST_F(WalledFloor, AgentSteeredByVelocitySlidesAlongTheWallAndStopsAtTheEdge) {
    const int agent = rcCrowdAddAgent(crowd, West, &walker);
    // Pushes straight at the wall, where the agent must stay on its own side of x = -2.
    rcCrowdSetAgentVelocity(crowd, agent, {4, 0, 0});
    EXPECT_LT(Walk(agent, 3).x, -2);
    // The part of 2 m/s along z carries the agent along the wall and past its end at z = 6. After
    // that it moves on in x, and 12 s would take it far beyond the floor if the edge did not hold
    // it.
    rcCrowdSetAgentVelocity(crowd, agent, {3, 0, 2});
    EXPECT_GT(Walk(agent, 12).x, 10);
}

TEST_F(WalledFloor, FullCrowdAndBadRequestsAreHarmless) {
    EXPECT_EQ(rcCrowdAddAgent(crowd, West, &walker), 0);
    EXPECT_EQ(rcCrowdAddAgent(crowd, East, &walker), 1);
    // The crowd was made for two agents, so a third gets -1 instead of an index.
    EXPECT_EQ(rcCrowdAddAgent(crowd, East, &walker), -1);
    // Only 1 is the index of an agent; -1 and 2 are out of range and must change nothing.
    for (int index : {-1, 1, 2}) rcCrowdRemoveAgent(crowd, index);
    EXPECT_EQ(rcCrowdGetAgentCount(crowd), 1);
    EXPECT_FALSE(rcCrowdSetAgentTarget(crowd, 1, West));
    EXPECT_FALSE(rcCrowdSetAgentVelocity(crowd, 0, {NAN, 0, 0}));
    // The refused NaN velocity must leave no mark on agent 0, which stays where it was put.
    EXPECT_LT(glm::distance(Walk(0, 0.1f), West), 0.01f);
}

// The walls of an agent that does not avoid are taken over no range, since only avoidance reads them: every agent must
// walk as the library's own step would move it, to the bit, and an agent that avoids must see the same walls.
TEST_F(WalledFloor, AgentsWalkAsTheLibrarysOwnStepMovesThem) {
    // The flags are the walker's 25 with 2 added, which is DT_CROWD_OBSTACLE_AVOIDANCE.
    const AgentParams avoider{.MaxAcceleration = 8, .MaxSpeed = 3, .UpdateFlags = 27, .ObstacleAvoidanceType = 1};
    struct Start {
        glm::vec3 Position;
        const AgentParams* Params;
        std::optional<glm::vec3> Target;
        glm::vec3 Velocity;
    };
    const Start starts[] = {{West + glm::vec3(0, 0, -1), &walker, East, {}},
                            {East, &walker, West, {}},
                            {{-6, 0, 3}, &walker, std::nullopt, {4, 0, 0}},
                            {{-8, 0, -8}, &avoider, glm::vec3(8, 0, 8), {}},
                            {{8, 0, -9}, &avoider, glm::vec3(-8, 0, 9), {}}};
    const auto populate = [&](Crowd* target) {
        for (const Start& start : starts) {
            const int agent = rcCrowdAddAgent(target, start.Position, start.Params);
            if (start.Target)
                rcCrowdSetAgentTarget(target, agent, *start.Target);
            else
                rcCrowdSetAgentVelocity(target, agent, start.Velocity);
        }
    };
    // Two crowds on the same mesh get the same agents. One is moved by rcCrowdUpdate, the other by
    // Detour's own update, and they are compared after each step.
    const std::unique_ptr<Crowd, void (*)(Crowd*)> ours(rcCreateCrowd(mesh, 8, 0.5f), rcDestroyCrowd);
    const std::unique_ptr<Crowd, void (*)(Crowd*)> plain(rcCreateCrowd(mesh, 8, 0.5f), rcDestroyCrowd);
    populate(ours.get());
    populate(plain.get());
    // Compares bytes, not values, so that even 0 and -0 count as different.
    const auto same = [](const float* a, const float* b, size_t count) {
        return std::memcmp(a, b, count * sizeof(float)) == 0;
    };

    float walked = 0;
    int mostWalls = 0;
    for (int step = 0; step < 500; ++step) {
        // Changes the velocity of the third agent on the way, in both crowds at the same step, so
        // a new request must not part them either.
        if (step == 150) {
            rcCrowdSetAgentVelocity(ours.get(), 2, {3, 0, -2});
            rcCrowdSetAgentVelocity(plain.get(), 2, {3, 0, -2});
        }
        rcCrowdUpdate(ours.get(), 0.02f);
        plain->Agents->update(0.02f, nullptr);
        for (int agent = 0; agent < int(std::size(starts)); ++agent) {
            const dtCrowdAgent& a = *ours->Agents->getAgent(agent);
            const dtCrowdAgent& b = *plain->Agents->getAgent(agent);
            ASSERT_TRUE(same(a.npos, b.npos, 3) && same(a.vel, b.vel, 3)) << "agent " << agent << ", step " << step;
            ASSERT_EQ(a.nneis, b.nneis);
            if (!(starts[agent].Params->UpdateFlags & DT_CROWD_OBSTACLE_AVOIDANCE)) continue;
            ASSERT_EQ(a.boundary.getSegmentCount(), b.boundary.getSegmentCount()) << "agent " << agent;
            mostWalls = std::max(mostWalls, a.boundary.getSegmentCount());
            for (int i = 0; i < a.boundary.getSegmentCount(); ++i)
                ASSERT_TRUE(same(a.boundary.getSegment(i), b.boundary.getSegment(i), 6));
        }
        // Sums the speed of agent 0. Times the step of 0.02 s this is the way it walked, which
        // must be longer than the 12 m across, or the comparison would have been of agents that
        // hardly moved.
        walked += glm::length(glm::vec3(ours->Agents->getAgent(0)->vel[0], 0, ours->Agents->getAgent(0)->vel[2]));
    }
    EXPECT_GT(walked * 0.02f, 12);
    // Shows that the avoiding agents did have walls to compare.
    EXPECT_GT(mostWalls, 0);
}

TEST_F(WalledFloor, QueriesSeeTheWall) {
    RaycastHit hit;
    ASSERT_TRUE(rcNavigationRaycast(mesh, {West, East, Extent, 16}, &hit));
    EXPECT_TRUE(hit.Hit);
    // T is the fraction of the line that is free. The wall's face is 4 m along the 12 m, at 0.33,
    // but the mesh ends a little before the wall: 0.28 is 3.36 m, at about x = -2.64.
    EXPECT_NEAR(hit.T, 0.28f, 0.05f);
    ASSERT_TRUE(rcNavigationRaycast(mesh, {West, {-6, 0, 5}, Extent, 16}, &hit));
    EXPECT_FALSE(hit.Hit);
    EXPECT_EQ(hit.T, 1);

    glm::vec3 corners[16];
    // The path writes its points into corners, so the array must outlive it.
    PathFindResult path{corners};
    ASSERT_TRUE(rcNavigationFindPath(mesh, {West, East, Extent, 16}, &path));
    // The start, the two corners at one end of the wall and the target make at least four points.
    ASSERT_GE(path.NumPathPoints, 4);
    EXPECT_LT(glm::distance(corners[path.NumPathPoints - 1], East), 0.01f);
}

TEST_F(WalledFloor, RandomPointsAvoidTheRoofAndTheInsideOfTheWall) {
    for (int i = 0; i < 300; ++i) {
        PolyPosition point;
        // Odd rounds ask for a point anywhere on the mesh, even ones for a point on the polygons
        // around West.
        ASSERT_TRUE(i % 2 ? rcNavigationFindRandomPoint(mesh, &point)
                          : rcNavigationFindRandomPolyAroundCircle(mesh, {West, Extent, 3}, &point));
        ExpectOnFloor(point.Position);
    }
}

// Answers are kept between questions, so each must be dropped with the tile it came from.
TEST_F(WalledFloor, QueriesForgetATileThatIsRemoved) {
    const glm::vec3 northWest(-6, 0, 5);
    PolyPosition point;
    // Asks everything twice, so that an answer kept from the first round can be used in the
    // second, before the tile goes.
    for (int repeat = 0; repeat < 2; ++repeat) {
        ASSERT_TRUE(rcNavigationFindNearestPoly(mesh, {northWest, Extent}, &point));
        ASSERT_TRUE(rcNavigationFindRandomPoint(mesh, &point));
    }
    // Tile (-1, 0) covers x from -19.2 to 0 and z from 0 to 19.2, and so holds northWest.
    ASSERT_TRUE(rcNavigationRemoveTile(mesh, -1, 0));

    EXPECT_FALSE(rcNavigationFindNearestPoly(mesh, {northWest, Extent}, &point));
    RaycastHit hit;
    EXPECT_FALSE(rcNavigationRaycast(mesh, {northWest, East, Extent, 16}, &hit));
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(rcNavigationFindRandomPoint(mesh, &point));
        // Nothing is left in that quarter, so a point there could only come from a kept answer.
        EXPECT_FALSE(point.Position.x < 0 && point.Position.z > 0) << point.Position.x << ", " << point.Position.z;
    }
}

// The blocks asked for ahead of a step are kept with the mesh, so they must follow its tiles.
TEST_F(WalledFloor, PrefetchFollowsTheTiles) {
    // Prefetches before it reads, since the list is brought up to date by that call.
    const auto blocks = [&] {
        rcCrowdPrefetch(crowd);
        return mesh->Memo->Blocks();
    };
    const auto tileData = [&](int x, int y) -> const void* {
        const dtMeshTile* tile = mesh->Tiles->getTileAt(x, y, 0);
        return tile ? tile->data : nullptr;
    };
    // Taken while the tile is still there; after the removal the pointer is compared but not
    // followed.
    const void* removed = tileData(-1, 0);
    ASSERT_NE(removed, nullptr);
    // Two blocks for each of the four tiles, so six are left once one tile is removed.
    EXPECT_EQ(blocks().size(), 8u);
    EXPECT_TRUE(std::ranges::count(blocks(), removed, &std::pair<const void*, size_t>::first) == 1);

    ASSERT_TRUE(rcNavigationRemoveTile(mesh, -1, 0));
    EXPECT_EQ(blocks().size(), 6u);
    EXPECT_TRUE(std::ranges::count(blocks(), removed, &std::pair<const void*, size_t>::first) == 0);
    for (const auto& [first, bytes] : blocks()) EXPECT_GT(bytes, 0u);
}

// The nearest polygon is searched in boxes kept for each tile; the answer must be the library's own, to the bit, also
// at the edges of polygons and tiles, above the closed roof and beside the floor.
TEST_F(WalledFloor, NearestPolygonIsTheLibrarysToTheBit) {
    int found = 0;
    // The boxes are a middling one, a tiny one, a tall narrow one and a flat wide one. With the
    // grid and the nine heights this makes about 189,000 questions, reaching 2 m past the floor on
    // each side.
    for (const glm::vec3& extents : {Extent, glm::vec3(0.1f), glm::vec3(0.5f, 10, 0.5f), glm::vec3(6, 0.2f, 6)}) {
        for (float x = -14; x <= 14; x += 0.37f) {
            for (float z = -14; z <= 14; z += 0.41f) {
                for (const float y : {-1.5f, -0.3f, 0.0f, 0.2f, 1.0f, 2.9f, 3.0f, 3.3f, 5.0f}) {
                    const glm::vec3 point(x, y, z);
                    dtPolyRef expected = 0;
                    glm::vec3 expectedPosition{};
                    mesh->Query->findNearestPoly(&point.x, &extents.x, DefaultFilter(), &expected, &expectedPosition.x);
                    PolyPosition nearest;
                    const bool onMesh = rcNavigationFindNearestPoly(mesh, {point, extents}, &nearest);
                    ASSERT_EQ(onMesh, expected != 0) << x << ", " << y << ", " << z;
                    // Where nothing is found there is no position to compare.
                    if (!onMesh) continue;
                    ++found;
                    ASSERT_EQ(nearest.Poly, expected) << x << ", " << y << ", " << z;
                    ASSERT_EQ(std::memcmp(&nearest.Position, &expectedPosition, sizeof expectedPosition), 0);
                }
            }
        }
    }
    EXPECT_GT(found, 10000);
}

TEST_F(WalledFloor, CutOrDamagedBytesAreRefusedOrStaySafe) {
    // Cuts the saved bytes at every seventh length from 0 on; each such start of the data must be
    // refused.
    for (size_t length = 0; length < saved.size(); length += 7) {
        EXPECT_EQ(rcNavigationLoadNavmesh(saved.data(), static_cast<int>(length)), nullptr);
    }
    std::mt19937 random(3);
    int refused = 0;
    for (int i = 0; i < 500; ++i) {
        std::vector<uint8_t> damaged = saved;
        // The XOR changes the byte whatever its value, so every copy differs from the saved one.
        // The fixed seed above makes each run damage the same places.
        damaged[random() % damaged.size()] ^= 0x41;
        Mesh* loaded = rcNavigationLoadNavmesh(damaged.data(), static_cast<int>(damaged.size()));
        refused += loaded == nullptr;
        PolyPosition point;
        // Also runs when the load was refused, so the query and the destroy below must accept a
        // null mesh.
        rcNavigationFindNearestPoly(loaded, {West, Extent}, &point);
        rcNavigationDestroyNavmesh(loaded);
    }
    EXPECT_GT(refused, 0);
}

// The nearest point on a polygon lies on an edge of its outline, which its triangles mark in their last byte. The
// offsets are those of the saved form: a header of 16 bytes, then each tile's header of 100 bytes and its arrays.
TEST_F(WalledFloor, ATileWhosePolygonsMarkNoOutlineIsRefused) {
    // Reads a count from a tile's header, where Detour keeps them from byte 24 on: 0 for polygons,
    // 1 vertices, 2 links, 3 detail meshes, 4 detail vertices, 5 detail triangles and 6 nodes of
    // the bounding tree.
    const auto count = [&](size_t tile, size_t field) {
        int32_t value;
        std::memcpy(&value, &saved[tile + 24 + 4 * field], sizeof value);
        return static_cast<size_t>(value);
    };
    std::vector<uint8_t> damaged = saved;
    for (size_t tile = 16; tile < saved.size();) {
        // Skips the header and the arrays before the detail triangles, each count times the size
        // of its element: 12 bytes for a vertex, 32 for a polygon, and so on.
        const size_t triangles = tile + 100 + 12 * count(tile, 1) + 32 * count(tile, 0) + 12 * count(tile, 2) +
                                 12 * count(tile, 3) + 12 * count(tile, 4);
        // A detail triangle is three corner indices and a byte of edge flags; a zero there marks
        // none of its edges as outline.
        for (size_t i = 0; i < count(tile, 5); ++i) damaged[triangles + 4 * i + 3] = 0;
        // The next tile begins after the triangles, 4 bytes each, and the tree nodes, 16 bytes
        // each.
        tile = triangles + 4 * count(tile, 5) + 16 * count(tile, 6);
    }
    // Fails if the offsets above met no byte that was set, in which case the load below would
    // prove nothing.
    ASSERT_NE(damaged, saved);
    EXPECT_EQ(rcNavigationLoadNavmesh(damaged.data(), static_cast<int>(damaged.size())), nullptr);
}

// A far point is finite, but the areas and distances of the queries over it are not.
TEST_F(WalledFloor, BytesThatPutAPointFarAwayAreRefusedOrStaySafe) {
    const float far = 1e30f;
    int refused = 0;
    // Overwrites one group of 4 bytes at a time, each in a fresh copy, from the first tile's
    // header up to byte 1024 at most.
    for (size_t offset = 16; offset + sizeof far <= std::min<size_t>(saved.size(), 1024); offset += sizeof far) {
        std::vector<uint8_t> damaged = saved;
        std::memcpy(&damaged[offset], &far, sizeof far);
        Mesh* loaded = rcNavigationLoadNavmesh(damaged.data(), static_cast<int>(damaged.size()));
        refused += loaded == nullptr;
        PolyPosition point;
        // A random point may fall on a polygon that the change did not reach, so several are asked
        // for.
        for (int i = 0; i < 8; ++i) rcNavigationFindRandomPoint(loaded, &point);
        rcNavigationFindNearestPoly(loaded, {West, Extent}, &point);
        rcNavigationDestroyNavmesh(loaded);
    }
    EXPECT_GT(refused, 40);
}

}
}
