// What the UDP listener tells the room service of what it read for itself, as the service hears it: over UDP on
// loopback, with the service driven here.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/online/rooms/link/udp_link.h"
#include "platform/online/rooms/wire/messages.h"
#include "server/rooms/room_service.h"
#include "tests/support/forger.h"
#include "tests/support/log_capture.h"

namespace Online {
namespace {

constexpr int64_t Today = 1000;
const std::string AppId = "app";

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

std::vector<uint8_t> HelloOf(const Server::RoomTokens& tokens, const std::string& id) {
    MessagePack::Buffer buffer;
    const Bytes hello = Wire::Encode(
        buffer, Wire::Hello{Wire::ProtocolVersion, AppId, "", id, tokens.Issue(id, AppId, Today + 1), "x"});
    return {hello.begin(), hello.end()};
}

// A welcomed connection whose datagrams cost the listener more than it may is closed at the door; the service's log
// names the player and says why.
TEST(LinkAtTheService, APeerClosedAtTheDoorIsInTheServicesLogWithItsReason) {
    const Server::RoomTokens tokens = Server::RoomTokens::WithRandomKey();
    Server::RoomLimits limits;
    limits.RequestsPerSecond = 10;
    limits.RequestBurst = 200;
    const auto listener = ListenOnUdp("127.0.0.1", 0, limits.Admission());
    Server::RoomService service(*listener, tokens, {&Now, [] { return Today; }}, limits);
    const Testing::LogCapture log;
    Testing::Forger forger(listener->Port(), "127.0.0.1", HelloOf(tokens, "F01"));
    const auto serve = [&](const std::function<bool()>& done) {
        for (const double end = Now() + 5; !done() && Now() < end;) {
            service.Service();
            forger.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    ASSERT_TRUE(serve([&] { return forger.IsWelcomed; }));

    // The first waits past a gap, and each copy of it costs the door some 5 for its 4 KB.
    const std::vector<std::vector<uint8_t>> copies(682, Testing::Forger::Reliable(forger.LastSent() + 2, 0));
    for (int i = 0; i < 60; ++i) forger.Send(copies);
    EXPECT_TRUE(serve([&] { return log.HasWarning("(player F01)"); }));
    EXPECT_TRUE(log.HasWarning("(player F01): its datagrams cost the link more than a connection may"))
        << ::testing::PrintToString(log.Warnings);
}

// A round in which the listener read as many datagrams as it reads at a call, and nothing came of them, leaves the
// service behind: it says so, as it would had they been requests, until it has read them all.
TEST(LinkAtTheService, AServiceWhoseLinkLeftDatagramsUnreadIsBehindThoughNothingCameOfThem) {
    const Server::RoomLimits limits;
    const auto listener = ListenOnUdp("127.0.0.1", 0, limits.Admission());
    // Each reading of the clock ends the part of a round that takes in what arrived.
    double seconds = 0;
    Server::RoomService service(*listener, Server::RoomTokens::WithRandomKey(),
                                {[&] { return seconds += limits.SecondsPerRound; }, [] { return Today; }}, limits);
    EXPECT_FALSE(service.Service());

    // Few enough that a socket's receive buffer of the system's default size holds them all, where the system grants
    // the listener no more.
    constexpr int Count = 300;
    ASSERT_EQ(Testing::Forger::SendThrownAway(listener->Port(), Count), Count);
    int behind = 0;
    while (behind < 100 && service.Service()) ++behind;
    // 256 at a call, and the last call reads the rest.
    EXPECT_EQ(behind, 1);
    EXPECT_FALSE(service.Service());
}

}
}
