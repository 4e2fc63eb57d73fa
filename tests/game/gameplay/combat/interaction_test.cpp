#include "game/gameplay/combat/interaction/interaction_manager.h"
#include "game/gameplay/combat/interaction/targeting.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "tests/game/ecs/systems/match_world.h"

namespace Entities::EntitySystems {
namespace {

using namespace GameCore::InteractionSystem::InterestManagement;

using Targeting = MatchWorld;

TEST_F(Targeting, AnEnemyInTheConeIsTheTargetUntilAWallComesBetween) {
    Begin({.Players = 3});
    GameEntity& avatar = Player(0).Avatar();
    const auto targetFrom = [&](float x, Vector3 enemyAt) {
        Place(avatar, {x, 0, -5});
        Face(avatar, Engine::Axis::Forward);
        Place(Player(2).Avatar(), {x, 0, -3});
        Place(Player(1).Avatar(), enemyAt);
        RunFor(0.5f);
        GameEntity* target = nullptr;
        avatar.targetingManager().Value->TryGetPriorityTarget(target);
        return target;
    };
    EXPECT_EQ(targetFrom(0, {0, 0, 4}), Player(0).AvatarOf(Player(1).Id()));
    EXPECT_EQ(targetFrom(10, {10, 0, 4}), nullptr);
    EXPECT_EQ(targetFrom(0, {0, 0, -9}), nullptr);
}

// A line of sight asked again, or back from its far end, answers as a cast would now: a wall that moves, goes or comes
// between the two asks changes the answer, and a line that leaves a box is blocked only the way back, as a ray does not
// meet a box that it starts in.
TEST_F(Targeting, SightAskedAgainOrBackAnswersAsACastWouldNow) {
    Begin({.Players = 1});
    auto& sight = Player(0).Get<GameLayer::Interaction::InteractionManager>();
    const Engine::Ref<Engine::Node> wall = Engine::Node::Create("Wall");
    wall->SetLayer(Engine::LayerByName("Environment"));
    wall->GetTransform().SetPosition({40, 1, 0});
    wall->AddComponent<Engine::BoxCollider>()->SetSize({2, 2, 2});
    Engine::Physics::SyncTransforms();
    const Vector3 inside(40, 1, 0), east(40, 1, 6), west(40, 1, -6);

    EXPECT_FALSE(sight.HasVisibility(east, west)) << "through the box";
    EXPECT_FALSE(sight.HasVisibility(west, east)) << "back through the box";
    EXPECT_TRUE(sight.HasVisibility(inside, east)) << "out of the box";
    EXPECT_FALSE(sight.HasVisibility(east, inside)) << "into the box";
    EXPECT_TRUE(sight.HasVisibility(inside, east)) << "out of the box again";

    wall->GetTransform().SetPosition({40, 1, 20});
    Engine::Physics::SyncTransforms();
    EXPECT_TRUE(sight.HasVisibility(east, west)) << "once the box has moved away";
    EXPECT_TRUE(sight.HasVisibility(west, east));
    wall->GetTransform().SetPosition({40, 1, 0});
    Engine::Physics::SyncTransforms();
    EXPECT_FALSE(sight.HasVisibility(west, east)) << "once it is back";
    wall->SetActive(false);
    EXPECT_TRUE(sight.HasVisibility(west, east)) << "once it is gone";
    EXPECT_TRUE(sight.HasVisibility(east, west));
}

// More lines than the memo has room for, in one step: each, asked again and back from its far end, answers as a cast
// would, whether its answer was kept or its run of slots was full. A line is blocked where it passes through the box.
TEST_F(Targeting, ManyLinesOfSightInAStepEachAnswerAsACastWould) {
    Begin({.Players = 1});
    auto& sight = Player(0).Get<GameLayer::Interaction::InteractionManager>();
    const Engine::Ref<Engine::Node> wall = Engine::Node::Create("Wall");
    wall->SetLayer(Engine::LayerByName("Environment"));
    wall->GetTransform().SetPosition({40, 1, 0});
    wall->AddComponent<Engine::BoxCollider>()->SetSize({2, 2, 2});
    Engine::Physics::SyncTransforms();
    struct Line {
        Vector3 From, To;
        bool Visible;
    };
    std::vector<Line> lines;
    for (int i = 0; i < 600; ++i) {
        const float side = float(i % 60 - 30) * 0.05f + 0.013f, height = 0.6f + float(i / 60) * 0.08f;
        lines.push_back({{40 + side, height, -6}, {40 + side, height, 6}, std::abs(side) > 1});
    }
    for (int round = 0; round < 3; ++round) {
        for (const Line& line : lines) {
            const bool visible =
                round < 2 ? sight.HasVisibility(line.From, line.To) : sight.HasVisibility(line.To, line.From);
            EXPECT_EQ(visible, line.Visible) << "round " << round << " at " << line.From.x << " " << line.From.y;
        }
    }
}

// Writes "+A" for an entry and "-A" for an exit, and fails on the exit of C.
struct Notices final : IInterestGroupListener<GameEntity> {
    void OnEnter(GameEntity& entity) override { Text += "+" + entity.viewKey().Value; }
    void OnExit(GameEntity& entity) override {
        Text += "-" + entity.viewKey().Value;
        if (Text.back() == 'C') throw Engine::Error("A listener failed");
    }
    std::string Take() { return std::exchange(Text, {}); }

    std::string Text;
};

TEST(Interest, GroupsHearOfExitsThenEntriesWithinTheirRadius) {
    GameContext game;
    const auto at = [&](const char* name, float z) {
        GameEntity& entity = game.CreateEntity();
        entity.AddViewKey(name);
        entity.AddPosition({0, 0, z});
        return &entity;
    };
    GameEntity *a = at("A", 5), *b = at("B", 7), *c = at("C", 9), *far = at("D", 12);
    const auto inner = std::make_shared<Notices>(), outer = std::make_shared<Notices>();
    GameLayer::Interaction::GameInterestManager interest(*at("Self", 0));
    interest.CreateGroup("outer", 10, outer);
    interest.CreateGroup("inner", 5, inner);
    const auto refresh = [&](std::vector<GameEntity*> around) {
        interest.RefreshWithDistanceSort(around, around.size());
    };

    refresh({far, c, b});
    EXPECT_EQ(inner->Take(), "");
    EXPECT_EQ(outer->Take(), "+C+B");

    EXPECT_THROW(refresh({b, a}), InterestListenerErrors);
    EXPECT_EQ(inner->Take(), "+A");
    EXPECT_EQ(outer->Take(), "-C+A");

    refresh({a});
    EXPECT_EQ(outer->Take(), "-B");
}

// The interest system casts a line of sight only to these.
TEST(Interest, OnlyWhatSomeGroupWouldTakeIsOfInterest) {
    GameContext game;
    const auto at = [&](const char* name, std::optional<float> z) -> GameEntity& {
        GameEntity& entity = game.CreateEntity();
        entity.AddViewKey(name);
        if (z) entity.AddPosition({0, 0, *z});
        return entity;
    };
    GameLayer::Interaction::GameInterestManager interest(at("Self", 0));
    const auto named = [](char letter) {
        return [letter](GameEntity&, GameEntity& entity) { return entity.viewKey().Value[0] == letter; };
    };
    EXPECT_FALSE(interest.IsOfInterest(at("A", 1)));
    interest.CreateGroup("near", 5, std::make_shared<Notices>(), named('A'));
    interest.CreateGroup("far", 10, std::make_shared<Notices>(), named('B'));
    struct Case {
        const char* name;
        std::optional<float> z;
        bool wanted;
    };
    for (const Case& c : {Case{"A", 3, true},
                          {"A", -5, true},
                          {"A", 7, false},
                          {"B", 7, true},
                          {"B", 10, true},
                          {"B", 12, false},
                          {"C", 1, false},
                          {"B", std::nullopt, false}}) {
        SCOPED_TRACE(std::string(c.name) + " at " + (c.z ? std::to_string(*c.z) : "nowhere"));
        EXPECT_EQ(interest.IsOfInterest(at(c.name, c.z)), c.wanted);
    }
}

}
}
