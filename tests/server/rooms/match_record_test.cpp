#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>

#include "server/matches/hosted_matches.h"
#include "tests/support/log_capture.h"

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
    const MatchRecord::MatchId late = record.Open("late", "deathmatch");
    record.Enter(late, "B");
    record.Close(late);
    EXPECT_EQ(record.Count(), 2u);
    EXPECT_TRUE(record.Find("open", "A"));
}

// One account opens and closes rooms as fast as it can, alone or with others: it pushes out only its own matches, and
// those of others that it was in stay for them.
TEST(MatchRecord, OneAccountsStreamOfRoomsPushesOutOnlyItsOwnMatches) {
    std::int64_t now = 0;
    MatchRecord record([&] { return now; });
    const MatchRecord::MatchId honest = record.Open("honest", "deathmatch");
    record.Enter(honest, "A");
    record.Enter(honest, "B");
    const MatchRecord::MatchId shared = record.Open("shared", "deathmatch");
    record.Enter(shared, "C");
    record.Enter(shared, "X");
    now = 180'000;
    record.Close(honest);
    record.Close(shared);
    for (int room = 0; room < 20001; ++room) {
        const MatchRecord::MatchId match = record.Open("x" + std::to_string(room), "deathmatch");
        record.Enter(match, "X");
        record.Close(match);
    }
    EXPECT_TRUE(record.Find("honest", "A"));
    EXPECT_TRUE(record.Find("honest", "B"));
    EXPECT_TRUE(record.Find("shared", "C"));
    EXPECT_TRUE(record.Find("x20000", "X"));
    EXPECT_EQ(record.Count(), 2u + MatchRecordLimits{}.MostEndedMatchesPerPlayer);
}

// Many accounts, as from many addresses, that each keep as many matches as they may: when all together reach the
// bound of the record, those who keep the most let go first.
TEST(MatchRecord, AtItsBoundTheRecordForgetsTheMatchesOfThoseWhoKeepTheMost) {
    std::int64_t now = 0;
    MatchRecord record([&] { return now; }, {.MostEndedMatchesPerPlayer = 5, .MostEndedMatches = 50});
    const auto play = [&](const std::string& room, std::initializer_list<const char*> players) {
        const MatchRecord::MatchId match = record.Open(room, "deathmatch");
        for (const char* player : players) record.Enter(match, player);
        ++now;
        record.Close(match);
    };
    play("a1", {"A"});
    play("a2", {"A", "B"});
    for (int account = 0; account < 10; ++account) {
        const std::string player = "X" + std::to_string(account);
        for (int room = 0; room < 10; ++room) play(player + "-" + std::to_string(room), {player.c_str()});
    }
    EXPECT_EQ(record.Count(), 50u);
    EXPECT_TRUE(record.Find("a1", "A"));
    EXPECT_TRUE(record.Find("a2", "B"));
    EXPECT_FALSE(record.Find("X0-4", "X0"));  // Beyond the five that each keeps.
    EXPECT_TRUE(record.Find("X9-9", "X9"));

    // A player's later matches push out only those that nobody else keeps.
    for (int room = 0; room < 5; ++room) play("b" + std::to_string(room), {"B"});
    EXPECT_TRUE(record.Find("a2", "B"));
    for (int room = 0; room < 4; ++room) play("a-later" + std::to_string(room), {"A"});
    EXPECT_FALSE(record.Find("a1", "A"));
    EXPECT_TRUE(record.Find("a2", "A"));
    play("a-last", {"A"});
    EXPECT_FALSE(record.Find("a2", "B"));
    EXPECT_EQ(record.Count(), 50u);
}

// Strangers' accounts that all come into each of their rooms make matches far larger than a game's, each kept by
// every one of them: the record bounds what its closed matches hold, and not only their number, and those who keep
// the most still let go first.
TEST(MatchRecord, ClosedMatchesHoldABoundedNumberOfPlayersAndStays) {
    std::int64_t now = 0;
    const MatchRecordLimits limits{.MostEndedEntries = 5000};
    MatchRecord record([&] { return now; }, limits);
    const MatchRecord::MatchId honest = record.Open("honest", "deathmatch");
    record.Enter(honest, "A");
    record.Enter(honest, "B");
    ++now;
    record.Close(honest);
    for (int room = 0; room < 200; ++room) {
        const MatchRecord::MatchId match = record.Open("x" + std::to_string(room), "deathmatch");
        for (std::size_t stranger = 0; stranger < limits.MostMembersPerMatch; ++stranger) {
            record.Enter(match, "X" + std::to_string(stranger));
            record.Leave(match, "X" + std::to_string(stranger));
        }
        ++now;
        record.Close(match);
    }
    EXPECT_TRUE(record.Find("honest", "A"));
    EXPECT_TRUE(record.Find("x199", "X0"));
    EXPECT_LE(record.Count(), 1 + limits.MostEndedEntries / (2 * limits.MostMembersPerMatch));
}

TEST(MatchRecord, ARoomWritesDownABoundedNumberOfPlayers) {
    MatchRecord record([] { return 0; }, {.MostMembersPerMatch = 2});
    const MatchRecord::MatchId match = record.Open("r", "deathmatch");
    for (const char* player : {"A", "B", "C"}) record.Enter(match, player);
    EXPECT_TRUE(record.Find("r", "B"));
    EXPECT_FALSE(record.Find("r", "C"));
}

// Strangers' accounts that pass through a room one after another do not keep out the players who come later, nor push
// out those who have played.
TEST(MatchRecord, AStreamOfAccountsThroughARoomKeepsOutNobodyWhoPlays) {
    std::int64_t now = 0;
    MatchRecord record([&] { return now; });
    const MatchRecord::MatchId match = record.Open("r", "deathmatch");
    record.Enter(match, "A");
    now = 60'000;
    record.Leave(match, "A");
    record.Enter(match, "B");
    for (int stranger = 0; stranger < 200; ++stranger) {
        const std::string player = "X" + std::to_string(stranger);
        record.Enter(match, player);
        now += 100;
        record.Leave(match, player);
    }
    record.Enter(match, "C");
    now += 60'000;
    for (const char* player : {"A", "B", "C"}) {
        EXPECT_TRUE(record.Find("r", player)) << player;
    }
    const HostedMatch kept = *record.Find("r", "C");
    EXPECT_EQ(kept.FindMember("A")->MillisecondsIn(now), 60'000);
    EXPECT_LE(kept.Members.size(), MatchRecordLimits{}.MostMembersPerMatch);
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

// Only what changes a match is handed over to be written down, and a match shared stays as it was while it is held.
TEST(MatchRecord, OnlyRealChangesAreHandedOverAndASharedMatchStaysAsItWas) {
    std::int64_t now = 100;
    MatchRecord record([&] { return now; }, {.MostMembersPerMatch = 2});
    record.Restore({});
    const MatchRecord::MatchId id = record.Open("r", "deathmatch");
    record.Enter(id, "A");
    record.Enter(id, "B");
    const MatchRecord::Changes opened = record.TakeChanges();
    EXPECT_EQ(opened.Kept, std::vector{id});
    EXPECT_EQ(opened.Seen.At, 100);
    const std::shared_ptr<const HostedMatch> shared = record.Share(id);

    // In the room already, not in it, or with no place left: nothing changes.
    now = 200;
    record.Enter(id, "A");
    record.Leave(id, "C");
    record.Enter(id, "C");
    EXPECT_TRUE(record.TakeChanges().IsEmpty());

    record.Leave(id, "A");
    record.Enter(id, "C");
    EXPECT_TRUE(shared->FindMember("A")->IsPresent);
    EXPECT_FALSE(shared->FindMember("C"));
    EXPECT_EQ(record.TakeChanges().Kept, std::vector{id});
    EXPECT_FALSE(record.Share(id)->FindMember("A"));
    EXPECT_TRUE(record.Share(id)->FindMember("C")->IsPresent);
    EXPECT_EQ(record.Find("r", "C")->Members.size(), 2u);
    record.Close(id);
    EXPECT_TRUE(record.Share(id)->EndedAt);
    EXPECT_FALSE(shared->EndedAt);
}

// The record's clock is the room service's, which on the game's own loop is the loop's clock, read by nothing but the
// loop's thread. The writer, on a thread of its own, takes the moment that the room service last told of.
TEST(MatchRecord, TheWriterReadsNoClockButTakesTheMomentThatTheRoomServiceLastSaw) {
    const std::thread::id service = std::this_thread::get_id();
    std::atomic<bool> readElsewhere = false;
    std::int64_t now = 100;
    MatchRecord record([&] {
        if (std::this_thread::get_id() != service) readElsewhere = true;
        return now;
    });
    record.Restore({});
    const MatchRecord::MatchId id = record.Open("r", "deathmatch");
    record.Enter(id, "A");
    now = 400;
    record.See();
    now = 900;  // Not yet seen.

    MatchRecord::Changes changes;
    std::thread([&] {
        changes = record.TakeChanges();
        record.AwaitChanges({}, std::chrono::milliseconds(1));
        record.TakeChanges();
    }).join();
    EXPECT_FALSE(readElsewhere);
    EXPECT_EQ(changes.Kept, std::vector{id});
    EXPECT_EQ(changes.Seen.At, 400);
}

// The writer is woken for each change, and for the moment alone only while a match is being played, whose end a
// kill would cut: closed matches alone change only when their time is over, which the room service's next round finds.
TEST(MatchRecord, TheWriterHasSomethingToWriteOnlyWhenTheRecordChangesOrAMatchIsPlayed) {
    std::int64_t now = 100;
    MatchRecord record([&] { return now; }, {.MillisecondsKeptAfterEnd = 600});
    record.Restore({});
    const auto due = [&] { return record.AwaitChanges({}, std::chrono::milliseconds(1)); };
    EXPECT_FALSE(due());
    const MatchRecord::MatchId id = record.Open("r", "deathmatch");
    record.Enter(id, "A");
    EXPECT_TRUE(due());
    record.TakeChanges();
    EXPECT_TRUE(due()) << "a match is being played";
    now = 200;
    record.Close(id);
    record.TakeChanges();
    for (now = 300; now <= 800; now += 100) {
        record.See();
        EXPECT_FALSE(due()) << now;
    }
    now = 801;
    record.See();
    EXPECT_TRUE(due());
    EXPECT_EQ(record.TakeChanges().Forgotten, std::vector{id});
    EXPECT_FALSE(due());
}

// A restart takes back what was written down. The matches that the stop cut end where the server last saw them, and
// the closed ones are kept for their time of the server's running, whatever the stops between.
TEST(MatchRecord, AStopIsNeitherPlayNorTimeAfterTheEnd) {
    std::int64_t now = 10'000;
    const MatchRecordLimits limits{.MillisecondsKeptAfterEnd = 600};
    MatchRecord record([&] { return now; }, limits);
    const HostedMatch cut{"k1", "cut", "deathmatch", 1000, std::nullopt, {{"A", 1000, true, {{1000, std::nullopt}}}}};
    // Written down in a part of the changes after the last whole write: it was so at a moment after it.
    const HostedMatch late{"k2", "late", "deathmatch", 1000, std::nullopt, {{"B", 1600, true, {{1600, std::nullopt}}}}};
    const HostedMatch ended{"k3", "ended", "deathmatch", 1000, 1400, {{"C", 1000, false, {{1000, 1400}}}}};
    record.Restore({{1, cut}, {2, late}, {3, ended}}, MatchRecord::Seen{1500, 0});
    EXPECT_EQ(record.Find("cut", "A")->EndedAt, 1500);
    EXPECT_EQ(record.Find("cut", "A")->FindMember("A")->MillisecondsIn(10'000), 500);
    EXPECT_EQ(record.Find("late", "B")->EndedAt, 1600);

    // Stopped from 1500 to 10,000: the match that ended at 1400 has 500 of its 600 left.
    const auto churn = [&](std::int64_t at) {
        now = at;
        record.Close(record.Open("churn", "deathmatch"));
    };
    churn(10'499);
    EXPECT_TRUE(record.Find("ended", "C"));
    churn(10'501);
    EXPECT_FALSE(record.Find("ended", "C"));
    EXPECT_TRUE(record.Find("cut", "A"));

    // Written down at 10,550, and stopped again until 20,000.
    now = 10'550;
    record.See();
    MatchRecord::Changes written = record.TakeChanges();
    EXPECT_EQ(written.Seen.Stopped, 8500);
    std::vector<std::pair<MatchRecord::MatchId, HostedMatch>> kept;
    for (const MatchRecord::MatchId id : written.Kept) {
        if (const auto match = record.Share(id); match && match->Room != "churn") kept.emplace_back(id, *match);
    }
    now = 20'000;
    MatchRecord again([&] { return now; }, limits);
    again.Restore(kept, written.Seen);
    const auto churnAgain = [&](std::int64_t at) {
        now = at;
        again.Close(again.Open("churn", "deathmatch"));
    };
    churnAgain(20'050);
    EXPECT_TRUE(again.Find("cut", "A"));
    churnAgain(20'051);
    EXPECT_FALSE(again.Find("cut", "A"));
    EXPECT_TRUE(again.Find("late", "B"));
    // With nothing happening in the rooms, the writer's next look after the room service's next round forgets what
    // is over.
    again.TakeChanges();
    now = 20'200;
    again.See();
    EXPECT_EQ(again.TakeChanges().Forgotten, std::vector<MatchRecord::MatchId>{2});
    EXPECT_EQ(again.Count(), 0u);
}

// What was written down may be damaged, or come from a clock that has since gone back. A moment after now, or before
// the clock's start, or at it, tells nothing of when the server stopped: a match that the stop cut then ends at the
// latest moment that the record tells of, and the stop counts from there. A stop is zero or more. Each is warned of.
TEST(MatchRecord, ARestartTakesTheStoredMomentOnlyWithinWhatTheClockAllows) {
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
    struct Stored {
        MatchRecord::Seen Seen;
        std::int64_t EndedAt, Stopped;  // What the record then holds of the cut match, and of the stop.
        bool Warned;
    };
    // The cut match was last told of at 1000, the closed one at 1400; the restart is at 10,000.
    const std::vector<Stored> cases{
        {{1500, 0}, 1500, 8500, false},    {{1500, 200}, 1500, 8700, false},   {{most, 0}, 1400, 8600, true},
        {{40'000, 0}, 1400, 8600, true},   {{least, 0}, 1400, 8600, true},     {{-1, 0}, 1400, 8600, true},
        {{1500, -7000}, 1500, 8500, true}, {{1500, most}, 1500, 18'500, true}, {{least, least}, 1400, 8600, true},
    };
    for (const auto& [seen, endedAt, stopped, warned] : cases) {
        const std::string told = std::to_string(seen.At) + ", " + std::to_string(seen.Stopped);
        Testing::LogCapture log;
        MatchRecord record([] { return 10'000; });
        const HostedMatch cut{"k1", "cut",        "deathmatch",
                              1000, std::nullopt, {{"A", 1000, true, {{1000, std::nullopt}}}}};
        const HostedMatch ended{"k2", "ended", "deathmatch", 1000, 1400, {{"B", 1000, false, {{1000, 1400}}}}};
        record.Restore({{1, cut}, {2, ended}}, seen);
        const HostedMatch restored = *record.Find("cut", "A");
        EXPECT_EQ(restored.EndedAt, endedAt) << told;
        EXPECT_EQ(restored.FindMember("A")->MillisecondsIn(most), endedAt - 1000) << told;
        EXPECT_EQ(record.TakeChanges().Seen.Stopped, stopped) << told;
        EXPECT_EQ(log.HasWarning("within what the clock allows"), warned) << told;
    }

    // Matches written on a clock ahead of this one end now at the latest, and hold no time after it.
    MatchRecord record([] { return 10'000; });
    const HostedMatch cut{"k1", "cut", "deathmatch", 9000, std::nullopt, {{"A", 9000, true, {{20'000, std::nullopt}}}}};
    const HostedMatch ended{"k2", "ended", "deathmatch", 20'000, 90'000, {{"B", 20'000, false, {{20'000, 90'000}}}}};
    record.Restore({{1, cut}, {2, ended}}, MatchRecord::Seen{95'000, 0});
    for (const auto& [room, player] : {std::pair{"cut", "A"}, std::pair{"ended", "B"}}) {
        const HostedMatch restored = *record.Find(room, player);
        EXPECT_EQ(restored.EndedAt, 10'000) << room;
        EXPECT_EQ(restored.FindMember(player)->MillisecondsIn(most), 0) << room;
    }
    EXPECT_EQ(record.TakeChanges().Seen.Stopped, 0);
}

}  // namespace
}  // namespace Server
