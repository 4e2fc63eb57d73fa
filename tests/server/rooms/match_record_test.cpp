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

// A player is counted for the times that he was in the room, and a stream of comings and goings is not written down
// without end.
TEST(MatchRecord, APlayerIsCountedForTheTimesThatHeWasInTheRoom) {
    std::int64_t now = 0;
    MatchRecord record([&] { return now; }, {.MostStaysPerMember = 3});
    const MatchRecord::MatchId id = record.Open("r", "deathmatch");
    record.Enter(id, "A");
    for (const std::int64_t time : {10, 30, 40, 70, 100, 130, 200}) {
        now = time;
        if (record.Find("r", "A")->FindMember("A")->IsPresent) {
            record.Leave(id, "A");
        } else {
            record.Enter(id, "A");
        }
    }
    // In for 0-10, 30-40, 70-100 and 130-200, of which the fourth is not counted.
    const HostedMatch match = *record.Find("r", "A");
    const HostedMatch::Member& member = *match.FindMember("A");
    EXPECT_EQ(member.MillisecondsIn(80), 10 + 10 + 10);
    EXPECT_EQ(member.MillisecondsIn(500), 10 + 10 + 30);
    EXPECT_EQ(member.Stays.size(), 3u);
    now = 300;
    record.Close(id);
    EXPECT_EQ(record.Find("r", "A")->FindMember("A")->MillisecondsIn(500), 10 + 10 + 30);
}

}  // namespace
}  // namespace Server
