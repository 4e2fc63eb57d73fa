#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/base/format.h"
#include "platform/online/rooms/link/memory_link.h"
#include "platform/online/rooms/link/udp_link.h"

namespace Online {
namespace {

LinkEvent AwaitEvent(ILink& link, LinkEvent::Kind kind, int line = __builtin_LINE()) {
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         std::chrono::steady_clock::now() < end;) {
        if (std::optional<LinkEvent> event = link.Poll(); event && event->Type == kind) return std::move(*event);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    throw Engine::Error(Engine::Format("The link's event awaited on line {0} did not come", line));
}

Bytes AsBytes(std::string_view text) { return {reinterpret_cast<const uint8_t*>(text.data()), text.size()}; }

std::string Text(const LinkEvent& event) { return {event.Packet.begin(), event.Packet.end()}; }

// With room for one peer, the second takes the place of the first.
TEST(UdpListener, WhatWaitedForAPeerThatWentNeverReachesTheOneInItsPlace) {
    const auto listener = ListenOnUdp(
        "127.0.0.1", 0,
        {.MostConnections = 1, .MostHalfOpen = 1, .HalfOpenSeconds = 5, .MostPerAddress = 4, .MostPerBlock = 4});
    const std::string address = Engine::Format("127.0.0.1:{0}", listener->Port());
    // The clients' own threads answer the listener while the test waits on it.
    const auto dial = [&, dialer = MakeUdpDialer()] {
        auto link = dialer(address);
        link->SetKeepAlive(60);
        return link;
    };

    auto first = dial();
    const PeerId firstId = AwaitEvent(*listener, LinkEvent::Kind::Connected).Peer;
    AwaitEvent(*first, LinkEvent::Kind::Connected);
    listener->Send(firstId, AsBytes("for the first"), true);
    first.reset();
    AwaitEvent(*listener, LinkEvent::Kind::Closed);

    const auto second = dial();
    const PeerId secondId = AwaitEvent(*listener, LinkEvent::Kind::Connected).Peer;
    EXPECT_NE(secondId, firstId);
    const PeerId both[] = {firstId, secondId, secondId};
    listener->SendToMany(both, AsBytes("shared"), true);
    listener->Send(secondId, AsBytes("last"), false);
    listener->Flush();

    AwaitEvent(*second, LinkEvent::Kind::Connected);
    EXPECT_EQ(Text(AwaitEvent(*second, LinkEvent::Kind::Received)), "shared");
    EXPECT_EQ(Text(AwaitEvent(*second, LinkEvent::Kind::Received)), "shared");
    EXPECT_EQ(Text(AwaitEvent(*second, LinkEvent::Kind::Received)), "last");
}

// The service keeps each member to a share of what waits for each receiver, which the link counts by sender until the
// receiver has acknowledged it, or until it is sent where it is unreliable.
TEST(UdpListener, CountsWhatWaitsForEachPeerBySenderUntilItIsTaken) {
    const auto listener = ListenOnUdp(
        "127.0.0.1", 0,
        {.MostConnections = 4, .MostHalfOpen = 4, .HalfOpenSeconds = 5, .MostPerAddress = 4, .MostPerBlock = 4});
    // Nothing keeps it alive: it acknowledges only when polled.
    auto client = MakeUdpDialer()(Engine::Format("127.0.0.1:{0}", listener->Port()));
    PeerId peer = ServerPeer;
    bool isConnected = false;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         (peer == ServerPeer || !isConnected) && std::chrono::steady_clock::now() < end;) {
        if (const auto event = listener->Poll(); event && event->Type == LinkEvent::Kind::Connected) peer = event->Peer;
        if (const auto event = client->Poll(); event && event->Type == LinkEvent::Kind::Connected) isConnected = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(peer != ServerPeer && isConnected);
    constexpr PeerId Sender = 77, Other = 78;
    const std::string large(3000, 'l'), small(100, 's');
    const PeerId to[] = {peer};
    listener->SendToMany(to, AsBytes(large), true, Sender);
    listener->SendToMany(to, AsBytes(small), true, Sender);
    listener->Send(peer, AsBytes(small), true);
    listener->Flush();
    EXPECT_EQ(listener->WaitingBytes(peer, Sender), large.size() + small.size());
    EXPECT_EQ(listener->WaitingBytes(peer, ServerPeer), small.size());
    EXPECT_EQ(listener->WaitingBytes(peer, Other), 0u);

    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    while (listener->Poll()) {
    }
    EXPECT_EQ(listener->WaitingBytes(peer, Sender), large.size() + small.size());
    EXPECT_GT(listener->SecondsStalled(peer), 0.05);

    for (int i = 0; i < 3; ++i) AwaitEvent(*client, LinkEvent::Kind::Received);
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         listener->WaitingBytes(peer, Sender) + listener->WaitingBytes(peer, ServerPeer) > 0 &&
         std::chrono::steady_clock::now() < end;) {
        listener->Poll();
        client->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(listener->WaitingBytes(peer, Sender), 0u);
    EXPECT_EQ(listener->WaitingBytes(peer, ServerPeer), 0u);
    EXPECT_EQ(listener->SecondsStalled(peer), 0);

    listener->SendToMany(to, AsBytes(small), false, Sender);
    listener->Flush();
    EXPECT_EQ(listener->WaitingBytes(peer, Sender), 0u);
    // Sent, and waiting for its acknowledgement, which the client gives only when polled.
    listener->SendToMany(to, AsBytes(large), true, Sender);
    listener->Flush();
    EXPECT_EQ(listener->WaitingBytes(peer, Sender), large.size());
    client.reset();
    AwaitEvent(*listener, LinkEvent::Kind::Closed);
}

// Limits by address count a home or a rented machine once: IPv4 by its address, IPv6 by its /64.
TEST(Links, TellTheServiceWhereEachPeerConnectsFrom) {
    const auto listener = ListenOnUdp(
        "127.0.0.1", 0,
        {.MostConnections = 4, .MostHalfOpen = 4, .HalfOpenSeconds = 5, .MostPerAddress = 4, .MostPerBlock = 4});
    const std::string address = Engine::Format("127.0.0.1:{0}", listener->Port());
    auto near = MakeUdpDialer(DefaultTimeoutSeconds, "127.0.0.7")(address);
    near->SetKeepAlive(60);
    const PeerId nearId = AwaitEvent(*listener, LinkEvent::Kind::Connected).Peer;
    EXPECT_EQ(listener->AddressGroupOf(nearId), "127.0.0.7");
    EXPECT_EQ(near->AddressGroupOf(ServerPeer), "");
    near.reset();
    AwaitEvent(*listener, LinkEvent::Kind::Closed);
    EXPECT_EQ(listener->AddressGroupOf(nearId), "");

    double now = 0;
    MemoryNetwork network([&] { return now; });
    const auto server = network.Listen();
    const auto own = network.MakeDialer()("");
    const auto home = network.MakeDialer("2001:db8:1:2:aaaa::1")("");
    const auto sameHome = network.MakeDialer("2001:db8:1:2:bbbb::2")("");
    const auto mapped = network.MakeDialer("::ffff:10.1.2.3")("");
    std::vector<std::string> groups;
    while (const auto event = server->Poll()) groups.push_back(server->AddressGroupOf(event->Peer));
    EXPECT_EQ(groups, (std::vector<std::string>{"", "20010db800010002::/64", "20010db800010002::/64", "10.1.2.3"}));
}

}
}
