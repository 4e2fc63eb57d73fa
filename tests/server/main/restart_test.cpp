// The real server killed between matches and their reports, and started again over the same data: the reports that
// come after pay as they would have without the kill, and the time that the server was down pays nobody. On the real
// clock, with matches long enough to be paid.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <list>
#include <optional>
#include <thread>

#include "platform/base/digest.h"
#include "platform/online/rooms/link/udp_link.h"
#include "platform/online/rooms/room_client.h"
#include "server/backend/store/database.h"
#include "server/matches/hosted_matches.h"
#include "server/rules/result_hash.h"
#include "tests/faults/backend_speaker.h"
#include "tests/support/process.h"
#include "tests/support/temporary_folder.h"

namespace {

using Json::Value;
using SteadyClock = std::chrono::steady_clock;

constexpr const char* App = "app";

double Seconds() { return std::chrono::duration<double>(SteadyClock::now().time_since_epoch()).count(); }

// The server program on a free loopback port, with its data in `folder`.
struct RunningServer {
    explicit RunningServer(const std::string& folder)
        : Process({"strandvoll_server", "--port", "0", "--data", folder}) {
        const std::string greeting = Process.ReadLine();
        if (!greeting.starts_with("Listening on ")) throw Engine::Error("The server did not start: " + greeting);
        Address = greeting.substr(greeting.rfind(' ') + 1);
    }

    void KillAtOnce() {
        Process.Kill();
        Process.Finish();
    }

    Testing::Process Process;
    std::string Address;  // host:port
};

// A player with the backend's wire format over HTTP and a room client over UDP.
struct Player {
    Player(const std::string& address, const std::string& device) : Backend("http://" + address) {
        if (!Backend.LogIn(device, true)) throw Engine::Error("Cannot sign in");
        Backend.Call("InitUser");
        Rooms.emplace(Online::RoomServerSettings{App, {{"here", "eu", address}}}, Online::MakeUdpDialer(), Seconds);
        const Value token = Backend.Ask("GetRoomToken", Value::Object({{"AppId", App}})).value();
        Rooms->SetAuthValues({{"username", Backend.Id}, {"token", token["Result"]["Token"].AsText()}});
        if (!Rooms->ConnectToBestRegion()) throw Engine::Error("Cannot reach the room service");
    }

    int Function(const char* name, const Value& parameter) {
        const Value answer = Backend.Call(name, parameter).value();
        return answer.Contains("Error") ? 1000 + answer["Error"].AsInt() : answer["Code"].AsInt();
    }

    int Prove(const std::string& game, const Rules::ResultFigures& figures) {
        return Function(
            "SetProofRslt",
            Value::Object({{"GameId", game}, {"PlayerId", Backend.Id}, {"Hash", Rules::ResultProof(figures)}}));
    }

    int Report(const std::string& game, const Player& about, const Rules::ResultFigures& figures) {
        const Value team =
            Value::Object({{"Idx", figures.TeamIdx}, {"Points", figures.TeamPoints}, {"Place", figures.TeamPlace}});
        const Value statistics = Value::Object({{"ModeKey", std::string(figures.ModeKey)},
                                                {"TeamStat", team},
                                                {"Kills", figures.Kills},
                                                {"Deaths", figures.Deaths},
                                                {"Assists", figures.Assists},
                                                {"ObjScore", figures.ObjScore}});
        return Function("SetGameRslt", Value::Object({{"GameId", game},
                                                      {"PlayerId", about.Backend.Id},
                                                      {"Hash", Rules::ResultProof(figures)},
                                                      {"GameStatistics", statistics}}));
    }

    int GamesPlayed() { return Backend.Ask("GetStatistics").value()["Result"]["Statistics"]["GamesPlayed"].AsInt(); }
    int Money() { return Backend.Ask("GetBalances").value()["Result"]["Balances"]["GC"].AsInt(); }

    Testing::BackendSpeaker Backend;
    std::optional<Online::RoomClient> Rooms;
};

class Table {
public:
    explicit Table(const std::string& address) : _address(address) {}

    Player& Sit(const std::string& device) {
        Player& player = _players.emplace_back(_address, device);
        Await([&] { return player.Rooms->State() == Online::ClientState::ConnectedToMasterServer; });
        return player;
    }

    // Each answers when the room service has let the player in, on the test's clock.
    double Open(Player& player, const std::string& room) {
        player.Rooms->CreateRoom(room,
                                 {.Properties = {{Server::MatchModeProperty, "deathmatch"}}, .ListedProperties = {}});
        Await([&] { return player.Rooms->InRoom(); });
        return Seconds();
    }

    double Join(Player& player, const std::string& room) {
        player.Rooms->JoinRoom(room);
        Await([&] { return player.Rooms->InRoom(); });
        return Seconds();
    }

    // Answers when the player asked to leave.
    double Leave(Player& player) {
        const double asked = Seconds();
        player.Rooms->LeaveRoom();
        Await([&] {
            return !player.Rooms->InRoom() && player.Rooms->State() == Online::ClientState::ConnectedToMasterServer;
        });
        return asked;
    }

    // On the real clock, as the players' clients step their frames.
    void Await(const std::function<bool()>& done, double most = 20) {
        for (const double end = Seconds() + most; !done();) {
            if (Seconds() > end) throw Engine::Error("What the test waits for did not happen");
            Pump();
        }
    }

    void Play(double seconds) {
        for (const double end = Seconds() + seconds; Seconds() < end;) Pump();
    }

private:
    void Pump() {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        for (Player& player : _players) player.Rooms->Pump();
    }

    std::string _address;
    std::list<Player> _players;
};

// How many matches the server's database holds as ended, and in all.
std::pair<int, int> KeptMatches(const std::string& folder) {
    Server::Database database(std::filesystem::path(folder) / "backend.sqlite");
    const auto rows = database.Query("SELECT count(ended), count(*) FROM matches");
    return {static_cast<int>(rows.at(0).Integer(0)), static_cast<int>(rows.at(0).Integer(1))};
}

// A won match of a deathmatch with no kills pays its share of the base money, by the player's time in its room, in
// whole coins. The test knows that time to within the moments that its requests take, and `least` and `most` say how
// far it knows it.
void ExpectPaidFor(Player& player, int before, double least, double most, const char* match) {
    const auto pay = [](double seconds) { return 100.0 * std::min(seconds, 60.0) / 60 * 1.5; };
    const int paid = player.Money() - before;
    EXPECT_GE(paid, std::floor(pay(least)) - 1) << match << ", " << least << " to " << most << " s in its room";
    EXPECT_LE(paid, pay(most)) << match << ", " << least << " to " << most << " s in its room";
}

TEST(Served, AServerKilledBetweenMatchesAndTheirReportsPaysThemWhenItStartsAgain) {
    // Longer than the 10 s that a match must last to be paid.
    constexpr double Played = 12;
    // The match cut by the kill goes on for this long after the last change in any room, so that its end is the last
    // moment that the server saw it, not the last change that it wrote down; and the server stays down for this long,
    // which nobody played.
    constexpr double Quiet = 3;
    const Rules::ResultFigures modest{"Deathmatch", 0, 0, 1, 0, 0, 0, 0};
    Testing::TemporaryFolder data;
    std::vector<std::string> devices;
    for (int player = 0; player < 4; ++player) devices.push_back(Engine::ToHex(Engine::RandomBytes(16)));
    double annIn = 0, annOut = 0, cidIn = 0, killed = 0;
    {
        RunningServer server(data.Path);
        Table table(server.Address);
        Player& ann = table.Sit(devices[0]);
        Player& bob = table.Sit(devices[1]);
        Player& cid = table.Sit(devices[2]);
        Player& dan = table.Sit(devices[3]);
        // One match ends and waits for its reports; the other is still being played when the server goes.
        annIn = table.Open(ann, "ended");
        table.Join(bob, "ended");
        cidIn = table.Open(cid, "playing");
        table.Join(dan, "playing");
        table.Play(Played);
        annOut = table.Leave(ann);
        table.Leave(bob);
        ASSERT_EQ(ann.Prove("ended", modest), 0);
        ASSERT_EQ(bob.Prove("ended", modest), 0);
        ASSERT_EQ(cid.Prove("playing", modest), 0);
        // The room service's news is written down within moments, and nobody's report has to come first.
        table.Await([&] { return KeptMatches(data.Path) == std::pair{1, 2}; }, 5);
        table.Play(Quiet);
        killed = Seconds();
        server.KillAtOnce();
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(Quiet));

    RunningServer server(data.Path);
    Table table(server.Address);
    Player& ann = table.Sit(devices[0]);
    Player& bob = table.Sit(devices[1]);
    Player& cid = table.Sit(devices[2]);
    Player& dan = table.Sit(devices[3]);
    // The room service let the player in before the test saw it, and out after the test asked.
    constexpr double Moments = 0.5;
    EXPECT_EQ(bob.Report("ended", ann, modest), 0);
    ExpectPaidFor(ann, 0, annOut - annIn, annOut - annIn + Moments, "the match that had ended");
    // Paid up to the kill, less at most the second after which the server writes down that it still sees its rooms.
    EXPECT_EQ(dan.Report("playing", cid, modest), 0);
    ExpectPaidFor(cid, 0, killed - cidIn - 1 - Moments, killed - cidIn + Moments, "the match that the kill cut");

    // The same match again, with no kill, pays alike.
    const int before = ann.Money();
    annIn = table.Open(ann, "again");
    table.Join(bob, "again");
    table.Play(Played);
    annOut = table.Leave(ann);
    table.Leave(bob);
    ASSERT_EQ(ann.Prove("again", modest), 0);
    EXPECT_EQ(bob.Report("again", ann, modest), 0);
    ExpectPaidFor(ann, before, annOut - annIn, annOut - annIn + Moments, "the match after the restart");
    EXPECT_EQ(ann.GamesPlayed(), 2);
    EXPECT_EQ(cid.GamesPlayed(), 1);
}

}  // namespace
