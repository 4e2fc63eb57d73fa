#include "game/gameplay/combat/interaction/targeting.h"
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

}
}
