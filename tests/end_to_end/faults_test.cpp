// Whole matches between player processes and a real server, on loopback and the real clock, when the network is bad or
// a player's process dies. The suite shares its name with the other such tests, so that they run one at a time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <ranges>
#include <sstream>
#include <thread>

#include "platform/base/files.h"
#include "platform/base/json/value.h"
#include "tests/support/faulty_relay.h"
#include "tests/support/process.h"
#include "tests/support/temporary_folder.h"

namespace {

using Testing::Process;

struct MatchRules {
    int Humans = 4;
    int Participants = 8;
    int Seconds = 20;
    std::string Mode = "deathmatch";
};

// A server of its own, in a folder of its own.
class ServerProcess {
public:
    ServerProcess() : _process({"strandvoll_server", "--port", "0", "--data", _folder.Path}) {
        const std::string greeting = _process.ReadLine();
        if (!greeting.starts_with("Listening on ")) throw Engine::Error("The server did not start: " + greeting);
        Address = greeting.substr(greeting.rfind(' ') + 1);
    }

    uint16_t Port() const { return static_cast<uint16_t>(std::stoi(Address.substr(Address.rfind(':') + 1))); }

    std::string Address;

private:
    Testing::TemporaryFolder _folder;
    Process _process;
};

// PlayerProcesses on one server. Each one's lines are gathered as they come, so that a test can act on any of them at
// once. What each one logs goes to a file of its own, and the end of it is shown when that player fails.
class PlayerProcesses {
public:
    PlayerProcesses(std::string address, const MatchRules& match, int count)
        : _address(std::move(address)), _match(match) {
        for (int player = 0; player < count; ++player) Add();
    }

    // One more, who gets the next number.
    int Add() {
        const int player = static_cast<int>(_processes.size());
        Process& process = _processes.emplace_back(
            std::vector<std::string>{"strandvoll_autoplay", "--server", _address, "--seed", std::to_string(player + 1),
                                     "--stages", "--humans", std::to_string(_match.Humans), "--participants",
                                     std::to_string(_match.Participants), "--seconds", std::to_string(_match.Seconds),
                                     "--mode", _match.Mode},
            ErrorsPath(player));
        _readers.emplace_back([this, &process, player] {
            for (std::string line = process.ReadLine(); !line.empty(); line = process.ReadLine()) Gather(player, line);
            Gather(player, "");
        });
        return player;
    }

    ~PlayerProcesses() {
        for (Process& process : _processes) process.Kill();
    }

    // The next line of any player, as (player, line); an empty line says that the player's output has ended.
    std::optional<std::pair<int, std::string>> Next(double mostSeconds = 600) {
        std::unique_lock lock(_mutex);
        if (!_arrived.wait_for(lock, std::chrono::duration<double>(mostSeconds), [this] { return !_lines.empty(); }))
            return std::nullopt;
        auto next = std::move(_lines.front());
        _lines.pop_front();
        return next;
    }

    // The reports of those still running, once they have all ended; fails for any that ended badly. A `latecomer` may
    // find that the others' match began without him, and nobody left to play with; that is no fault of his.
    std::vector<Json::Value> Reports(const std::set<int>& killed = {}, std::optional<int> latecomer = {}) {
        std::map<int, Json::Value> reports;
        for (int ended = static_cast<int>(killed.size()); ended < static_cast<int>(_processes.size());) {
            const auto next = Next();
            if (!next) {
                ADD_FAILURE() << "The players did not end";
                break;
            }
            const auto& [player, line] = *next;
            if (killed.contains(player)) continue;
            if (line.starts_with("{")) reports[player] = Json::Value::Parse(line);
            if (line.empty()) ++ended;
        }
        for (std::jthread& reader : _readers) reader.join();
        int player = 0;
        for (Process& process : _processes) {
            const int status = process.Finish();
            if (player == latecomer && !reports.contains(player)) {
                EXPECT_THAT(LastErrors(player), testing::EndsWith("The other players did not come"));
                for (Json::Value report : std::views::values(reports))
                    EXPECT_EQ(report["humans"].ToString(), std::to_string(reports.size())) << "There was room for him";
            } else if (!killed.contains(player)) {
                EXPECT_EQ(status, 0) << "player " << player << LastErrors(player);
                EXPECT_TRUE(reports.contains(player)) << "player " << player << " gave no report" << LastErrors(player);
            }
            ++player;
        }
        std::vector<Json::Value> values;
        for (auto& [player, report] : reports) values.push_back(std::move(report));
        return values;
    }

    void Kill(int player) { std::next(_processes.begin(), player)->Kill(); }
    size_t Count() const { return _processes.size(); }

    // The last lines that the player logged.
    std::string LastErrors(int player) const {
        constexpr size_t Lines = 12;
        std::vector<std::string> last;
        std::istringstream errors(Engine::ReadFile(ErrorsPath(player)).value_or(""));
        for (std::string line; std::getline(errors, line);) {
            last.push_back(std::move(line));
            if (last.size() > Lines) last.erase(last.begin());
        }
        std::string text = ", who logged last:";
        for (const std::string& line : last) text += "\n  " + line;
        return text;
    }

private:
    std::string ErrorsPath(int player) const { return _errors.Path + "/player-" + std::to_string(player) + ".txt"; }

    void Gather(int player, std::string line) {
        {
            const std::lock_guard lock(_mutex);
            _lines.emplace_back(player, std::move(line));
        }
        _arrived.notify_one();
    }

    std::string _address;
    MatchRules _match;
    Testing::TemporaryFolder _errors;
    std::list<Process> _processes;
    std::mutex _mutex;
    std::condition_variable _arrived;
    std::deque<std::pair<int, std::string>> _lines;
    std::list<std::jthread> _readers;
};

// Of 0 humans, their number is not checked.
void ExpectOneMatchForAll(const std::vector<Json::Value>& reports, int humans) {
    ASSERT_FALSE(reports.empty());
    for (Json::Value report : reports) {
        EXPECT_EQ(report["room"].ToString(), Json::Value(reports[0])["room"].ToString());
        EXPECT_EQ(report["kills"].ToString(), Json::Value(reports[0])["kills"].ToString());
        if (humans) {
            EXPECT_EQ(report["humans"].ToString(), std::to_string(humans));
        }
        EXPECT_GT(std::stoi(report["paid"].ToString()), 0) << report.ToString();
    }
}

TEST(Served, FourPlayersAgreeThroughASlowLossyLink) {
    const ServerProcess server;
    const Testing::FaultyRelay relay(server.Port(),
                                     {.DelaySeconds = 0.15, .JitterSeconds = 0.04, .LossShare = 0.05, .Seed = 23});
    PlayerProcesses players(relay.Address(), {}, 4);
    const std::vector<Json::Value> reports = players.Reports();
    EXPECT_EQ(reports.size(), 4u);
    ExpectOneMatchForAll(reports, 4);
    EXPECT_GT(relay.Counts().Lost, 0);
}

// Each client senses the others' avatars in the point a little late, so the figures that go into the proofs must not
// depend on that.
TEST(Served, ThreePlayersOfACapturePointMatchAreAllPaidThroughASlowLink) {
    const ServerProcess server;
    const Testing::FaultyRelay relay(server.Port(), {.DelaySeconds = 0.15, .JitterSeconds = 0.04, .Seed = 29});
    PlayerProcesses players(relay.Address(), {.Humans = 3, .Participants = 4, .Seconds = 40, .Mode = "capture"}, 3);
    const std::vector<Json::Value> reports = players.Reports();
    EXPECT_EQ(reports.size(), 3u);
    ExpectOneMatchForAll(reports, 3);
}

// Also records what a player sends in a full room, which the load test of the room service copies.
TEST(Served, SixteenPlayersFinishOnACleanLink) {
    const ServerProcess server;
    const Testing::FaultyRelay relay(server.Port(), {});
    PlayerProcesses players(relay.Address(), {.Humans = 16, .Participants = 16}, 16);
    const std::vector<Json::Value> reports = players.Reports();
    EXPECT_EQ(reports.size(), 16u);
    ExpectOneMatchForAll(reports, 16);

    double bytes = 0, reliable = 0, unreliable = 0;
    for (Json::Value report : reports) {
        bytes += std::stod(report["bytes_sent_per_second"].ToString());
        reliable += std::stod(report["reliable_messages_per_second"].ToString());
        unreliable += std::stod(report["unreliable_messages_per_second"].ToString());
    }
    const double count = static_cast<double>(reports.size());
    std::cout << "A player of 16 sent " << bytes / count << " bytes a second in " << reliable / count
              << " reliable and " << unreliable / count << " unreliable messages; the relay passed "
              << relay.Counts().DatagramsToServer << " datagrams of " << relay.Counts().BytesToServer
              << " bytes to the server" << std::endl;
}

TEST(Served, OthersFinishAndArePaidWhenTheMastersProcessIsKilled) {
    struct Case {
        std::string Stage;
        double After;  // Seconds from reaching it.
    };
    for (const auto& [stage, after] : {Case{"lobby", 0}, Case{"loading", 0}, Case{"round", 6}, Case{"result", 0}}) {
        SCOPED_TRACE(stage);
        const ServerProcess server;
        PlayerProcesses players(server.Address, {}, 4);
        std::optional<int> killed;
        while (!killed) {
            const auto next = players.Next();
            ASSERT_TRUE(next) << "Nobody reached the " << stage;
            const auto& [player, line] = *next;
            ASSERT_FALSE(line.empty() || line.starts_with("{")) << "A player ended before the " << stage;
            if (line != "stage " + stage + " master") continue;
            std::this_thread::sleep_for(std::chrono::duration<double>(after));
            players.Kill(player);
            killed = player;
        }
        // The lobby waits for as many players as the rules ask, so somebody else has to come; unless its countdown
        // ended before the server gave the master up, and the others began with bots in his place.
        std::optional<int> latecomer;
        if (stage == "lobby") latecomer = players.Add();
        const std::vector<Json::Value> reports = players.Reports({*killed}, latecomer);
        EXPECT_GE(reports.size(), 3u);
        ExpectOneMatchForAll(reports, 0);
    }
}

}
