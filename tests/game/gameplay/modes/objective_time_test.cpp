// The time that players spend inside a capture point goes into the proofs of the result, so every client must have the
// same figure for it, though each sees the others' avatars a little late.
#include "game/network/core/network_buffer_writer.h"
#include "game/network/session/session_controller.h"
#include "tests/support/game/world_rig.h"

namespace GameCore::SessionModes {
namespace {

using ::Common::GameState;
using ::Common::GameStatisticKey;
using CommonGameStatistics::GameStatistics::IUserStatisticsManager;
using Network::UserId;

class ObjectiveTime : public Testing::WorldRig {
protected:
    static float ObjectiveOf(Testing::World& world, UserId user) {
        return world.Get<IUserStatisticsManager>().GetById(user, GameStatisticKey::Objective).Value;
    }
};

// The round ends by its time while the second player stands in the point, which the first one saw it enter late.
TEST_F(ObjectiveTime, EveryClientProvesTheTimeThatTheAvatarsManagerCounted) {
    Begin({.Players = 2, .Config = "CapturePointConfig", .RoundSeconds = 6});
    const UserId stander = Player(1).Id();
    Place(Player(1).Avatar(), {0, 0, 0});
    Await([&] {
        return std::ranges::all_of(_worlds,
                                   [](Testing::World& world) { return world.IsIn(GameState::GameResultSuccess); });
    });

    EXPECT_GT(ObjectiveOf(Player(1), stander), 3);
    for (const UserId user : Player(0).Session().Users()) {
        SCOPED_TRACE(user.ToString());
        EXPECT_EQ(ObjectiveOf(Player(0), user), ObjectiveOf(Player(1), user));
        const auto& mine = Player(0).Manager().GameResult().CollectedUserStats();
        const auto& theirs = Player(1).Manager().GameResult().CollectedUserStats();
        ASSERT_TRUE(mine.Contains(user) && theirs.Contains(user));
        EXPECT_EQ(mine.At(user), theirs.At(user));
        EXPECT_EQ(mine.At(user).GetHashCode(), theirs.At(user).GetHashCode());
    }

    // A client speaks only for what it manages, and only the master for the teams.
    const UserId forger = Player(0).Id();
    ASSERT_TRUE(Player(0).Session().IsMasterClient());
    const float before = ObjectiveOf(Player(1), stander);
    const auto send = [](Testing::World& from, auto users, auto teams) {
        auto& buffer = Network::Buffers::NetworkBufferWriter::GetForShortUse();
        MessagePack::Writer writer(buffer);
        writer.WriteArrayHeader(users.size());
        for (const auto& [user, seconds] : users) writer.WriteAll(user, seconds);
        writer.WriteArrayHeader(teams.size());
        for (const auto& [team, points] : teams) writer.WriteAll(team, points);
        from.Session().NetworkChannel().SendEventToOther(::Common::Network::EventCode::ObjectiveTotals, {},
                                                         buffer.RawWrittenSegment(), true);
    };
    using Users = std::vector<std::pair<UserId, float>>;
    using Teams = std::vector<std::pair<int, float>>;
    send(Player(0), Users{{stander, 999.0f}, {forger, NAN}, {forger, 2.5f}}, Teams{{0, 4.0f}, {1, 3.0f}});
    send(Player(1), Users{}, Teams{{0, 9.0f}});
    Engine::Loop::RunFor(0.5f);
    EXPECT_EQ(ObjectiveOf(Player(1), stander), before);
    EXPECT_EQ(ObjectiveOf(Player(1), forger), 2.5f);
    const auto pointsOf = [](Testing::World& world, int team) {
        return world.Get<CommonGameStatistics::GameStatistics::ITeamsStatisticsManager>()
            .GetById(team, GameStatisticKey::Points)
            .Value;
    };
    EXPECT_EQ(pointsOf(Player(1), 0), 4);
    EXPECT_EQ(pointsOf(Player(1), 1), 3);
    EXPECT_NE(pointsOf(Player(0), 0), 9);
}

}
}
