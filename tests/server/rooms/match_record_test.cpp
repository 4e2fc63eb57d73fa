#include <gtest/gtest.h>

#include "server/matches/hosted_matches.h"

namespace Server {
namespace {

TEST(MatchRecord, AReusedRoomNameFindsTheMatchThatThePlayerWasIn) {
    std::int64_t now = 100;
    MatchRecord record([&] { return now; });
    const MatchRecord::MatchId first = record.Open("r", "deathmatch");
    record.Enter(first, "A");
    now = 105;
    record.Enter(first, "B");
    now = 300;
    record.Close(first);
    now = 400;
    const MatchRecord::MatchId second = record.Open("r", "simple");
    record.Enter(second, "C");
    record.Enter(second, "A");
    record.Leave(second, "A");

    EXPECT_EQ(record.Find("r", "B")->Mode, "deathmatch");
    EXPECT_EQ(record.Find("r", "A")->Mode, "simple");
    EXPECT_FALSE(record.Find("r", "D"));
    EXPECT_FALSE(record.Find("s", "A"));

    const HostedMatch earlier = *record.Find("r", "B");
    EXPECT_EQ(earlier.EndedAt, 300);
    EXPECT_EQ(earlier.FindMember("B")->EnteredAt, 105);
    EXPECT_FALSE(earlier.HasOthersPresent("A"));
    const HostedMatch later = *record.Find("r", "A");
    EXPECT_NE(later.Key, earlier.Key);
    EXPECT_TRUE(later.HasOthersPresent("A"));
    EXPECT_FALSE(later.HasOthersPresent("C"));
}

// However many rooms come and go, the record holds the open ones and a bounded number of closed ones.
TEST(MatchRecord, ClosedMatchesAreForgottenInTheOrderThatTheyEnded) {
    std::int64_t now = 0;
    MatchRecord record([&] { return now; }, {.MillisecondsKeptAfterEnd = 60, .MostEndedMatches = 3});
    const MatchRecord::MatchId open = record.Open("open", "deathmatch");
    record.Enter(open, "A");
    now = 10;
    for (int room = 0; room < 1000; ++room) {
        const MatchRecord::MatchId match = record.Open("closed" + std::to_string(room), "deathmatch");
        record.Enter(match, "A");
        record.Close(match);
    }
    EXPECT_EQ(record.Count(), 1u + 3u);
    EXPECT_TRUE(record.Find("closed999", "A"));
    EXPECT_FALSE(record.Find("closed996", "A"));

    now = 80;
    record.Close(record.Open("late", "deathmatch"));
    EXPECT_EQ(record.Count(), 2u);
    EXPECT_TRUE(record.Find("open", "A"));
}

TEST(MatchRecord, ARoomWritesDownABoundedNumberOfPlayers) {
    MatchRecord record([] { return 0; }, {.MostMembersPerMatch = 2});
    const MatchRecord::MatchId match = record.Open("r", "deathmatch");
    for (const char* player : {"A", "B", "C"}) record.Enter(match, player);
    EXPECT_TRUE(record.Find("r", "B"));
    EXPECT_FALSE(record.Find("r", "C"));
}

}  // namespace
}  // namespace Server
