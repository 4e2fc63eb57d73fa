/*
 * Walks an agent round a wall on a surface made from content, and checks what it reports about its
 * path before it moves.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include <gtest/gtest.h>

#include "platform/assets/content.h"
#include "platform/assets/instantiate.h"
#include "platform/base/loop.h"

namespace Engine {
namespace {

TEST(NavMeshAgent, WalksRoundAWallOfItsSurface) {
    Content::AddText("yard", R"(
children:
  - {NavMeshSurface: {}, MeshRenderer: {mesh: {pieces: [{box: [20, 1, 20], at: [0, -0.5, 0]}, {box: [2, 6, 10]}]}}}
  - {position: [-5, 1, 0], NavMeshAgent: {baseOffset: 1}})");
    const auto agent = InstantiateContent("yard")->GetComponentInChildren<NavMeshAgent>();
    // The floor ends at x = 10, so nothing near this point can be walked on.
    EXPECT_FALSE(agent->SetDestination({50, 0, 0}));
    EXPECT_EQ(agent->RemainingDistance(), Infinity);

    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Complete);
    // Straight across is 10 m; round the wall's end at z = 5 it is about 6.4 + 2 + 6.4 = 14.8 m.
    EXPECT_GT(agent->RemainingDistance(), 14);
    Loop::RunFor(6);
    // The node stands baseOffset above the floor, hence y = 1.
    EXPECT_LT(Distance(agent->GetTransform().Position(), {5, 1, 0}), 0.11f);
}

}
}
