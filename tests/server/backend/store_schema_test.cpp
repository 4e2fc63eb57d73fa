#include <gtest/gtest.h>

#include "platform/base/files.h"
#include "server/backend/store/store.h"
#include "tests/support/log_capture.h"

namespace Server {
namespace {

// A database of the first schema kept proofs as numbers, by room name: they are dropped, and the rest stays.
TEST(StoreSchema, ADatabaseOfTheFirstSchemaOpensWithProofsAsText) {
    const std::filesystem::path file = Engine::Profile::Folder() + "/first.sqlite";
    {
        Database old(file);
        old.RunScript(R"(
CREATE TABLE players (id TEXT PRIMARY KEY);
CREATE TABLE tickets (digest TEXT PRIMARY KEY, player TEXT NOT NULL REFERENCES players, expires INTEGER NOT NULL);
CREATE TABLE proofs (
    game TEXT, player TEXT REFERENCES players, hash INTEGER NOT NULL, paid INTEGER NOT NULL,
    PRIMARY KEY (game, player));
INSERT INTO players VALUES ('A1');
INSERT INTO proofs VALUES ('room', 'A1', 12345, 1);
PRAGMA user_version = 1;
)");
    }
    Store store(file);
    EXPECT_FALSE(store.FindProof("room", "A1"));
    const std::string digest(64, '7');
    store.SaveProof("room", "A1", {digest, false});
    EXPECT_EQ(store.FindProof("room", "A1")->Hash, digest);
    EXPECT_TRUE(store.Matches().empty());
    EXPECT_EQ(Database(file).Query("PRAGMA user_version").at(0).Integer(0), 5);
}

// A database of the second schema kept no matches: it gains their table, and keeps the rest.
TEST(StoreSchema, ADatabaseOfTheSecondSchemaOpensWithItsMatchesKept) {
    const std::filesystem::path file = Engine::Profile::Folder() + "/second.sqlite";
    {
        Store store(file);
        store.AddPlayer("A1");
        Database(file).RunScript(
            "DROP TABLE matches; DROP TABLE matches_seen; ALTER TABLE tickets DROP COLUMN holds; PRAGMA user_version = "
            "2;");
    }
    Store store(file);
    EXPECT_TRUE(store.FindPlayer("A1"));
    HostedMatch match{"k", "room", "deathmatch", 100, std::nullopt, {}};
    match.Members.push_back({"A1", 105, true, {{105, 130}, {150, std::nullopt}}});
    match.Members.push_back({"B2", 110, false, {}});
    store.SaveMatch(7, match);
    match.EndedAt = 400;
    store.SaveMatch(8, match);
    store.ForgetMatch(7);

    const auto kept = store.Matches();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].first, 8u);
    const HostedMatch& read = kept[0].second;
    EXPECT_EQ(read.Key + " " + read.Room + " " + read.Mode, "k room deathmatch");
    EXPECT_EQ(read.StartedAt, 100);
    EXPECT_EQ(read.EndedAt, 400);
    ASSERT_EQ(read.Members.size(), 2u);
    const HostedMatch::Member& first = read.Members[0];
    EXPECT_EQ(first.Player, "A1");
    EXPECT_EQ(first.EnteredAt, 105);
    EXPECT_TRUE(first.IsPresent);
    ASSERT_EQ(first.Stays.size(), 2u);
    EXPECT_EQ(first.Stays[0].Until, 130);
    EXPECT_EQ(first.Stays[1].From, 150);
    EXPECT_FALSE(first.Stays[1].Until);
    EXPECT_FALSE(read.Members[1].IsPresent);
    EXPECT_EQ(Database(file).Query("PRAGMA user_version").at(0).Integer(0), 5);
}

// A database of the third schema knew nothing of the server's stops: its matches are kept, each ended with no stop
// before it, and when the server last saw them is not known until it is written.
TEST(StoreSchema, ADatabaseOfTheThirdSchemaKeepsItsMatchesAndKnowsOfNoStop) {
    const std::filesystem::path file = Engine::Profile::Folder() + "/third.sqlite";
    {
        Store store(file);
        Database(file).RunScript(R"(
ALTER TABLE matches DROP COLUMN stopped;
DROP TABLE matches_seen;
ALTER TABLE tickets DROP COLUMN holds;
INSERT INTO matches VALUES (3, 'k', 'room', 'deathmatch', 100, 400, '[{"Player": "A1", "EnteredAt": 105, "Present": false, "Stays": [[105, 130]]}]');
INSERT INTO matches VALUES (4, 'k4', 'room', 'deathmatch', 500, NULL, '[]');
PRAGMA user_version = 3;
)");
    }
    Store store(file);
    EXPECT_EQ(Database(file).Query("PRAGMA user_version").at(0).Integer(0), 5);
    const auto kept = store.Matches();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].second.EndedAt, 400);
    EXPECT_EQ(kept[0].second.StoppedBeforeEnd, 0);
    EXPECT_EQ(kept[0].second.FindMember("A1")->MillisecondsIn(500), 25);
    EXPECT_FALSE(kept[1].second.EndedAt);
    EXPECT_FALSE(store.MatchesSeen());

    HostedMatch ended = kept[1].second;
    ended.EndedAt = 900;
    ended.StoppedBeforeEnd = 70;
    store.SaveMatch(4, ended);
    store.SaveMatchesSeen({950, 80});
    store.SaveMatchesSeen({1000, 80});
    EXPECT_EQ(store.Matches().at(1).second.StoppedBeforeEnd, 70);
    EXPECT_EQ(store.MatchesSeen()->At, 1000);
    EXPECT_EQ(store.MatchesSeen()->Stopped, 80);
}

// A match's members are kept as text, which rows of earlier versions hold too: they read, and a match is written to the
// letter as they were.
TEST(StoreSchema, MatchRowsOfEarlierVersionsReadAndAreWrittenAlike) {
    const std::filesystem::path file = Engine::Profile::Folder() + "/earlier.sqlite";
    constexpr std::string_view Members = R"([{"Player":"A1","EnteredAt":105,"Present":true,"Stays":[[105,130],[150]]},)"
                                         R"({"Player":"B2","EnteredAt":110,"Present":false,"Stays":[]}])";
    { const Store created(file); }
    Database(file).Execute(
        "INSERT INTO matches (id, key, room, mode, started, ended, members) VALUES (4, 'k', 'room', 'deathmatch', 100, "
        "NULL, ?)",
        {std::string(Members)});
    Store store(file);
    const auto kept = store.Matches();
    ASSERT_EQ(kept.size(), 1u);
    const HostedMatch& read = kept[0].second;
    ASSERT_EQ(read.Members.size(), 2u);
    const HostedMatch::Member& first = read.Members[0];
    EXPECT_EQ(first.Player + " " + std::to_string(first.EnteredAt), "A1 105");
    EXPECT_TRUE(first.IsPresent);
    ASSERT_EQ(first.Stays.size(), 2u);
    EXPECT_EQ(first.Stays[0].From, 105);
    EXPECT_EQ(first.Stays[0].Until, 130);
    EXPECT_EQ(first.Stays[1].From, 150);
    EXPECT_FALSE(first.Stays[1].Until);
    EXPECT_FALSE(read.Members[1].IsPresent);
    EXPECT_TRUE(read.Members[1].Stays.empty());

    store.SaveMatch(5, read);
    EXPECT_EQ(Database(file).Query("SELECT members FROM matches WHERE id = 5").at(0).Text(0), Members);
}

// Rows that a damaged file or a hand's edit left unreadable lose their own matches, and the others are taken back.
TEST(StoreSchema, UnreadableMatchesAreLeftOutAndTheOthersKept) {
    const std::filesystem::path file = Engine::Profile::Folder() + "/damaged.sqlite";
    {
        Store store(file);
        store.SaveMatch(3, {"k", "room", "deathmatch", 100, 400, {{"A1", 105, false, {{105, 130}}}}});
        Database(file).RunScript(R"(
INSERT INTO matches (id, key, room, mode, started, ended, members) VALUES (4, 'k4', 'r', 'deathmatch', 100, 400, 'not JSON');
INSERT INTO matches (id, key, room, mode, started, ended, members) VALUES (5, 'k5', 'r', 'deathmatch', 100, NULL, '[{"Player": 5}]');
INSERT INTO matches (id, key, room, mode, started, ended, members) VALUES (6, 'k6', 'r', 'deathmatch', 100, NULL, '[{"Player": "A1", "Stays": [[]]}]');
INSERT INTO matches (id, key, room, mode, started, ended, members) VALUES (-1, 'k7', 'r', 'deathmatch', 100, NULL, '[]');
)");
    }
    Testing::LogCapture log;
    const auto kept = Store(file).Matches();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].first, 3u);
    EXPECT_EQ(kept[0].second.FindMember("A1")->MillisecondsIn(500), 25);
    EXPECT_TRUE(log.HasWarning("Left 4 unreadable hosted matches"));
}

// A database of the fourth schema knew no session that holds its account: its sessions stay open and hold it for
// nobody, until one is named, which the account's later sessions then never end.
TEST(StoreSchema, ADatabaseOfTheFourthSchemaKeepsItsSessions) {
    const std::filesystem::path file = Engine::Profile::Folder() + "/fourth.sqlite";
    {
        Store store(file);
        store.AddPlayer("A1");
        store.AddTicket("old", "A1", 100, 1000, 2);
        store.AddTicket("older", "A1", 100, 900, 2);
        Database(file).RunScript("ALTER TABLE tickets DROP COLUMN holds; PRAGMA user_version = 4;");
    }
    Store store(file);
    EXPECT_EQ(Database(file).Query("PRAGMA user_version").at(0).Integer(0), 5);
    EXPECT_EQ(store.FindByTicket("older", 200), "A1");
    store.HoldAccount("A1", "older");
    store.AddTicket("new", "A1", 200, 1100, 2);
    store.AddTicket("newer", "A1", 200, 1200, 2);
    EXPECT_EQ(store.FindByTicket("older", 200), "A1");
    EXPECT_FALSE(store.FindByTicket("old", 200));
    EXPECT_FALSE(store.FindByTicket("new", 200));
    EXPECT_EQ(store.FindByTicket("newer", 200), "A1");
}

}  // namespace
}  // namespace Server
