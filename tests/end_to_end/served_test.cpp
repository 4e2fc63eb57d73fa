// The real programs as separate processes, on loopback and the real clock.
#include <gtest/gtest.h>

#include "platform/base/files.h"
#include "platform/base/json/value.h"
#include "tests/support/process.h"

namespace {

using Testing::Process;

TEST(Served, ThreePlayersAgreeOnTheKillsAndAreAllPaid) {
    // Port 0 lets the system pick a free port, so the test can't collide with another server.
    Process server({"strandvoll_server", "--port", "0", "--data", Engine::Profile::Folder() + "/server"});
    // The players need the address in this line, so it is read before they are launched.
    const std::string greeting = server.ReadLine();
    ASSERT_TRUE(greeting.starts_with("Listening on ")) << greeting;
    const std::string address = greeting.substr(greeting.rfind(' ') + 1);

    std::list<Process> players;
    // All three are launched before any is waited for, since each is told to expect three humans.
    for (const std::string seed : {"1", "2", "3"}) {
        players.emplace_back(std::vector<std::string>{"strandvoll_autoplay", "--server", address, "--seed", seed,
                                                      "--humans", "3", "--participants", "4", "--seconds", "30"});
    }

    std::vector<Json::Value> reports;
    for (Process& player : players) {
        const std::string line = player.ReadLine();
        ASSERT_EQ(player.Finish(), 0);
        reports.push_back(Json::Value::Parse(line));
    }
    for (Json::Value& report : reports) {
        EXPECT_EQ(report["humans"].ToString(), "3");
        EXPECT_EQ(report["room"].ToString(), reports[0]["room"].ToString());
        // The kills are compared as whole JSON text, so the players must agree on every entry, not
        // just on a total.
        EXPECT_EQ(report["kills"].ToString(), reports[0]["kills"].ToString());
        EXPECT_GT(std::stoi(report["paid"].ToString()), 0);
    }
}

}
