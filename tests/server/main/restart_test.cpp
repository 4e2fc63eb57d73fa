// The real server killed between matches and their reports, and started again over the same data: the reports that
// come after pay as they would have without the kill.
#include <gtest/gtest.h>

#include <chrono>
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

    void Open(Player& player, const std::string& room) {
        player.Rooms->CreateRoom(room,
                                 {.Properties = {{Server::MatchModeProperty, "deathmatch"}}, .ListedProperties = {}});
        Await([&] { return player.Rooms->InRoom(); });
    }

    void Join(Player& player, const std::string& room) {
        player.Rooms->JoinRoom(room);
        Await([&] { return player.Rooms->InRoom(); });
    }

    void Leave(Player& player) {
        player.Rooms->LeaveRoom();
        Await([&] {
            return !player.Rooms->InRoom() && player.Rooms->State() == Online::ClientState::ConnectedToMasterServer;
        });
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

TEST(Restart, AServerKilledBetweenMatchesAndTheirReportsPaysThemWhenItStartsAgain) {
    const Rules::ResultFigures modest{"Deathmatch", 0, 0, 1, 0, 0, 0, 0};
    Testing::TemporaryFolder data;
    std::vector<std::string> devices;
    for (int player = 0; player < 4; ++player) devices.push_back(Engine::ToHex(Engine::RandomBytes(16)));
    {
        RunningServer server(data.Path);
        Table table(server.Address);
        Player& ann = table.Sit(devices[0]);
        Player& bob = table.Sit(devices[1]);
        Player& cid = table.Sit(devices[2]);
        Player& dan = table.Sit(devices[3]);
        // One match ends and waits for its reports; the other is still being played when the server goes.
        table.Open(ann, "ended");
        table.Join(bob, "ended");
        table.Open(cid, "playing");
        table.Join(dan, "playing");
        table.Play(1);
        table.Leave(ann);
        table.Leave(bob);
        ASSERT_EQ(ann.Prove("ended", modest), 0);
        ASSERT_EQ(bob.Prove("ended", modest), 0);
        // The room service's news is written down within moments, and nobody's report has to come first.
        table.Await([&] { return KeptMatches(data.Path) == std::pair{1, 2}; }, 5);
        server.KillAtOnce();
    }

    RunningServer server(data.Path);
    Table table(server.Address);
    Player& ann = table.Sit(devices[0]);
    Player& bob = table.Sit(devices[1]);
    Player& cid = table.Sit(devices[2]);
    Player& dan = table.Sit(devices[3]);
    const int ended = bob.Report("ended", ann, modest);
    EXPECT_EQ(cid.Prove("playing", modest), 0);
    EXPECT_EQ(dan.Prove("playing", modest), 0);
    const int playing = dan.Report("playing", cid, modest);

    // The same match again, with no kill: what it pays, the two before pay too.
    table.Open(ann, "again");
    table.Join(bob, "again");
    table.Play(1);
    table.Leave(ann);
    table.Leave(bob);
    ASSERT_EQ(ann.Prove("again", modest), 0);
    const int again = bob.Report("again", ann, modest);
    EXPECT_EQ(ended, again);
    EXPECT_EQ(playing, again);
    EXPECT_EQ(ann.GamesPlayed(), again == 0 ? 2 : 0);
    EXPECT_EQ(cid.GamesPlayed(), again == 0 ? 1 : 0);
}

}  // namespace
