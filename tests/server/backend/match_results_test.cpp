#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <iostream>
#include <list>
#include <thread>

#include "platform/online/rooms/room_client.h"
#include "server/backend/store/database.h"
#include "server/rooms/room_hosts.h"
#include "tests/server/backend/backend_caller.h"
#include "tests/support/backend_host.h"
#include "tests/support/log_capture.h"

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

    static std::int64_t Now() { return Engine::Time::UtcMilliseconds(); }

    // A won match of the mode with as much as its caps take for a room of `seconds`, rounded up or down.
    static Figures AtTheCaps(const std::string& mode, double seconds, bool roundUp) {
        const auto cap = [&](double perMinute, int most) {
            const double byLength = perMinute * seconds / 60;
            return static_cast<int>(std::min<double>(roundUp ? std::ceil(byLength) : std::floor(byLength), most));
        };
        if (mode == "capture_point") return {"CapturePoint", 0, 1, 1, cap(30, 100), 0, cap(30, 100), cap(60, 900)};
        return {"Deathmatch", 0, 1, 1, cap(30, 100), 0, cap(30, 100), 0};
    }

    // `player` gets `reporter` to report as much as a room of `seconds` could hold, then less and less until
    // something is paid, and doubles that. Answers the money of the match itself, before it was doubled.
    static int ClaimTheMost(Caller& player, Caller& reporter, const std::string& room, const std::string& mode,
                            double seconds) {
        const std::vector<Figures> claims{AtTheCaps(mode, seconds, true), AtTheCaps(mode, seconds, false),
                                          AtTheCaps(mode, seconds / 2, false), AtTheCaps(mode, seconds / 4, false),
                                          AtTheCaps(mode, 0, false)};
        for (const Figures& figures : claims) {
            EXPECT_EQ(player.Prove(room, Proof(figures)), 0);
            if (reporter.Call("SetGameRslt", Report(room, player.Id, figures)) != 0) continue;
            const int paid =
                player.ReadOnlyRecord("LastGame")["Rewards"]["SessionCurrency"].Items().at(0)["Amount"].AsInt();
            EXPECT_EQ(player.Call("DoubleRewards", Value::Object({{"SessionKey", room}}).ToString()), 0);
            return paid;
        }
        return 0;
    }

    // Rooms of one length, one after another in each of two lanes, each lane a connection of every one of the
    // accounts; the second lane may open half a room later.
    struct Attack {
        std::vector<std::string> Modes;  // Taken in turn.
        double RoomSeconds = 0;
        bool Staggered = false;
    };

    // The accounts host the attack's rooms for `minutes` of the server's clock. A lone account reports itself, as the
    // last one left in its room; several report each other, in a ring. Answers the most money of matches that one
    // of them was paid, before doubling.
    int Host(const std::vector<Caller*>& accounts, const Attack& attack, double minutes) {
        struct Lane {
            std::vector<Online::RoomClient*> Seats;
            std::string Room, Mode;
            std::int64_t OpenedAt = 0;
        };
        std::array<Lane, 2> lanes;
        for (Lane& lane : lanes) {
            for (Caller* account : accounts) lane.Seats.push_back(&Seat(*account));
        }
        const auto roomMilliseconds = static_cast<std::int64_t>(attack.RoomSeconds * 1000);
        const std::int64_t end = Now() + static_cast<std::int64_t>(minutes * 60'000);
        int opened = 0;
        std::vector<int> earned(accounts.size());
        const auto open = [&](Lane& lane) {
            if (Now() + roomMilliseconds > end) return;
            lane.Mode = attack.Modes[opened % attack.Modes.size()];
            lane.Room = "room-" + std::to_string(opened++);
            Open(*lane.Seats[0], lane.Room, lane.Mode);
            for (std::size_t seat = 1; seat < lane.Seats.size(); ++seat) Join(*lane.Seats[seat], lane.Room);
            lane.OpenedAt = Now();
        };
        open(lanes[0]);
        if (!attack.Staggered) open(lanes[1]);
        for (bool first = true; !lanes[0].Room.empty() || !lanes[1].Room.empty(); first = false) {
            Play(attack.RoomSeconds / 2);
            if (first && attack.Staggered) open(lanes[1]);
            for (Lane& lane : lanes) {
                if (lane.Room.empty() || Now() - lane.OpenedAt < roomMilliseconds) continue;
                for (std::size_t account = 0; account < accounts.size(); ++account) {
                    Caller& reporter = *accounts[(account + 1) % accounts.size()];
                    earned[account] +=
                        ClaimTheMost(*accounts[account], reporter, lane.Room, lane.Mode, attack.RoomSeconds);
                }
                for (Online::RoomClient* seat : lane.Seats) Leave(*seat);
                lane.Room.clear();
                open(lane);
            }
        }
        return std::ranges::max(earned);
    }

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
    // Each of those matches lasted a few frames, too short to be a match.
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
    // Less than a minute, with the frames that joining took.
    Play(59.5);

    // A minute of capture point: 30 kills, deaths and assists, 60 seconds on the point, and two teams.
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
    // The caps round down, so that a room too short for a kill allows none: the minute is not yet whole.
    const Figures most{"CapturePoint", 0, 1, 1, 30, 30, 30, 60};
    ASSERT_EQ(_ann.Prove("match", Proof(most)), 0);
    EXPECT_EQ(_bob.Call("SetGameRslt", Report("match", _ann.Id, most)), 1);
    Play(0.5);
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

// A neighbour's report of the last match arrives while the player is already in the next one: it takes none of the
// next match's time, and the player who held the point for most of it is paid for that.
TEST_P(HostedMatchResults, ALateReportOfTheLastMatchLeavesTheNextOneItsTime) {
    Online::RoomClient& ann = Seat(_ann);
    Online::RoomClient& bob = Seat(_bob);
    Online::RoomClient& cid = Seat(_cid);
    Open(ann, "first", "deathmatch");
    Join(bob, "first");
    Play(300);
    Leave(bob);
    Leave(ann);
    const Figures first{"Deathmatch", 0, 10, 1, 10, 4, 2, 0};
    ASSERT_EQ(_ann.Prove("first", Proof(first)), 0);

    Open(ann, "second", "capture_point");
    Join(cid, "second");
    Play(30);
    EXPECT_EQ(_bob.Call("SetGameRslt", Report("first", _ann.Id, first)), 0);
    Play(570);
    Leave(cid);
    Leave(ann);
    const Figures second{"CapturePoint", 0, 10, 1, 20, 5, 10, 580};
    ASSERT_EQ(_ann.Prove("second", Proof(second)), 0);
    EXPECT_EQ(_cid.Call("SetGameRslt", Report("second", _ann.Id, second)), 0);
    EXPECT_EQ(_ann.ReadOnlyRecord("LastGame")["Statistics"]["Objective"].AsInt(), 580);
    EXPECT_EQ(Statistic(_ann, "GamesPlayed"), 2);
}

// A player leaves his room for a match in another and comes back while his first room still counts: each match is paid
// for the time that he spent in it, whichever report comes first, and the time between his two stays in the first is
// the second's.
TEST_P(HostedMatchResults, AMatchPlayedBetweenTwoStaysInAnotherIsPaidWhicheverIsReportedFirst) {
    const Figures first{"Deathmatch", 0, 10, 1, 4, 2, 2, 0};
    const Figures between{"Deathmatch", 0, 10, 1, 40, 5, 10, 0};
    std::vector<std::pair<int, int>> paid;  // The money of the first match and of the one between.
    for (const bool firstReportedFirst : {true, false}) {
        const std::string order = firstReportedFirst ? "a" : "b";
        Caller holder(_host, "device-holder-" + order), player(_host, "device-player-" + order);
        Online::RoomClient& holderSeat = Seat(holder);
        Online::RoomClient& playerSeat = Seat(player);
        Open(holderSeat, "first-" + order, "deathmatch");
        Join(playerSeat, "first-" + order);
        Play(20);
        Leave(playerSeat);
        Open(playerSeat, "between-" + order, "deathmatch");
        Play(250);
        Leave(playerSeat);
        Join(playerSeat, "first-" + order);
        Play(20);
        Leave(playerSeat);
        Leave(holderSeat);
        ASSERT_EQ(player.Prove("first-" + order, Proof(first)), 0);
        ASSERT_EQ(player.Prove("between-" + order, Proof(between)), 0);

        const auto report = [&](bool ofFirst) {
            const int code = ofFirst ? holder.Call("SetGameRslt", Report("first-" + order, player.Id, first))
                                     : player.Call("SetGameRslt", Report("between-" + order, player.Id, between));
            EXPECT_EQ(code, 0) << (ofFirst ? "the first match" : "the match between") << ", reported "
                               << (ofFirst == firstReportedFirst ? "first" : "second");
            if (code != 0) return 0;
            return player.ReadOnlyRecord("LastGame")["Rewards"]["SessionCurrency"].Items().at(0)["Amount"].AsInt();
        };
        const int one = report(firstReportedFirst);
        const int other = report(!firstReportedFirst);
        paid.push_back(firstReportedFirst ? std::pair{one, other} : std::pair{other, one});
        EXPECT_EQ(Statistic(player, "GamesPlayed"), 2);
    }
    EXPECT_EQ(paid[0], paid[1]);
    // 40 s of the first: (100 * 40 / 60 + 48 * 0.6) * 1.5; and (100 + 440 * 0.6) * 1.5 for the one between.
    EXPECT_EQ(paid[0], std::pair(143, 546));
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

// A match ends, and the server stops before its report: the match is kept for ten minutes of the server's running
// after its end, however long the server was stopped, so that the report still pays after a long stop and not after
// ten minutes of running, before the stop and after it.
TEST(RestartedServer, AMatchIsKeptForItsTimeOfTheServersRunningAndNotOfTheStop) {
    const Figures honest{"Deathmatch", 0, 10, 1, 10, 4, 2, 0};
    struct Stop {
        double RunBefore, Stopped, RunAfter;
        int Code;
    };
    const std::vector<Stop> stops{{0, 610, 0, 0}, {300, 3600, 290, 0}, {300, 3600, 310, 1}, {0, 3600, 610, 1}};
    for (std::size_t each = 0; each < stops.size(); ++each) {
        const auto& [before, stopped, after, code] = stops[each];
        const std::string name = std::to_string(each);
        {
            Testing::BackendHost host;
            EmbeddedRoomService rooms{host.Options.Tokens, {}, host.Options.Matches};
            Seats seats(host, rooms);
            Caller ann(host, "device-ann-" + name), bob(host, "device-bob-" + name);
            Online::RoomClient& annSeat = seats.Seat(ann);
            Online::RoomClient& bobSeat = seats.Seat(bob);
            seats.Open(annSeat, "ended", "deathmatch");
            seats.Join(bobSeat, "ended");
            Play(180);
            seats.Leave(annSeat);
            seats.Leave(bobSeat);
            ASSERT_EQ(ann.Prove("ended", Proof(honest)), 0);
            Play(before);
        }
        Play(stopped);

        Testing::BackendHost host;
        Play(after);
        MatchRecord record = host.Options.Matches;  // A room opens and closes meanwhile, as the room service does.
        record.Close(record.Open("meanwhile-" + name, "deathmatch"));
        Caller ann(host, "device-ann-" + name), bob(host, "device-bob-" + name);
        EXPECT_EQ(bob.Call("SetGameRslt", Report("ended", ann.Id, honest)), code)
            << before << " s of running, " << stopped << " s stopped, " << after << " s of running";
        EXPECT_EQ(ann.Money(), code == 0 ? 247 + 150 : 0);
    }
}

// The server stops while a match is being played. The match ends at the last moment that the server saw it, and the
// time that the server was stopped is nobody's play: a match cut at once holds no match, and one cut after 100 s
// allows what 100 s allow.
TEST(RestartedServer, AMatchCutByAStopIsPaidForWhatWasPlayedBeforeIt) {
    struct Cut {
        double Played, Stopped;
        Figures Reported;
        int Code;
    };
    const std::vector<Cut> cuts{
        {0.02, 12, {"Deathmatch", 0, 0, 1, 0, 0, 0, 0}, 1},
        {100, 600, {"Deathmatch", 0, 10, 1, 51, 0, 0, 0}, 1},
        {100, 600, {"Deathmatch", 0, 10, 1, 50, 0, 0, 0}, 0},
    };
    for (std::size_t each = 0; each < cuts.size(); ++each) {
        const auto& [played, stopped, figures, code] = cuts[each];
        const std::string name = std::to_string(each);
        {
            Testing::BackendHost host;
            EmbeddedRoomService rooms{host.Options.Tokens, {}, host.Options.Matches};
            Seats seats(host, rooms);
            Caller ann(host, "device-ann-" + name), bob(host, "device-bob-" + name);
            Online::RoomClient& annSeat = seats.Seat(ann);
            Online::RoomClient& bobSeat = seats.Seat(bob);
            seats.Open(annSeat, "cut", "deathmatch");
            seats.Join(bobSeat, "cut");
            Play(played);
            ASSERT_EQ(ann.Prove("cut", Proof(figures)), 0);
            ASSERT_EQ(bob.Prove("cut", Proof(figures)), 0);
        }
        Play(stopped);

        Testing::BackendHost host;
        Caller ann(host, "device-ann-" + name), bob(host, "device-bob-" + name);
        EXPECT_EQ(bob.Call("SetGameRslt", Report("cut", ann.Id, figures)), code) << played << " s played";
        EXPECT_EQ(ann.Call("SetGameRslt", Report("cut", bob.Id, figures)), code) << played << " s played";
        if (code != 0) {
            EXPECT_EQ(ann.Money() + bob.Money(), 0) << played << " s played";
        }
    }
}

// The server stops 600 s while a match of 100 s is played, and what it wrote down of the moment at which it last saw
// the match is damaged: far ahead, unreadable or out of range. The server starts, warns, and the match is known only
// up to the last moment that it tells of itself, its last entry: it pays nothing, where a moment ahead paid it as a
// match of its longest length, and one unreadable kept the backend from starting.
TEST(RestartedServer, ADamagedMomentOfTheLastLookPaysNoTimeThatNobodyPlayed) {
    using Statement = int (*)(Database&, std::int64_t now);
    const std::vector<std::pair<const char*, Statement>> damages{
        {"ten hours ahead",
         [](Database& base, std::int64_t now) {
             return base.Execute("UPDATE matches_seen SET seen = ?", {now + 36'000'000});
         }},
        {"the latest moment there is",
         [](Database& base, std::int64_t) {
             return base.Execute("UPDATE matches_seen SET seen = 9223372036854775807, stopped = -5");
         }},
        {"the earliest moment there is",
         [](Database& base, std::int64_t) {
             return base.Execute("UPDATE matches_seen SET seen = -9223372036854775808");
         }},
        {"text", [](Database& base, std::int64_t) {
             return base.Execute("UPDATE matches_seen SET seen = 'soon', stopped = x'00'");
         }}};
    const Figures tooMany{"Deathmatch", 0, 10, 1, 51, 0, 0, 0};
    const Figures allowed{"Deathmatch", 0, 10, 1, 50, 0, 0, 0};
    for (std::size_t each = 0; each < damages.size(); ++each) {
        const auto& [damage, statement] = damages[each];
        const std::string name = std::to_string(each);
        std::filesystem::path file;
        {
            Testing::BackendHost host;
            file = host.Options.DatabaseFile;
            EmbeddedRoomService rooms{host.Options.Tokens, {}, host.Options.Matches};
            Seats seats(host, rooms);
            Caller ann(host, "device-ann-" + name), bob(host, "device-bob-" + name);
            Online::RoomClient& annSeat = seats.Seat(ann);
            seats.Open(annSeat, "cut", "deathmatch");
            seats.Join(seats.Seat(bob), "cut");
            Play(100);
            ASSERT_EQ(ann.Prove("cut", Proof(tooMany)), 0);
            ASSERT_EQ(bob.Prove("cut", Proof(allowed)), 0);
        }
        Play(600);
        {
            Database base(file);
            ASSERT_EQ(statement(base, Engine::Time::UtcMilliseconds()), 1) << damage;
        }

        Testing::LogCapture log;
        Testing::BackendHost host;
        EXPECT_TRUE(log.HasWarning("hosted matches")) << damage;
        Caller ann(host, "device-ann-" + name), bob(host, "device-bob-" + name);
        EXPECT_EQ(bob.Call("SetGameRslt", Report("cut", ann.Id, tooMany)), 1) << damage;
        EXPECT_EQ(ann.Call("SetGameRslt", Report("cut", bob.Id, allowed)), 1) << damage;
        EXPECT_EQ(ann.Money() + bob.Money(), 0) << damage;
    }
}

// Once the last match has closed, the server keeps it for its results, and writes nothing while nothing happens in
// its rooms; a change is written at once. Counted by the database's own count of what other connections committed.
TEST(MatchWriter, AnIdleServerWritesNothingAndAChangeAtOnce) {
    Testing::BackendHost host;
    EmbeddedRoomService rooms{host.Options.Tokens, {}, host.Options.Matches};
    Seats seats(host, rooms);
    Caller ann(host, "device-ann"), bob(host, "device-bob");
    Online::RoomClient& annSeat = seats.Seat(ann);
    Online::RoomClient& bobSeat = seats.Seat(bob);
    seats.Open(annSeat, "played", "deathmatch");
    seats.Join(bobSeat, "played");
    Play(60);
    seats.Leave(annSeat);
    seats.Leave(bobSeat);

    Database watcher(host.Options.DatabaseFile);
    const auto steady = [] { return std::chrono::steady_clock::now(); };
    // Waits up to `most` for the writer, with the room service at work as on a server, and answers how long it took.
    const auto awaitWrite = [&](std::chrono::milliseconds most, const std::function<bool()>& written) {
        const auto start = steady();
        while (!written() && steady() - start < most) {
            seats.Await([] { return true; });
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::chrono::duration_cast<std::chrono::milliseconds>(steady() - start);
    };
    const auto ended = [&](const char* room) {
        return !watcher.Query("SELECT id FROM matches WHERE room = ? AND ended IS NOT NULL", {room}).empty();
    };
    ASSERT_LT(awaitWrite(std::chrono::seconds(30), [&] { return ended("played"); }), std::chrono::seconds(30));

    const auto version = [&] { return watcher.Query("PRAGMA data_version").at(0).Integer(0); };
    std::int64_t last = version();
    // The writer may have taken the room's last changes while they were being made, written the room as it was by
    // then, and write it once more for them: the server is idle once that is done. A server that writes at least every
    // two seconds with nothing happening is never quiet for as long.
    auto quietSince = steady();
    const auto quiet = awaitWrite(std::chrono::seconds(30), [&] {
        const std::int64_t now = version();
        if (now != std::exchange(last, now)) quietSince = steady();
        return steady() - quietSince >= std::chrono::seconds(2);
    });
    ASSERT_LT(quiet, std::chrono::seconds(30)) << "the server kept writing with nothing happening in the rooms";
    int writes = 0;
    awaitWrite(std::chrono::seconds(3), [&] {
        const std::int64_t now = version();
        writes += now != last;
        last = now;
        return false;
    });
    EXPECT_EQ(writes, 0) << "in 3 s with nothing happening in the rooms";

    MatchRecord record = host.Options.Matches;
    const MatchRecord::MatchId later = record.Open("later", "deathmatch");
    record.Enter(later, ann.Id);
    record.Close(later);
    const std::chrono::milliseconds took = awaitWrite(std::chrono::seconds(30), [&] {
        return !watcher.Query("SELECT id FROM matches WHERE room = 'later'").empty();
    });
    // At once, as the writer is woken for it; a second is its interval, and the rest is room for a busy machine.
    EXPECT_LT(took, std::chrono::seconds(5));
    std::cout << "An idle server wrote " << writes << " times in 3 s; a change was written " << took.count()
              << " ms after it\n";
}

// One account with two connections hosts rooms of 100 ms, then of 1 s, one after another, reports itself in each as
// the last one there with the most that the caps take, and doubles the reward. None of them held a match.
TEST_P(HostedMatchResults, RoomsTooShortForAMatchPayNothingHoweverMany) {
    for (const auto& [seconds, minutes] : {std::pair{0.1, 0.25}, std::pair{1.0, 0.5}})
        Host({&_ann}, {{"deathmatch", "capture_point"}, seconds}, minutes);
    EXPECT_EQ(_ann.Money(), 0);
    EXPECT_EQ(Statistic(_ann, "GamesPlayed"), 0);
    EXPECT_EQ(Statistic(_ann, "Experience"), 0);
}

// The best that honest play earns: deathmatches of their longest, back to back, each won at the caps and its reward
// doubled. No mix of lengths, modes, connections and accounts earns one account more in the same time.
TEST_P(HostedMatchResults, NoAccountEarnsFasterThanTheBestHonestMatchesInARow) {
    constexpr int BestMatches = 6;
    const std::int64_t start = Now();
    Online::RoomClient& seat = Seat(_bob);
    for (int match = 0; match < BestMatches; ++match) {
        const std::string room = "best-" + std::to_string(match);
        Open(seat, room, "deathmatch");
        Play(300);
        const Figures best = AtTheCaps("deathmatch", 300, false);
        ASSERT_EQ(_bob.Prove(room, Proof(best)), 0);
        ASSERT_EQ(_bob.Call("SetGameRslt", Report(room, _bob.Id, best)), 0);
        const Value rewards = _bob.ReadOnlyRecord("LastGame")["Rewards"];
        EXPECT_EQ(rewards["SessionCurrency"].Items().at(0)["Amount"].AsInt(), 1410);
        EXPECT_EQ(rewards["Experience"]["Exp"].AsInt(), 2190);
        ASSERT_EQ(_bob.Call("DoubleRewards", Value::Object({{"SessionKey", room}}).ToString()), 0);
        Leave(seat);
    }
    const double minutes = BestMatches * 5;
    const int honest = _bob.Money();
    std::cout << "The best honest play: " << BestMatches * 1410 << " for its matches, " << honest
              << " with the rewards doubled and the levels, in " << static_cast<double>(Now() - start) / 60'000
              << " minutes\n";

    const std::vector<std::pair<int, Attack>> attacks{
        {1, {{"deathmatch"}, 10}},
        {1, {{"deathmatch", "capture_point"}, 30, true}},
        {1, {{"deathmatch"}, 60, true}},
        {1, {{"capture_point"}, 180, true}},
        {1, {{"deathmatch"}, 300, true}},
        {2, {{"deathmatch"}, 60}},
        {2, {{"capture_point", "deathmatch"}, 100, true}},
    };
    int most = 0, mostForMatches = 0;
    for (std::size_t shape = 0; shape < attacks.size(); ++shape) {
        const auto& [accounts, attack] = attacks[shape];
        std::list<Caller> strangers;
        std::vector<Caller*> ring;
        for (int account = 0; account < accounts; ++account) {
            ring.push_back(&strangers.emplace_back(_host, "device-" + std::to_string(shape * 2 + account)));
        }
        mostForMatches = std::max(mostForMatches, Host(ring, attack, minutes));
        EXPECT_LE(mostForMatches, BestMatches * 1410) << "shape " << shape;
        for (Caller* stranger : ring) {
            EXPECT_LE(stranger->Money(), honest) << "shape " << shape;
            most = std::max(most, stranger->Money());
        }
    }
    std::cout << "The most that one account earned: " << mostForMatches << " for its matches, " << most
              << " in all, in " << minutes << " minutes\n";
}

// A stranger keeps the rooms that one address may hold, each with as many players as a match writes down, who each
// came as often as is counted, and changes them all without end: an honest request does not wait for the record to be
// written down, and it is written down all the same. The writer holds the backend's turn a fifth of the time at most,
// so most requests find it free and take about what one takes on this machine with nothing to write down, measured
// before and after, and together they wait less than half the time; a writer that held the turn for all that changed
// at once kept them waiting some 10 to 200 ms, nearly all the time. On the real clock, alone: where other programs
// keep the processor busy, a request waits for it as well as for the turn.
TEST(Served, AStrangersBusyRoomsLeaveTheBackendToOthers) {
    Testing::BackendHost host;
    MatchRecord record = host.Options.Matches;  // As the room service writes it.
    const MatchRecordLimits limits;
    const auto timeRequest = [&] {
        const auto start = std::chrono::steady_clock::now();
        const std::string answer = host.Backend.Handle(R"({"Operation": "GetTime"})");
        EXPECT_TRUE(Value::Parse(answer).Contains("Result")) << answer;
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    const auto median = [](std::vector<double> waits) {
        std::ranges::sort(waits);
        return waits[waits.size() / 2];
    };
    const auto idleMedian = [&] {
        std::vector<double> waits;
        for (int request = 0; request < 30; ++request) waits.push_back(timeRequest());
        return median(waits);
    };
    const double idleBefore = idleMedian();
    std::vector<MatchRecord::MatchId> rooms;
    for (int room = 0; room < RoomLimits{}.MaxRoomsPerAddress; ++room) {
        const MatchRecord::MatchId match = rooms.emplace_back(record.Open("busy" + std::to_string(room), "deathmatch"));
        for (std::size_t member = 0; member < limits.MostMembersPerMatch; ++member) {
            const std::string player = std::to_string(1'000'000'000'000 + member);
            for (std::size_t stay = 0; stay < limits.MostStaysPerMember; ++stay) {
                record.Enter(match, player);
                record.Leave(match, player);
            }
        }
    }

    // For long enough that the writer has taken the changes many times over, each while the stranger went on: a
    // few requests are soon over, and would all find the turn free before the writer has woken.
    constexpr auto Changing = std::chrono::milliseconds(1500);
    std::vector<double> waits;
    const auto changing = std::chrono::steady_clock::now();
    while (waits.size() < 30 || std::chrono::steady_clock::now() - changing < Changing) {
        for (const MatchRecord::MatchId match : rooms) {
            record.Enter(match, "1");
            record.Leave(match, "1");
        }
        waits.push_back(timeRequest());
    }
    const double changed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - changing).count();

    for (const MatchRecord::MatchId match : rooms) record.Close(match);
    Database database(host.Options.DatabaseFile);
    const auto ended = [&] { return database.Query("SELECT count(ended) FROM matches").at(0).Integer(0); };
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ended() < std::ssize(rooms) && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
    EXPECT_EQ(ended(), std::ssize(rooms));

    const double idle = std::max(idleBefore, idleMedian());
    // The requests came one after another, so that they waited for the turn about as long as the writer held it.
    double waited = 0;
    for (const double wait : waits) waited += std::max(wait - idle, 0.0);
    std::cout << "A request took " << median(waits) << " ms at the median while the record changed, and the slowest "
              << std::ranges::max(waits) << " ms; with nothing to write down, " << idle << " ms. They waited " << waited
              << " ms of the " << changed << " ms that the record changed\n";
    EXPECT_LT(median(waits), 10 * idle);
    EXPECT_LT(waited, changed / 2);
}

}  // namespace
}  // namespace Server
