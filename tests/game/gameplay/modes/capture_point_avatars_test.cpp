// Whose avatars the capture point mode makes and removes, with the real controllers of several clients.
#include "game/network/session/bot_manager.h"
#include "game/network/session/session_controller.h"
#include "tests/support/game/world_rig.h"

namespace GameCore::SessionModes {
namespace {

using ::Common::GameState;
using Network::UserId;
using Testing::AllOf;
using Testing::Kind;
using Testing::World;

class CapturePointAvatars : public Testing::WorldRig {
protected:
    // Asks the client's own bot manager, so the answer holds the bots which that client manages,
    // not all bots of the match.
    static std::vector<UserId> BotsOf(World& world) {
        std::vector<UserId> bots;
        world.Session().BotManager().GetManagedBots(world.Id(), bots);
        return bots;
    }

    // A character already marked for destruction may still be in the world, so it is left out of
    // the count.
    static size_t LivingCharacters(World& world) {
        return world.All(AllOf(Kind::Character).NoneOf(Kind::Destroy)).size();
    }

    // Its program ends; unlike the first player, it leaves the crowd behind.
    void PlayerLeaves(int index) {
        const auto world = std::next(_worlds.begin(), index);
        // Fetched before the erase, since the world can't be reached afterwards but its device
        // still has to be killed.
        Testing::Device& device = world->Device;
        // Later players move down by one: after PlayerLeaves(1), the former Player(2) is
        // Player(1).
        _worlds.erase(world);
        Engine::Loop::Step();
        Kill(device);
    }
};

TEST_F(CapturePointAvatars, EveryClientSpawnsItsOwnBotsAndEachRoundReplacesTheAvatars) {
    Begin({.Players = 2, .FillUpTo = 4, .Config = "CapturePointConfig", .RoundSeconds = 4, .BestOf = 3});
    World& master = Player(0);
    World& other = Player(1);
    // Makes sure that the second client is not the master, so bots managed there were not simply
    // left to the master.
    ASSERT_TRUE(master.Session().IsMasterClient());
    const std::vector<UserId> bots = BotsOf(other);
    ASSERT_FALSE(bots.empty());
    for (const UserId bot : bots) {
        SCOPED_TRACE(bot.ToString());
        ASSERT_TRUE(other.AvatarOf(bot));
        EXPECT_TRUE(other.AvatarOf(bot)->isLocallyManaged());
        EXPECT_TRUE(master.AvatarOf(bot));
    }

    // The handle is kept into the next round, where a disabled entity shows that the body was
    // replaced and not reused.
    const Ecs::Handle<GameEntity> firstBody = other.AvatarOf(bots.front());
    // Rounds count from 0, so 1 is the second round. All clients must have reached it before any
    // is examined.
    Await([&] {
        return std::ranges::all_of(_worlds, [](World& world) {
            return world.Manager().Controller().RoundIdx() == 1 && world.IsIn(GameState::RoundActiveStage);
        });
    });
    Engine::Loop::RunFor(0.5f);
    for (World& world : _worlds) EXPECT_EQ(LivingCharacters(world), 4u);
    EXPECT_FALSE(firstBody->IsEnabled());
    EXPECT_TRUE(other.AvatarOf(bots.front())->isLocallyManaged());
}

TEST_F(CapturePointAvatars, WhenAPlayerLeavesTheMasterRemovesItsAvatarAndTakesOverItsBots) {
    Begin({.Players = 3, .FillUpTo = 5, .Config = "CapturePointConfig"});
    // Id and bots are copied now, because Player(1) names another client once this one has left.
    const UserId leaver = Player(1).Id();
    const std::vector<UserId> bots = BotsOf(Player(1));
    ASSERT_FALSE(bots.empty());
    // Puts the avatar inside the point, so that its removal must also clear it from the point's
    // list of entities inside.
    Place(Player(1).Avatar(), {0, 0, 0});
    Engine::Loop::RunFor(1);
    GameEntity& point = *Player(0).Game().GetGroup(AllOf(Kind::CapturePoint)).GetSingleEntity();
    ASSERT_THAT(point.triggerEntriesCollector().Value->CollectedEntities(),
                testing::Contains(Player(0).AvatarOf(leaver)));

    PlayerLeaves(1);
    World& master = Player(0);
    World& third = Player(1);
    Await([&] { return !master.AvatarOf(leaver) && !third.AvatarOf(leaver); });
    Engine::Loop::RunFor(0.5f);
    for (const UserId bot : bots) {
        SCOPED_TRACE(bot.ToString());
        EXPECT_EQ(master.Session().BotManager().GetBotManager(bot), master.Id());
        ASSERT_TRUE(master.AvatarOf(bot));
        EXPECT_TRUE(master.AvatarOf(bot)->isLocallyManaged());
        // Managing the bots is not enough: the master must also have the brain that drives them.
        EXPECT_TRUE(master.AvatarOf(bot)->hasAiBrain());
    }
    // Five characters were in the match and only the leaver's is gone; its bots stay.
    for (World& world : _worlds) EXPECT_EQ(LivingCharacters(world), 4u);
    for (const auto& inside : point.triggerEntriesCollector().Value->CollectedEntities())
        EXPECT_NE(inside->owner().Id, leaver);
}

}
}
