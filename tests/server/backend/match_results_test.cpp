#include <gtest/gtest.h>

#include <list>

#include "platform/online/rooms/room_client.h"
#include "server/rooms/room_hosts.h"
#include "tests/server/backend/backend_caller.h"
#include "tests/support/backend_host.h"

namespace Server {
namespace {

using Testing::BackendLink;

// The hash that proved a result before: public arithmetic whose last step anybody can solve for any figures.
std::int32_t ArithmeticProof(const Figures& figures) {
    const auto mix = [](std::uint32_t hash, std::int32_t value) {
        return hash * 397u ^ static_cast<std::uint32_t>(value);
    };
    std::uint32_t mode = 2166136261u;
    for (const char letter : figures.ModeKey) mode = (mode ^ static_cast<std::uint8_t>(letter)) * 16777619u;
    std::uint32_t hash = mix(mix(figures.TeamIdx, figures.TeamPoints), figures.TeamPlace) + mode;
    for (const std::int32_t value : {figures.Kills, figures.Deaths, figures.Assists}) hash = mix(hash, value);
    return static_cast<std::int32_t>(mix(hash, figures.ObjScore));
}

// Figures that the arithmetic proof takes for `proven`, with the place, kills and deaths that the forger wants.
Figures SolvedForgery(const Figures& proven, int place, int kills, int deaths) {
    Figures forged{proven.ModeKey, proven.TeamIdx, 0, place, kills, deaths, 0, 0};
    const std::int32_t wanted = ArithmeticProof(proven);
    const std::int32_t before = ArithmeticProof(forged);  // With an objective of 0, the last step is a plain product.
    forged.ObjScore =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(before) ^ static_cast<std::uint32_t>(wanted));
    return forged;
}

// Clients of the real room service of a server, each seated for a player of its backend.
class Seats {
public:
    static constexpr const char* App = "app";

    Seats(Testing::BackendHost& host, EmbeddedRoomService& rooms) : _host(host), _rooms(rooms) {}

    // Connected to the room service as `player`.
    Online::RoomClient& Seat(Caller& player) {
        Online::RoomClient& client =
            _clients.emplace_back(Online::RoomServerSettings{App, {{"here", "eu", ""}}}, _rooms.MakeDialer());
        const Value answer = player.Ask("GetRoomToken", Value::Object({{"AppId", App}}));
        client.SetAuthValues({{"username", player.Id}, {"token", answer["Result"]["Token"].AsText()}});
        EXPECT_TRUE(client.ConnectToBestRegion());
        Await([&] { return client.IsConnected() && client.State() == Online::ClientState::ConnectedToMasterServer; });
        return client;
    }

    void Open(Online::RoomClient& client, const std::string& room, const std::string& mode) {
        client.CreateRoom(room, {.Properties = {{MatchModeProperty, mode}}, .ListedProperties = {MatchModeProperty}});
        Await([&] { return client.InRoom(); });
    }

    void Join(Online::RoomClient& client, const std::string& room) {
        client.JoinRoom(room);
        Await([&] { return client.InRoom(); });
    }

    void Leave(Online::RoomClient& client) {
        client.LeaveRoom();
        Await([&] { return !client.InRoom() && client.State() == Online::ClientState::ConnectedToMasterServer; });
    }

    void Await(const std::function<bool()>& done) {
        _host.Await([&] {
            for (Online::RoomClient& client : _clients) client.Pump();
            return done();
        });
    }

private:
    Testing::BackendHost& _host;
    EmbeddedRoomService& _rooms;
    std::list<Online::RoomClient> _clients;
};

// As long as a match takes: on the game's clock, which the room service and the backend both read.
void Play(double seconds) {
    Engine::Time::SetUtcMilliseconds(Engine::Time::UtcMilliseconds() + static_cast<std::int64_t>(seconds * 1000));
    Engine::Loop::Step();
}

int Statistic(Caller& player, const char* name) {
    return player.Ask("GetStatistics")["Result"]["Statistics"][name].AsInt();
}

// Players of the real backend who meet in rooms of the real room service of the same server.
class HostedMatchResults : public testing::TestWithParam<BackendLink> {
protected:
    Online::RoomClient& Seat(Caller& player) { return _seats.Seat(player); }
    void Open(Online::RoomClient& client, const std::string& room, const std::string& mode) {
        _seats.Open(client, room, mode);
    }
    void Join(Online::RoomClient& client, const std::string& room) { _seats.Join(client, room); }
    void Leave(Online::RoomClient& client) { _seats.Leave(client); }

    Testing::BackendHost _host{GetParam()};
    // The farms below open rooms faster than the service lets one account do for long, which is not what they test.
    EmbeddedRoomService _rooms{_host.Options.Tokens, {.RoomOpeningBurst = 1000}, _host.Options.Matches};
    Seats _seats{_host, _rooms};
    Caller _ann{_host, "device-ann"};
    Caller _bob{_host, "device-bob"};
    Caller _cid{_host, "device-cid"};
};

INSTANTIATE_TEST_SUITE_P(Links, HostedMatchResults, testing::Values(BackendLink::Embedded, BackendLink::Http));

TEST_P(HostedMatchResults, ResultsOfMatchesThatNoRoomHostedPayNothing) {
    const Figures best{"Deathmatch", 0, 100, 1, 100, 0, 100, 900};
    for (int round = 0; round < 50; ++round) {
        const std::string game = "farm-" + std::to_string(round);
        _ann.Prove(game, Proof(best));
        _ann.Call("SetGameRslt", Report(game, _ann.Id, best));
        _ann.Call("DoubleRewards", Value::Object({{"SessionKey", game}}).ToString());
    }
    EXPECT_EQ(_ann.Money(), 0);
    EXPECT_EQ(_ann.ReadOnlyRecord("Level")["Level"].AsInt(), 1);
    EXPECT_EQ(Statistic(_ann, "Score"), 0);
}

TEST_P(HostedMatchResults, AMatchOfItsOwnPaysALonePlayerNoMoreThanItsLengthAllows) {
    Online::RoomClient& seat = Seat(_ann);
    const Figures best{"Deathmatch", 0, 100, 1, 100, 0, 100, 900};
    const Figures modest{"Deathmatch", 0, 0, 1, 0, 0, 0, 0};
    for (int round = 0; round < 50; ++round) {
        const std::string game = "farm-" + std::to_string(round);
        Open(seat, game, "deathmatch");
        for (const Figures& figures : {best, modest}) {
            _ann.Prove(game, Proof(figures));
            _ann.Call("SetGameRslt", Report(game, _ann.Id, figures));
        }
        _ann.Call("DoubleRewards", Value::Object({{"SessionKey", game}}).ToString());
        Leave(seat);
    }
    // Each of those matches lasted a few frames, and a frame's share of the base pay rounds to nothing.
    EXPECT_EQ(_ann.Money(), 0);
    EXPECT_EQ(_ann.ReadOnlyRecord("Level")["Level"].AsInt(), 1);
    EXPECT_EQ(Statistic(_ann, "Score"), 0);

    // A whole match pays as it always did, and only once.
    Open(seat, "real", "deathmatch");
    Play(180);
    const Figures won{"Deathmatch", 0, 10, 1, 10, 4, 2, 0};
    _ann.Prove("real", Proof(won));
    for (int sending = 0; sending < 3; ++sending) EXPECT_EQ(_ann.Call("SetGameRslt", Report("real", _ann.Id, won)), 0);
    EXPECT_EQ(_ann.Call("SetGameRslt", Report("real", _ann.Id, best)), 1);
    // (100 + 108 * 0.6) * 1.5 in money, and 252 experience: a level, which is worth 150.
    EXPECT_EQ(_ann.Money(), 247 + 150);
    EXPECT_EQ(_ann.ReadOnlyRecord("Level")["Level"].AsInt(), 2);
}

// A stranger's account opens and closes rooms as fast as the room service writes them down, between a match and its
// report: the report still pays.
TEST_P(HostedMatchResults, OneAccountsStreamOfRoomsLeavesTheMatchesOfOthersToBePaid) {
    Online::RoomClient& ann = Seat(_ann);
    Online::RoomClient& bob = Seat(_bob);
    Open(ann, "match", "deathmatch");
    Join(bob, "match");
    Play(180);
    Leave(ann);
    Leave(bob);
    const Figures honest{"Deathmatch", 0, 10, 1, 10, 4, 2, 0};
    ASSERT_EQ(_ann.Prove("match", Proof(honest)), 0);

    MatchRecord record = _host.Options.Matches;  // As the room service writes it.
    for (int room = 0; room < 20001; ++room) {
        const MatchRecord::MatchId match = record.Open("flood-" + std::to_string(room), "deathmatch");
        record.Enter(match, _cid.Id);
        record.Close(match);
    }
    EXPECT_EQ(_bob.Call("SetGameRslt", Report("match", _ann.Id, honest)), 0);
    EXPECT_EQ(_ann.Money(), 247 + 150);
}

TEST_P(HostedMatchResults, ANeighboursForgedReportIsRefusedAndTheHonestOnePays) {
    Online::RoomClient& ann = Seat(_ann);
    Online::RoomClient& bob = Seat(_bob);
    Online::RoomClient& cid = Seat(_cid);
    Open(ann, "match", "deathmatch");
    Join(bob, "match");
    Join(cid, "match");
    Play(180);

    const Figures honest{"Deathmatch", 0, 10, 1, 10, 4, 2, 0};
    const Figures lost{"Deathmatch", 1, 2, 2, 2, 6, 0, 0};
    ASSERT_EQ(_ann.Prove("match", Proof(honest)), 0);
    ASSERT_EQ(_bob.Prove("match", Proof(lost)), 0);
    ASSERT_EQ(_cid.Prove("match", Proof(lost)), 0);
    const Figures ruined{"Deathmatch", 0, 0, 8, 0, 200, 0, 0};
    const std::vector<std::pair<Figures, std::string>> forgeries{
        {SolvedForgery(honest, 8, 0, 200), std::to_string(ArithmeticProof(honest))},
        {ruined, Proof(honest)},
        {ruined, Proof(ruined)},
    };
    for (const auto& [figures, proof] : forgeries) {
        EXPECT_EQ(_bob.Call("SetGameRslt", Report("match", _ann.Id, figures, proof)), 1) << proof;
    }
    EXPECT_EQ(_ann.Money(), 0);

    EXPECT_EQ(_cid.Call("SetGameRslt", Report("match", _ann.Id, honest)), 0);
    const Value last = _ann.ReadOnlyRecord("LastGame");
    EXPECT_EQ(last["TeamPlace"].AsInt(), 1);
    EXPECT_EQ(last["Statistics"]["Kills"].AsInt(), 10);
    EXPECT_EQ(last["Statistics"]["Deaths"].AsInt(), 4);
    EXPECT_EQ(_ann.Money(), 247 + 150);
}

TEST_P(HostedMatchResults, OnlyPlayersOfTheMatchReportAndNobodyVouchesForHimselfAmongOthers) {
    Caller dan(_host, "device-dan");
    Online::RoomClient& ann = Seat(_ann);
    Online::RoomClient& bob = Seat(_bob);
    Online::RoomClient& elsewhere = Seat(dan);
    Open(ann, "match", "deathmatch");
    Join(bob, "match");
    Open(elsewhere, "other", "deathmatch");
    Play(180);

    const Figures honest{"Deathmatch", 0, 10, 1, 10, 4, 2, 0};
    for (Caller* player : {&_ann, &_bob, &dan}) player->Prove(player == &dan ? "other" : "match", Proof(honest));
    EXPECT_EQ(dan.Prove("match", Proof(honest)), 1);
    EXPECT_EQ(dan.Call("SetGameRslt", Report("match", _ann.Id, honest)), 1);
    EXPECT_EQ(dan.Call("SetGameRslt", Report("other", _ann.Id, honest)), 1);
    EXPECT_EQ(_bob.Call("SetGameRslt", Report("match", dan.Id, honest)), 1);
    EXPECT_EQ(_bob.Call("SetGameRslt", Report("match", _bob.Id, honest)), 1);
    EXPECT_EQ(_bob.Call("SetGameRslt", Report("match", _ann.Id, {"TeamDeathmatch", 0, 10, 1, 10, 4, 2, 0})), 1);
    EXPECT_EQ(_ann.Money() + _bob.Money() + dan.Money(), 0);

    // Once the others have left, the last one may vouch for himself, as a lone player does.
    Leave(ann);
    EXPECT_EQ(_bob.Call("SetGameRslt", Report("match", _bob.Id, honest)), 0);
    EXPECT_EQ(dan.Call("SetGameRslt", Report("other", dan.Id, honest)), 0);
    EXPECT_EQ(_bob.Money(), 247 + 150);
    EXPECT_EQ(dan.Money(), 247 + 150);
    EXPECT_EQ(_ann.Money(), 0);
}

TEST_P(HostedMatchResults, WhatAMatchCanHoldBoundsEveryReportThatItsProofWouldPass) {
    Online::RoomClient& ann = Seat(_ann);
    Online::RoomClient& bob = Seat(_bob);
    Open(ann, "match", "capture_point");
    Join(bob, "match");
    // Less than a minute, which the frames that joining took do not round up to one.
    Play(59.5);

    // A minute of capture point, rounded up: 30 kills, deaths and assists, 60 seconds on the point, and two teams.
    const std::vector<Figures> beyond{
        {"CapturePoint", 0, 1, 1, 31, 0, 0, 0}, {"CapturePoint", 0, 1, 1, 0, 31, 0, 0},
        {"CapturePoint", 0, 1, 1, 0, 0, 31, 0}, {"CapturePoint", 0, 1, 1, 0, 0, 0, 61},
        {"CapturePoint", 0, 1, 3, 0, 0, 0, 0},  {"CapturePoint", 0, 1, 1, -1, 0, 0, 0},
        {"Deathmatch", 0, 1, 1, 0, 0, 0, 0},
    };
    for (const Figures& figures : beyond) {
        ASSERT_EQ(_ann.Prove("match", Proof(figures)), 0);
        EXPECT_EQ(_bob.Call("SetGameRslt", Report("match", _ann.Id, figures)), 1) << StatisticsOf(figures).ToString();
    }
    const Figures most{"CapturePoint", 0, 1, 1, 30, 30, 30, 60};
    ASSERT_EQ(_ann.Prove("match", Proof(most)), 0);
    EXPECT_EQ(_bob.Call("SetGameRslt", Report("match", _ann.Id, most)), 0);
    EXPECT_EQ(_ann.ReadOnlyRecord("LastGame")["Statistics"]["Objective"].AsInt(), 60);
}

// Only the time that a player spent in the room counts: one who came in, left at once and waited for the room to empty
// has played nothing, and one who left and came back is counted for the time that he was there.
TEST_P(HostedMatchResults, OnlyTheTimeSpentInTheRoomCounts) {
    Online::RoomClient& ann = Seat(_ann);
    Online::RoomClient& bob = Seat(_bob);
    Online::RoomClient& cid = Seat(_cid);
    Open(ann, "match", "deathmatch");
    Join(cid, "match");
    Leave(cid);
    Join(bob, "match");
    Play(90);
    Leave(bob);
    Play(90);
    Join(bob, "match");
    Play(90);
    Leave(ann);

    // Three minutes in the room allow 90 kills, not the 135 of the four and a half since bob first came in.
    const Figures beyond{"Deathmatch", 0, 10, 1, 95, 0, 0, 0};
    const Figures within{"Deathmatch", 0, 10, 1, 85, 0, 0, 0};
    for (const auto& [figures, refused] : {std::pair{beyond, 1}, std::pair{within, 0}}) {
        ASSERT_EQ(_bob.Prove("match", Proof(figures)), 0);
        EXPECT_EQ(_bob.Call("SetGameRslt", Report("match", _bob.Id, figures)), refused) << figures.Kills;
    }
    EXPECT_EQ(_bob.ReadOnlyRecord("LastGame")["Statistics"]["Kills"].AsInt(), 85);

    Leave(bob);
    const Figures brief{"Deathmatch", 0, 10, 1, 10, 0, 0, 0};
    ASSERT_EQ(_cid.Prove("match", Proof(brief)), 0);
    EXPECT_EQ(_cid.Call("SetGameRslt", Report("match", _cid.Id, brief)), 1);
    EXPECT_EQ(_cid.Money(), 0);
}

// The server stops between matches and their reports, and starts again over the same database: a match that had ended
// and one that was still being played are paid after it as if nothing had happened, and once.
TEST(RestartedServer, PaysTheMatchesThatWereWaitingForTheirReports) {
    const Figures honest{"Deathmatch", 0, 10, 1, 10, 4, 2, 0};
    const Figures lost{"Deathmatch", 1, 2, 2, 2, 6, 0, 0};
    {
        Testing::BackendHost host;
        EmbeddedRoomService rooms{host.Options.Tokens, {}, host.Options.Matches};
        Seats seats(host, rooms);
        Caller ann(host, "device-ann"), bob(host, "device-bob"), cid(host, "device-cid"), dan(host, "device-dan");
        Online::RoomClient& annSeat = seats.Seat(ann);
        Online::RoomClient& bobSeat = seats.Seat(bob);
        Online::RoomClient& cidSeat = seats.Seat(cid);
        Online::RoomClient& danSeat = seats.Seat(dan);
        seats.Open(annSeat, "ended", "deathmatch");
        seats.Join(bobSeat, "ended");
        seats.Open(cidSeat, "playing", "deathmatch");
        seats.Join(danSeat, "playing");
        Play(180);
        seats.Leave(annSeat);
        seats.Leave(bobSeat);
        ASSERT_EQ(ann.Prove("ended", Proof(honest)), 0);
        ASSERT_EQ(bob.Prove("ended", Proof(lost)), 0);
        ASSERT_EQ(cid.Prove("playing", Proof(honest)), 0);
        EXPECT_EQ(ann.Money() + bob.Money() + cid.Money(), 0);
    }
    Play(30);

    Testing::BackendHost host;
    EmbeddedRoomService rooms{host.Options.Tokens, {}, host.Options.Matches};
    Caller ann(host, "device-ann"), bob(host, "device-bob"), cid(host, "device-cid"), dan(host, "device-dan");
    EXPECT_EQ(bob.Call("SetGameRslt", Report("ended", ann.Id, honest)), 0);
    EXPECT_EQ(ann.Call("SetGameRslt", Report("ended", bob.Id, lost)), 0);
    EXPECT_EQ(dan.Call("SetGameRslt", Report("playing", cid.Id, honest)), 0);
    for (Caller* won : {&ann, &cid}) {
        EXPECT_EQ(won->ReadOnlyRecord("LastGame")["Statistics"]["Kills"].AsInt(), 10);
        EXPECT_EQ(won->Money(), 247 + 150);
    }
    EXPECT_EQ(Statistic(bob, "GamesPlayed"), 1);
    EXPECT_EQ(bob.Call("SetGameRslt", Report("ended", ann.Id, honest)), 0);
    EXPECT_EQ(ann.Money(), 247 + 150);
}

}  // namespace
}  // namespace Server
