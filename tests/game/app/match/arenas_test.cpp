/*
 * Loads the scenery of one arena at a time and measures it as players and bots would meet it. The
 * fixture opens the scene with its own start-up turned off and keeps its spawn points. The tests
 * then hold those points against the walkable mesh, cast rays from them through the physics world,
 * and save pictures for the eye. The capture point suite works on the mesh alone: it finds paths
 * between many places on both sides of the point and measures how near each path comes to it.
 */
#include <gtest/gtest.h>

#include "game/app/match/game_scene.h"
#include "game/ecs/entities/scene_objects/scene_object_manager.h"
#include "game/gameplay/bots/navigation/recast_manager.h"
#include "platform/assets/scene_loading.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "tests/support/game/ui_rig.h"

namespace ArenasTest {

using namespace Engine;
using namespace GameCore::SpawnManagement;
using namespace Plugins::RecastNavigation;
using Recast::Vessin::RecastManager;

// Added to a spawn position, so that rays start 1.4 above it instead of at the ground, where a low
// step or the floor itself would stop them.
constexpr Vector3 Chest{0, 1.4f, 0};

struct Arena {
    std::string Scene;
    int Players;
};

class Arenas : public testing::TestWithParam<Arena> {
protected:
    // The scenery alone: the match's services need a room.
    Arenas() {
        // The wrapper scene must be registered before LoadScene asks for it. It takes the arena in
        // whole and changes just the autoRun setting of its context.
        Content::AddText("scenes/Empty",
                         "{use: /scenes/" + GetParam().Scene + ", set: {Context: {SceneContext: {autoRun: false}}}}");
        LoadScene("Empty");
        _spawns = FindComponents<MapSpawnPointsPreset>().at(0)->SpawnPoints();
    }

    // Moves the scene's first camera, so each call must give the full view. The arena's name goes
    // in front, which keeps the pictures of different arenas apart.
    void Picture(const std::string& name, Vector3 from, Vector3 to) const {
        Transform& camera = FindComponents<Camera>().at(0)->GetTransform();
        camera.SetPosition(from);
        camera.LookAt(to);
        _ui.Picture(GetParam().Scene + "_" + name);
    }

    Testing::UiRig _ui;
    std::vector<SpawnPointInfo> _spawns;
};

TEST_P(Arenas, EveryPlayerHasASpawnPointOnTheWalkableGround) {
    // FindNearestPoly is static and answers from the mesh loaded here, so this comes before the
    // loop.
    RecastManager::LoadNavigation(Recast::Vessin::NavMeshData::Loaded().at(0)->RawData());
    EXPECT_GE(std::ssize(_spawns), GetParam().Players);
    for (const SpawnPointInfo& spawn : _spawns) {
        RecastTypes::PolyPosition nearest;
        ASSERT_TRUE(RecastManager::FindNearestPoly(spawn.Position(), nearest));
        // The distance is taken in three dimensions, so a point that floats above the ground or is
        // sunk into it fails as well as one beside it.
        EXPECT_LT(glm::distance(nearest.Position, spawn.Position()), 0.25f);
    }
}

TEST_P(Arenas, NoShotLeavesTheArena) {
    for (const SpawnPointInfo& spawn : _spawns) {
        // Steps of 2 degrees make 180 level rays from each point. A ray that meets nothing within
        // 100 has found a gap in the arena's edge.
        for (float yaw = 0; yaw < 360; yaw += 2) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(spawn.Position() + Chest, Euler(0, yaw, 0) * Axis::Forward, hit, 100));
        }
    }
    // The way the first spawn point faces. The first picture is taken from 3 behind the point and
    // 3 above it, looking at a spot 20 ahead.
    const Vector3 ahead = Euler(0, _spawns[0].Rotation(), 0) * Axis::Forward;
    Picture("spawn", _spawns[0].Position() + Vector3(0, 3, 0) - ahead * 3.0f, _spawns[0].Position() + ahead * 20.0f);
    Picture("field", {-5, 3.2f, -14}, {1, 2, 0});
    Picture("above", {20, 42, -44}, {0, 0, -4});
}

TEST_P(Arenas, TeamsDoNotSpawnInEachOthersSight) {
    for (const SpawnPointInfo& first : _spawns) {
        for (const SpawnPointInfo& second : _spawns) {
            // Everyone is an enemy at a point of no team, as in deathmatch.
            const bool isEnemy =
                first.PointFlags() != second.PointFlags() || first.PointFlags() == SpawnPointFlags::Player;
            // Addresses are compared, not positions, so two separate points at the same place are
            // still checked against each other.
            if (&first == &second || !isEnemy) continue;
            // Linecast is true when something stands between the two ends, so a hit here means
            // that the line of sight is blocked.
            EXPECT_TRUE(Physics::Linecast(first.Position() + Chest, second.Position() + Chest))
                << first.Position().x << "," << first.Position().z << " sees " << second.Position().x << ","
                << second.Position().z;
        }
    }
}

// The arenas of the capture point mode.
class CapturePointArenas : public Arenas {};

// Bots wander between random places, so a point that lies on every way from one half to the other is crossed by every
// bot that wanders over, and the teams meet on it.
TEST_P(CapturePointArenas, EveryWayBetweenTheHalvesCrossesTheCapturePoint) {
    Ref<SphereCollider> point;
    for (const auto& object : FindComponents<GameCore::SceneObjects::SceneObject>()) {
        if (std::ranges::find(object->Tags(), "capture_point") != object->Tags().end())
            point = object->GetComponent<SphereCollider>();
    }
    ASSERT_TRUE(point) << "no capture point";
    const Vector3 middle = point->GetTransform().Position();
    // A mesh object of its own, since the paths below are asked of an instance and not of the
    // static manager.
    RecastNavigation mesh(Recast::Vessin::NavMeshData::Loaded().at(0)->RawData());
    // Open places across the whole of each half, nearer and further from the middle.
    std::vector<Vector3> near, far;
    // Nine values of x and three distances make 27 wanted places on each side of the point.
    for (float x = -20; x <= 20; x += 5) {
        for (const float z : {10.0f, 18.0f, 26.0f}) {
            for (const float side : {-1.0f, 1.0f}) {
                RecastTypes::PolyPosition place;
                const Vector3 wanted = middle + Vector3(x, 0, side * z);
                // The nearest walkable place may lie far from the wanted one, for instance when
                // that is inside a wall. Such places are dropped, so that one spot is not counted
                // for several.
                if (!mesh.FindNearestPoly(wanted, place) || glm::distance(place.Position, wanted) > 1) continue;
                (side < 0 ? near : far).push_back(place.Position);
            }
        }
    }
    // At least 20 of the 27 must remain on each side. With an empty list the loops below would
    // find no misses and prove nothing.
    ASSERT_GE(near.size(), 20u);
    ASSERT_GE(far.size(), 20u);
    // Heights are left out, so a path over a ramp or a step is measured as seen from above.
    const auto ground = [](Vector3 place) { return Vector3(place.x, 0, place.z); };
    // Gives the least distance from the middle to the path, taken over its segments. A path of
    // fewer than two points has no segment and gives Infinity, which counts as a miss.
    const auto closestOnTheWay = [&](const std::vector<Vector3>& path) {
        float closest = Infinity;
        for (size_t i = 1; i < path.size(); ++i) {
            const Vector3 a = ground(path[i - 1]), along = ground(path[i]) - a, toMiddle = ground(middle) - a;
            // How far along the segment the nearest spot lies, from 0 to 1. With a segment from
            // (0, 0) to (10, 0) and the middle at (4, 3), it is 40 / 100 = 0.4, and the distance
            // is 3. The lower bound on the divisor keeps a segment of no length from dividing by
            // zero.
            const float share =
                std::clamp(glm::dot(toMiddle, along) / std::max(glm::dot(along, along), 1e-6f), 0.f, 1.f);
            closest = std::min(closest, glm::distance(toMiddle, along * share));
        }
        return closest;
    };
    int misses = 0;
    std::pair<Vector3, Vector3> example;
    for (const Vector3& from : near) {
        for (const Vector3& to : far) {
            std::vector<Vector3> path;
            ASSERT_TRUE(mesh.TryFindPath(from, to, path, NavQuerySettings::Default));
            // The count goes up after it is read, so the first miss reads 0 and goes on to be
            // stored as the example, while later ones are counted and skipped.
            if (closestOnTheWay(path) < point->Radius() || misses++) continue;
            example = {from, to};
        }
    }
    EXPECT_EQ(misses, 0) << "of " << near.size() * far.size() << " ways, such as " << example.first.x << ","
                         << example.first.z << " to " << example.second.x << "," << example.second.z;
}

// The number is the least count of spawn points that the scene must offer.
INSTANTIATE_TEST_SUITE_P(All, Arenas, testing::Values(Arena{"Foundry", 8}, Arena{"Outpost", 16}, Arena{"Reactor", 8}),
                         [](const auto& info) { return info.param.Scene; });
// The derived suite runs its own test alone. Those declared for Arenas are not repeated for it.
INSTANTIATE_TEST_SUITE_P(All, CapturePointArenas, testing::Values(Arena{"Reactor", 8}),
                         [](const auto& info) { return info.param.Scene; });

}
