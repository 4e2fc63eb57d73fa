#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <time.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <thread>

#include "platform/base/format.h"
#include "platform/online/rooms/link/memory_link.h"
#include "platform/online/rooms/link/udp_link.h"
#include "server/rooms/room_service.h"
#include "tests/support/faulty_relay.h"
#include "tests/support/forger.h"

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

// What a client's link is given to introduce itself with goes beside its handshake, and the listener hands it up with
// the connection: as it was given, or nothing where it was given nothing or more than a link sends.
TEST(UdpListener, HandsUpWhatAClientIntroducedItselfWithAsItConnects) {
    const auto listener = ListenOnUdp(
        "127.0.0.1", 0,
        {.MostConnections = 4, .MostHalfOpen = 4, .HalfOpenSeconds = 5, .MostPerAddress = 8, .MostPerBlock = 8});
    const std::string address = Engine::Format("127.0.0.1:{0}", listener->Port());
    const struct {
        std::optional<std::string> Introduction;
        std::string HandedUp;
    } cases[] = {
        {"a sign-in", "a sign-in"},
        {std::nullopt, ""},
        {std::string(MaxIntroductionSize, 'x'), std::string(MaxIntroductionSize, 'x')},
        {std::string(MaxIntroductionSize + 1, 'x'), ""},
    };
    for (const auto& each : cases) {
        auto client = MakeUdpDialer()(address);
        if (each.Introduction) client->Introduce(AsBytes(*each.Introduction));
        client->SetKeepAlive(60);
        client->Poll();
        EXPECT_EQ(Text(AwaitEvent(*listener, LinkEvent::Kind::Connected)), each.HandedUp);
        AwaitEvent(*client, LinkEvent::Kind::Connected);
    }
}

// Where the sign-in behind a client's request is lost, and so are the listener's answers to the request for a while,
// the client's library sends its request again, and its link the sign-in behind it: the listener hands the connection
// up with that.
TEST(UdpListener, ASignInLostWithTheAnswerToItsRequestComesAgainBehindTheRequestSentAgain) {
    const auto listener = ListenOnUdp(
        "127.0.0.1", 0,
        {.MostConnections = 4, .MostHalfOpen = 4, .HalfOpenSeconds = 5, .MostPerAddress = 4, .MostPerBlock = 4});
    // Towards the listener: the request, the one with the proof, and then the sign-in. Towards the client: the proof,
    // and the first two answers to the request, so that the client sends it again before it hears one.
    Testing::FaultyRelay relay(listener->Port(), {.LostToServer = {3}, .LostToPlayers = {2, 3}});
    auto client = MakeUdpDialer()(relay.Address());
    client->Introduce(AsBytes("a sign-in"));
    client->SetKeepAlive(60);
    std::optional<LinkEvent> connected;
    bool isClientConnected = false;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
         !(connected && isClientConnected) && std::chrono::steady_clock::now() < end;) {
        if (const auto event = client->Poll()) isClientConnected = event->Type == LinkEvent::Kind::Connected;
        if (auto event = listener->Poll(); event && event->Type == LinkEvent::Kind::Connected) connected = event;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(connected && isClientConnected);
    EXPECT_EQ(Text(*connected), "a sign-in");
    EXPECT_EQ(relay.Counts().Lost, 3);
}

// A listener with a client that acknowledges only when polled, since nothing keeps it alive.
struct QuietClient {
    QuietClient() {
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
             (Peer == ServerPeer || !IsConnected) && std::chrono::steady_clock::now() < end;) {
            if (const auto event = Listener->Poll(); event && event->Type == LinkEvent::Kind::Connected)
                Peer = event->Peer;
            if (const auto event = Client->Poll(); event && event->Type == LinkEvent::Kind::Connected)
                IsConnected = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::unique_ptr<IUdpListener> Listener = ListenOnUdp(
        "127.0.0.1", 0,
        {.MostConnections = 4, .MostHalfOpen = 4, .HalfOpenSeconds = 5, .MostPerAddress = 4, .MostPerBlock = 4});
    std::unique_ptr<ILink> Client = MakeUdpDialer()(Engine::Format("127.0.0.1:{0}", Listener->Port()));
    PeerId Peer = ServerPeer;
    bool IsConnected = false;
};

// The service judges each receiver by what waits for it, which the link counts by sender until the receiver has
// acknowledged it, or until it is sent where it is unreliable.
TEST(UdpListener, CountsWhatWaitsForEachPeerBySenderUntilItIsTaken) {
    QuietClient quiet;
    ASSERT_TRUE(quiet.Peer != ServerPeer && quiet.IsConnected);
    const auto& listener = quiet.Listener;
    auto& client = quiet.Client;
    const PeerId peer = quiet.Peer;
    constexpr PeerId Sender = 77, Other = 78;
    const std::string large(3000, 'l'), small(100, 's');
    const PeerId to[] = {peer};
    listener->SendToMany(to, AsBytes(large), true, Sender);
    listener->SendToMany(to, AsBytes(small), true, Sender);
    listener->Send(peer, AsBytes(small), true);
    listener->Flush();
    // Each packet with what the link holds for it besides its bytes.
    const auto held = [](const std::string& packet) { return packet.size() + UdpPacketBookkeepingBytes; };
    EXPECT_EQ(listener->WaitingBytes(peer, Sender), held(large) + held(small));
    EXPECT_EQ(listener->WaitingBytes(peer, ServerPeer), held(small));
    EXPECT_EQ(listener->WaitingBytes(peer, Other), 0u);
    EXPECT_EQ(listener->AllWaitingBytes(peer), held(large) + 2 * held(small));

    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    while (listener->Poll()) {
    }
    EXPECT_EQ(listener->WaitingBytes(peer, Sender), held(large) + held(small));
    // So little might be a few packets that the library is sending again; the receiver is not behind for them.
    EXPECT_EQ(listener->SecondsBehind(peer), 0);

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
    EXPECT_EQ(listener->SecondsBehind(peer), 0);

    listener->SendToMany(to, AsBytes(small), false, Sender);
    listener->Flush();
    EXPECT_EQ(listener->WaitingBytes(peer, Sender), 0u);
    // Sent, and waiting for its acknowledgement, which the client gives only when polled.
    listener->SendToMany(to, AsBytes(large), true, Sender);
    listener->Flush();
    EXPECT_EQ(listener->WaitingBytes(peer, Sender), held(large));
    client.reset();
    AwaitEvent(*listener, LinkEvent::Kind::Closed);
}

// A receiver that takes a little now and then, as a slow line does, is as far behind as the oldest of what waits for
// it: the link sends no more than a window ahead of what was acknowledged, and the receiver takes only what has come.
TEST(UdpListener, APeerThatTakesPartOfWhatWaitsIsAsFarBehindAsTheOldestThatItHasNotTaken) {
    QuietClient quiet;
    ASSERT_TRUE(quiet.Peer != ServerPeer && quiet.IsConnected);
    const std::string event(8000, 'e');
    const PeerId to[] = {quiet.Peer};
    for (int i = 0; i < 40; ++i) quiet.Listener->SendToMany(to, AsBytes(event), true, 77);
    quiet.Listener->Flush();
    const size_t sent = quiet.Listener->AllWaitingBytes(quiet.Peer);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    size_t taken = 0;
    for (int round = 0; round < 3; ++round) {
        while (quiet.Client->Poll()) ++taken;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        while (quiet.Listener->Poll()) {
        }
        quiet.Listener->Flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const size_t waiting = quiet.Listener->AllWaitingBytes(quiet.Peer);
    ASSERT_GT(taken, 0u);
    ASSERT_LT(waiting, sent);
    ASSERT_GT(waiting, 0u);
    EXPECT_GE(quiet.Listener->SecondsBehind(quiet.Peer), waited - 0.05);
}

// A lossy line may lose one packet again and again while everything after it passes, and the library sends it again
// each time a little later. Its receiver takes all else, and is not behind for that one packet, which the library
// still keeps sending for as long as the link lasts: here for one and a half time-outs, after which it comes, and
// all that came behind it with it, in order.
TEST(UdpListener, AReceiverThatTakesAllButOnePacketThatTheLineKeepsLosingIsNotBehind) {
    constexpr double Timeout = 2, Held = 1.5 * Timeout;
    const std::string lost = "the packet that the line keeps losing";
    const auto listener = ListenOnUdp(
        "127.0.0.1", 0,
        {.MostConnections = 4, .MostHalfOpen = 4, .HalfOpenSeconds = 5, .MostPerAddress = 4, .MostPerBlock = 4},
        Timeout);
    const Testing::FaultyRelay relay(listener->Port(), {.HeldToPlayersHolding = lost, .HoldingSeconds = Held});
    const auto client = MakeUdpDialer(Timeout)(relay.Address());
    PeerId peer = ServerPeer;
    bool isConnected = false;
    std::vector<int> heard;
    bool isClosed = false;
    const auto pump = [&] {
        listener->Flush();
        while (const auto event = listener->Poll()) {
            if (event->Type == LinkEvent::Kind::Connected) peer = event->Peer;
            if (event->Type == LinkEvent::Kind::Closed) isClosed = true;
        }
        while (const auto event = client->Poll()) {
            if (event->Type == LinkEvent::Kind::Connected) isConnected = true;
            if (event->Type == LinkEvent::Kind::Received) heard.push_back(std::stoi(Text(*event)));
            if (event->Type == LinkEvent::Kind::Closed) isClosed = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         (peer == ServerPeer || !isConnected) && std::chrono::steady_clock::now() < end;) {
        pump();
    }
    ASSERT_TRUE(peer != ServerPeer && isConnected);

    // A second of events before it, so that the library knows the line's round trip, and then as long again as it is
    // held after it; 50 a second of 200 bytes each.
    const std::string padding(200, 'e');
    int sent = 0;
    double mostBehind = 0;
    const auto start = std::chrono::steady_clock::now();
    const auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (double next = 0; seconds() < 1 + Held + 0.5 && !isClosed; pump()) {
        if (seconds() < next) continue;
        next += 0.02;
        const std::string event = std::to_string(sent) + " " + (sent == 50 ? lost : padding);
        listener->Send(peer, AsBytes(event), true);
        ++sent;
        mostBehind = std::max(mostBehind, listener->SecondsBehind(peer));
    }
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
         static_cast<int>(heard.size()) < sent && !isClosed && std::chrono::steady_clock::now() < end;) {
        pump();
    }
    EXPECT_FALSE(isClosed);
    EXPECT_LT(mostBehind, Timeout / 2);
    EXPECT_EQ(static_cast<int>(heard.size()), sent);
    EXPECT_TRUE(std::ranges::is_sorted(heard));
}

// What the service bounds, for each receiver and for all together, is what the link counts as waiting, so that has to
// be what it holds: a stranger whose receivers take nothing may send them small events as well as large ones. Of each
// kind, as many reliable packets as make some 20 MB, sent to a peer that acknowledges nothing: the process grows by
// about what is counted for either, where small packets counted by their bytes alone grew it eleven times as much.
TEST(UdpListener, WhatWaitsIsCountedAsTheMemoryThatItHoldsForSmallPacketsAsForLargeOnes) {
    const auto resident = [] {
        size_t pages = 0, held = 0;
        std::ifstream("/proc/self/statm") >> pages >> held;
        return held * static_cast<size_t>(sysconf(_SC_PAGESIZE));
    };
    // Both stay until the end, so that the second does not take the memory that the first gave back.
    QuietClient forLarge, forSmall;
    const auto grows = [&](QuietClient& quiet, size_t packetBytes, int packets) {
        EXPECT_TRUE(quiet.Peer != ServerPeer && quiet.IsConnected);
        const std::string packet(packetBytes, 'p');
        const PeerId to[] = {quiet.Peer};
        const size_t before = resident();
        for (int i = 0; i < packets; ++i) {
            quiet.Listener->SendToMany(to, AsBytes(packet), true, 77);
            if (i % 1000 == 999) quiet.Listener->Flush();
        }
        quiet.Listener->Flush();
        const double grew = static_cast<double>(resident() - before);
        const auto counted = static_cast<double>(quiet.Listener->AllWaitingBytes(quiet.Peer));
        std::cout << packets << " packets of " << packetBytes << " bytes grew the process by " << grew / 1e6
                  << " MB, and " << counted / 1e6 << " MB were counted" << std::endl;
        return grew / counted;
    };
    const double large = grows(forLarge, 8000, 2500);
    const double small = grows(forSmall, 30, 70000);
    EXPECT_LT(large, 2);
    EXPECT_LT(small, 2 * std::max(large, 1.0));
}

// Receivers that take nothing, each left to hold a megabyte of small reliable packets, cost the listener's rounds no
// more than what is in flight to each, also once they are closed: the median round of an honest peer (a packet sent,
// the flush and the poll) is timed without them, with them, and with two of them closed, in the same run.
TEST(UdpListener, WhatReceiversWhoTakeNothingLeaveWaitingDoesNotSlowTheRoundsOfOthers) {
    const auto listener = ListenOnUdp(
        "127.0.0.1", 0,
        {.MostConnections = 8, .MostHalfOpen = 8, .HalfOpenSeconds = 5, .MostPerAddress = 8, .MostPerBlock = 8});
    const std::string address = Engine::Format("127.0.0.1:{0}", listener->Port());
    const auto dialer = MakeUdpDialer();
    // Polled only until it is connected: it acknowledges nothing after.
    const auto connect = [&](ILink& client) {
        PeerId peer = ServerPeer;
        bool isConnected = false;
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
             (peer == ServerPeer || !isConnected) && std::chrono::steady_clock::now() < end;) {
            if (const auto event = listener->Poll(); event && event->Type == LinkEvent::Kind::Connected)
                peer = event->Peer;
            if (const auto event = client.Poll(); event && event->Type == LinkEvent::Kind::Connected)
                isConnected = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(peer != ServerPeer && isConnected);
        return peer;
    };
    const auto honest = dialer(address);
    const PeerId honestId = connect(*honest);
    honest->SetKeepAlive(60);
    std::vector<std::unique_ptr<ILink>> strangers;
    std::vector<PeerId> strangerIds;
    for (int i = 0; i < 4; ++i) strangerIds.push_back(connect(*strangers.emplace_back(dialer(address))));

    const std::string event(40, 'e');
    const auto medianRound = [&] {
        std::vector<double> rounds;
        for (int round = 0; round < 300; ++round) {
            const auto start = std::chrono::steady_clock::now();
            listener->Send(honestId, AsBytes(event), true);
            listener->Flush();
            while (listener->Poll()) {
            }
            rounds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            while (honest->Poll()) {
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        std::ranges::nth_element(rounds, rounds.begin() + rounds.size() / 2);
        return rounds[rounds.size() / 2];
    };
    const double without = medianRound();
    const std::string small(50, 's');
    for (int i = 0; i < 20000; ++i) listener->SendToMany(strangerIds, AsBytes(small), true, 77);
    listener->Flush();
    const double with = medianRound();
    for (const PeerId stranger : strangerIds) EXPECT_GT(listener->AllWaitingBytes(stranger), 20000u * small.size());
    // Two are closed, and what waits for them still goes before they are told, as far as they take it.
    const std::vector<PeerId> open(strangerIds.begin(), strangerIds.begin() + 2);
    for (const PeerId stranger : {strangerIds[2], strangerIds[3]}) {
        listener->Close(stranger, DisconnectCause::DisconnectByServerLogic);
    }
    const double closing = medianRound();
    std::cout << "An honest peer's round took " << without * 1e6 << " us at the median, " << with * 1e6
              << " us while 4 receivers who take nothing each had " << listener->AllWaitingBytes(open[0]) / 1e6
              << " MB waiting, and " << closing * 1e6 << " us once 2 of them were closed" << std::endl;
    // Where it grew with what they hold, it took some 300 times as long; a busy machine may slow either phase a little.
    EXPECT_LT(with, 10 * without);
    EXPECT_LT(closing, 10 * without);
    // The library still closes the others at their time-out, since what is in flight to them is never acknowledged.
    std::set<PeerId> closed;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(DefaultTimeoutSeconds + 5);
         closed.size() < open.size() && std::chrono::steady_clock::now() < end;) {
        listener->Flush();
        while (const auto happened = listener->Poll()) {
            if (happened->Type == LinkEvent::Kind::Closed) closed.insert(happened->Peer);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(closed, std::set<PeerId>(open.begin(), open.end()));
    EXPECT_EQ(listener->AllWaitingBytes(strangerIds[0]), 0u);
}

// A peer closed with many windows' worth waiting still gets all of it, in order, and then hears why it was closed.
TEST(UdpListener, APeerClosedGetsWhatWaitedForItInOrderBeforeItIsTold) {
    QuietClient quiet;
    ASSERT_TRUE(quiet.Peer != ServerPeer && quiet.IsConnected);
    constexpr int Packets = 3000;
    for (int i = 0; i < Packets; ++i) {
        std::string packet = std::to_string(i);
        packet.insert(0, 5 - packet.size(), '0');
        quiet.Listener->Send(quiet.Peer, AsBytes(packet + std::string(60, 'p')), i % 3 != 0);
    }
    quiet.Listener->Close(quiet.Peer, DisconnectCause::DisconnectByServerLogic);
    std::vector<int> heard;
    std::optional<DisconnectCause> cause;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         !cause && std::chrono::steady_clock::now() < end;) {
        quiet.Listener->Flush();
        while (quiet.Listener->Poll()) {
        }
        while (auto event = quiet.Client->Poll()) {
            if (event->Type == LinkEvent::Kind::Received) heard.push_back(std::stoi(Text(*event).substr(0, 5)));
            if (event->Type == LinkEvent::Kind::Closed) cause = event->Cause;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(cause, DisconnectCause::DisconnectByServerLogic);
    // Unreliable packets may be lost on the way; what comes, comes in order, and every reliable one comes.
    EXPECT_TRUE(std::ranges::is_sorted(heard));
    EXPECT_EQ(std::ranges::count_if(heard, [](int i) { return i % 3 != 0; }), 2 * Packets / 3);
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

// An address, or a block, that the service shuts out connects no more for that long: its new requests are refused
// before their handshake, and the connections made from there play on.
TEST(Links, AnAddressOrABlockShutOutConnectsNoMoreForAWhileAndWhatItHoldsPlaysOn) {
    const auto listener = ListenOnUdp(
        "127.0.0.1", 0,
        {.MostConnections = 8, .MostHalfOpen = 8, .HalfOpenSeconds = 5, .MostPerAddress = 8, .MostPerBlock = 8});
    const std::string address = Engine::Format("127.0.0.1:{0}", listener->Port());
    // Whether a link from there connects within its time-out, while the listener is served.
    const auto connects = [&](const std::string& from) {
        auto link = MakeUdpDialer(0.3, from)(address);
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
             std::chrono::steady_clock::now() < end;) {
            while (listener->Poll()) {
            }
            if (const auto event = link->Poll())
                return std::pair{event->Type == LinkEvent::Kind::Connected, std::move(link)};
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return std::pair{false, std::move(link)};
    };
    auto [made, held] = connects("127.0.0.7");
    ASSERT_TRUE(made);
    held->SetKeepAlive(60);
    while (listener->Poll()) {
    }
    // Each for longer than a refused request takes to time out, also on a busy machine.
    constexpr double Shut = 2;
    listener->ShutOut("127.0.0.7", Shut);
    EXPECT_FALSE(connects("127.0.0.7").first);
    EXPECT_TRUE(connects("127.0.0.8").first);
    const auto blockShut = std::chrono::steady_clock::now();
    listener->ShutOut("127.0.0.0/24", Shut);
    EXPECT_FALSE(connects("127.0.0.9").first);
    EXPECT_TRUE(connects("127.0.1.9").first);
    held->Send(ServerPeer, AsBytes("still here"), true);
    held->Flush();
    EXPECT_EQ(Text(AwaitEvent(*listener, LinkEvent::Kind::Received)), "still here");
    std::this_thread::sleep_until(blockShut + std::chrono::milliseconds(2100));
    EXPECT_TRUE(connects("127.0.0.7").first);

    double now = 0;
    MemoryNetwork network([&] { return now; });
    const auto server = network.Listen();
    const auto firstEvent = [&](const std::string& from) {
        const auto link = network.MakeDialer(from)("");
        return link->Poll()->Type;
    };
    const auto kept = network.MakeDialer("10.1.2.3")("");
    server->ShutOut("10.1.2.3", 1);
    EXPECT_EQ(firstEvent("10.1.2.3"), LinkEvent::Kind::Closed);
    EXPECT_EQ(firstEvent("10.1.2.4"), LinkEvent::Kind::Connected);
    server->ShutOut("10.1.2.0/24", 1);
    EXPECT_EQ(firstEvent("10.1.2.4"), LinkEvent::Kind::Closed);
    EXPECT_EQ(firstEvent("10.1.3.4"), LinkEvent::Kind::Connected);
    while (server->Poll()) {
    }
    kept->Send(ServerPeer, AsBytes("still here"), true);
    EXPECT_EQ(Text(AwaitEvent(*server, LinkEvent::Kind::Received)), "still here");
    now = 1;
    EXPECT_EQ(firstEvent("10.1.2.3"), LinkEvent::Kind::Connected);
}

// At a shut door, over either link, a request that introduces itself is let through where the door's check passes
// what it introduced, and is then handed up with it; one that the check refuses, and one that introduces nothing, are
// refused as before. The check is asked once for each request refused there, and never about one that introduced
// nothing.
TEST(Links, AShutDoorLetsThroughWhatItsCheckPassesAndAsksOnceForEachRequest) {
    struct Case {
        const char* Introduction;
        bool Connects;
    };
    const Case cases[] = {{"good", true}, {"bad", false}, {"", false}};
    std::vector<std::string> asked;
    const DoorCheck check = [&](const std::string& group, Bytes introduction) {
        asked.push_back(group + " " + std::string(introduction.begin(), introduction.end()));
        return asked.back().ends_with(" good");
    };

    const auto listener = ListenOnUdp(
        "127.0.0.1", 0,
        {.MostConnections = 8, .MostHalfOpen = 8, .HalfOpenSeconds = 5, .MostPerAddress = 8, .MostPerBlock = 8});
    listener->CheckAtTheDoor(check);
    listener->ShutOut("127.0.0.7", 60);
    const std::string address = Engine::Format("127.0.0.1:{0}", listener->Port());
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Introduction);
        asked.clear();
        // Within one time-out of the library's request, which it does not send again meanwhile.
        const auto link = MakeUdpDialer(0.4, "127.0.0.7")(address);
        if (*each.Introduction) link->Introduce(AsBytes(each.Introduction));
        std::optional<LinkEvent> heard, handedUp;
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
             std::chrono::steady_clock::now() < end && !heard;) {
            if (auto event = listener->Poll(); event && event->Type == LinkEvent::Kind::Connected) handedUp = event;
            heard = link->Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(heard);
        EXPECT_EQ(heard->Type == LinkEvent::Kind::Connected, each.Connects);
        for (int i = 0; i < 100 && each.Connects && !handedUp; ++i) {
            if (auto event = listener->Poll(); event && event->Type == LinkEvent::Kind::Connected) handedUp = event;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(handedUp ? Text(*handedUp) : "", each.Connects ? each.Introduction : "");
        EXPECT_EQ(asked, *each.Introduction ? std::vector<std::string>{std::string("127.0.0.7 ") + each.Introduction}
                                            : std::vector<std::string>{});
    }

    MemoryNetwork network([] { return 0.0; });
    const auto server = network.Listen();
    server->CheckAtTheDoor(check);
    server->ShutOut("10.1.2.3", 60);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Introduction);
        asked.clear();
        const auto link = network.MakeDialer("10.1.2.3")("");
        if (*each.Introduction) link->Introduce(AsBytes(each.Introduction));
        EXPECT_EQ(link->Poll()->Type == LinkEvent::Kind::Connected, each.Connects);
        const std::optional<LinkEvent> handedUp = server->Poll();
        EXPECT_EQ(handedUp && handedUp->Type == LinkEvent::Kind::Connected ? Text(*handedUp) : "",
                  each.Connects ? each.Introduction : "");
        EXPECT_EQ(asked, *each.Introduction ? std::vector<std::string>{std::string("10.1.2.3 ") + each.Introduction}
                                            : std::vector<std::string>{});
    }
}

// A listener with a connection that writes datagrams of its own making: the forger pumps as the listener polls.
struct ForgedClient {
    explicit ForgedClient(Online::UdpAdmission admission = {.MostConnections = 4,
                                                            .MostHalfOpen = 4,
                                                            .HalfOpenSeconds = 5,
                                                            .MostPerAddress = 4,
                                                            .MostPerBlock = 4},
                          double timeout = DefaultTimeoutSeconds)
        : Listener(ListenOnUdp("127.0.0.1", 0, admission, timeout)), Forger(Listener->Port(), "127.0.0.1") {
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
             (Peer == ServerPeer || !Forger.IsWelcomed) && std::chrono::steady_clock::now() < end;) {
            if (const auto event = Listener->Poll(); event && event->Type == LinkEvent::Kind::Connected)
                Peer = event->Peer;
            Forger.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Sends them, and lets the listener read them; gives what it delivered meanwhile.
    std::vector<LinkEvent> Deliver(std::span<const std::vector<uint8_t>> commands, double seconds = 0.3) {
        Forger.Send(commands);
        std::vector<LinkEvent> events;
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
             std::chrono::steady_clock::now() < end;) {
            while (auto event = Listener->Poll()) events.push_back(std::move(*event));
            Forger.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return events;
    }

    std::unique_ptr<IUdpListener> Listener;
    Testing::Forger Forger;
    PeerId Peer = ServerPeer;
};

std::vector<std::string> Received(const std::vector<LinkEvent>& events) {
    std::vector<std::string> texts;
    for (const LinkEvent& event : events) {
        if (event.Type == LinkEvent::Kind::Received) texts.push_back(Text(event));
    }
    return texts;
}

// A reliable command whose four bytes of data are its sequence number in decimal.
std::vector<uint8_t> Numbered(uint16_t sequence) {
    std::vector<uint8_t> command = Testing::Forger::Reliable(sequence, 4);
    const std::string text = Engine::Format("{0:D4}", sequence);
    std::memcpy(command.data() + command.size() - 4, text.data(), 4);
    return command;
}

// A line reorders, and loses, and sends again: what arrives past a gap, in any order and with copies, waits and is
// then delivered once, in order, as the library would deliver it unread.
TEST(UdpListener, WhatArrivesPastAGapInAnyOrderIsDeliveredOnceInOrder) {
    ForgedClient forged;
    ASSERT_NE(forged.Peer, ServerPeer);
    std::vector<std::vector<uint8_t>> late;
    for (uint16_t sequence = 300; sequence >= 2; --sequence) {
        late.push_back(Numbered(sequence));
        if (sequence % 3 == 0) late.push_back(Numbered(sequence));
    }
    EXPECT_TRUE(Received(forged.Deliver(late)).empty());
    const size_t held = forged.Listener->AllWaitingBytes(forged.Peer);
    EXPECT_EQ(held, 299 * (4 + UdpHeldCommandBookkeepingBytes));
    EXPECT_GT(forged.Listener->TakeWork(forged.Peer), 1.0);

    const std::vector<std::vector<uint8_t>> gap = {Numbered(1), Numbered(150), Numbered(301)};
    std::vector<std::string> expected;
    for (int sequence = 1; sequence <= 301; ++sequence) expected.push_back(Engine::Format("{0:D4}", sequence));
    EXPECT_EQ(Received(forged.Deliver(gap)), expected);
    EXPECT_EQ(forged.Listener->AllWaitingBytes(forged.Peer), 0u);
}

// Without the time that it was sent, a datagram is read by the library only as far as its first command that asks for
// an acknowledgement: what follows neither waits nor is acknowledged, and when it comes again it is taken as new.
TEST(UdpListener, ADatagramWithoutItsSentTimeIsReadNoFurtherThanTheLibraryReadsIt) {
    ForgedClient forged;
    ASSERT_NE(forged.Peer, ServerPeer);
    const std::vector<std::vector<uint8_t>> past = {Numbered(2), Numbered(3)};
    forged.Forger.Send(past, false);
    EXPECT_TRUE(forged.Deliver({}).empty());
    EXPECT_EQ(forged.Listener->AllWaitingBytes(forged.Peer), 4 + UdpHeldCommandBookkeepingBytes);
    const std::vector<std::vector<uint8_t>> again = {Numbered(3), Numbered(1)};
    EXPECT_EQ(Received(forged.Deliver(again)), (std::vector<std::string>{"0001", "0002", "0003"}));
    EXPECT_EQ(forged.Listener->AllWaitingBytes(forged.Peer), 0u);
}

// What a connection keeps waiting past a gap, whatever it sends there, is held to what an honest line reorders, and
// counted as what waits for it.
TEST(UdpListener, WhatAConnectionKeepsWaitingPastAGapIsBounded) {
    struct Flood {
        std::string Name;
        std::function<std::vector<uint8_t>(uint16_t)> Command;  // The i-th past the gap.
        size_t Count;
    };
    using Testing::Forger;
    const Flood floods[] = {
        {"reliable commands without data", [](uint16_t i) { return Forger::Reliable(i + 2, 0); }, 7 * 4096 - 3},
        {"reliable commands of 140 bytes", [](uint16_t i) { return Forger::Reliable(i + 2, 140); }, 7 * 4096 - 3},
        {"unreliable commands after a reliable one that never came",
         [](uint16_t i) { return Forger::Unreliable(1, i + 1, 0); }, 20000},
        {"first parts of packets never completed",
         [](uint16_t i) { return Forger::Fragment(static_cast<uint16_t>(2 + 64 * i), 0, 60, 60000, 1000); }, 400},
    };
    for (const Flood& flood : floods) {
        SCOPED_TRACE(flood.Name);
        ForgedClient forged;
        ASSERT_NE(forged.Peer, ServerPeer);
        std::vector<std::vector<uint8_t>> commands;
        for (size_t i = 0; i < flood.Count; ++i) commands.push_back(flood.Command(static_cast<uint16_t>(i)));
        for (size_t at = 0; at < commands.size(); at += 600) {
            forged.Deliver(std::span(commands).subspan(at, std::min<size_t>(600, commands.size() - at)), 0.02);
        }
        const size_t held = forged.Listener->AllWaitingBytes(forged.Peer);
        EXPECT_LE(held, UdpMostHeldPastAGapBytes);
        EXPECT_GT(held, UdpMostHeldPastAGapBytes / 2);
        EXPECT_FALSE(forged.Forger.IsGone);
    }
}

// An honest line fills its gaps with its sender's resend within a few round trips, and its sender gives up once the
// link's time-out has passed. A connection that keeps a gap open for longer, whatever it holds past it, is closed at
// the door with its reason; one that fills each gap in time stays, however long it has had gaps one after another.
TEST(UdpListener, AConnectionThatKeepsAGapOpenForLongerThanTheTimeoutIsClosedAtTheDoor) {
    using Testing::Forger;
    constexpr double Timeout = 2;
    const Online::UdpAdmission Admission{
        .MostConnections = 4, .MostHalfOpen = 4, .HalfOpenSeconds = 5, .MostPerAddress = 4, .MostPerBlock = 4};
    const auto past = [](uint16_t from, uint16_t to) {
        std::vector<std::vector<uint8_t>> commands;
        for (uint32_t sequence = from; sequence <= to; ++sequence) {
            commands.push_back(Forger::Reliable(static_cast<uint16_t>(sequence), 0));
        }
        return commands;
    };
    struct Holder {
        std::string Name;
        std::vector<std::vector<uint8_t>> Commands;  // Sent at once, past a gap.
    };
    const Holder holders[] = {
        {"a few commands", past(3, 12)},
        // Half as much again as it may keep, so that what is past the bound is left out.
        {"as much as it may", past(3, 4200)},
    };
    for (const Holder& holder : holders) {
        SCOPED_TRACE(holder.Name);
        ForgedClient forged(Admission, Timeout);
        ASSERT_NE(forged.Peer, ServerPeer);
        const auto start = std::chrono::steady_clock::now();
        std::vector<LinkEvent> events;
        for (size_t at = 0; at < holder.Commands.size(); at += 600) {
            const auto part =
                std::span(holder.Commands).subspan(at, std::min<size_t>(600, holder.Commands.size() - at));
            EXPECT_TRUE(forged.Deliver(part, 0.02).empty());
        }
        EXPECT_GT(forged.Listener->AllWaitingBytes(forged.Peer), 0u);
        while (events.empty() && std::chrono::steady_clock::now() < start + std::chrono::seconds(10)) {
            events = forged.Deliver({}, 0.05);
        }
        const std::chrono::duration<double> held = std::chrono::steady_clock::now() - start;
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].Type, LinkEvent::Kind::Closed);
        EXPECT_EQ(events[0].Cause, DisconnectCause::DisconnectByOperationLimit);
        EXPECT_THAT(events[0].Why, testing::HasSubstr("longer than the link's time-out"));
        EXPECT_GT(held.count(), Timeout);
        EXPECT_LT(held.count(), Timeout + 2);
        EXPECT_EQ(forged.Listener->AllWaitingBytes(forged.Peer), 0u);
    }

    // Gaps one after another, each filled well within the time-out, for longer than the time-out in all.
    ForgedClient forged(Admission, Timeout);
    ASSERT_NE(forged.Peer, ServerPeer);
    size_t heard = 0;
    for (uint16_t gap = 1; gap < 1 + 4 * 20; gap += 20) {
        heard += Received(forged.Deliver(past(static_cast<uint16_t>(gap + 1), static_cast<uint16_t>(gap + 19)),
                                         Timeout * 0.6))
                     .size();
        heard += Received(forged.Deliver(past(gap, gap), 0.05)).size();
    }
    EXPECT_EQ(heard, 4u * 20);
    EXPECT_FALSE(forged.Forger.IsGone);
    EXPECT_EQ(forged.Listener->AllWaitingBytes(forged.Peer), 0u);
}

// Copies of what waits past a gap would each make the library walk all of it: the sender pays for that walk, and is
// closed at the door once it cannot, with its reason.
TEST(UdpListener, AConnectionWhoseDatagramsCostMoreThanItMayIsClosedAtTheDoor) {
    ForgedClient forged(Online::UdpAdmission{.MostConnections = 4,
                                             .MostHalfOpen = 4,
                                             .HalfOpenSeconds = 5,
                                             .MostPerAddress = 4,
                                             .MostPerBlock = 4,
                                             .WorkPerSecond = 100,
                                             .WorkBurst = 1000});
    ASSERT_NE(forged.Peer, ServerPeer);
    std::vector<std::vector<uint8_t>> held;
    for (uint16_t sequence = 2; sequence < 1500; ++sequence) held.push_back(Testing::Forger::Reliable(sequence, 0));
    for (size_t at = 0; at < held.size(); at += 600) {
        EXPECT_TRUE(forged.Deliver(std::span(held).subspan(at, std::min<size_t>(600, held.size() - at)), 0.02).empty());
    }
    const std::vector<std::vector<uint8_t>> copies(682, Testing::Forger::Reliable(2, 0));
    std::vector<LinkEvent> events;
    for (int i = 0; i < 3 && events.empty(); ++i) events = forged.Deliver(copies);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Type, LinkEvent::Kind::Closed);
    EXPECT_EQ(events[0].Peer, forged.Peer);
    EXPECT_EQ(events[0].Cause, DisconnectCause::DisconnectByOperationLimit);
    EXPECT_FALSE(events[0].Why.empty());
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
         !forged.Forger.IsGone && std::chrono::steady_clock::now() < end;) {
        forged.Forger.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(forged.Forger.Cause, DisconnectCause::DisconnectByOperationLimit);
    EXPECT_EQ(forged.Listener->AllWaitingBytes(forged.Peer), 0u);
}

// The library reads only so many datagrams at a call. Where the listener left some unread, its caller hears that it is
// behind, though nothing came of what it read.
TEST(UdpListener, SaysWhenItLeftDatagramsUnreadThoughNothingCameOfThem) {
    const auto listener = ListenOnUdp(
        "127.0.0.1", 0,
        {.MostConnections = 4, .MostHalfOpen = 4, .HalfOpenSeconds = 5, .MostPerAddress = 4, .MostPerBlock = 4});
    // Few enough that a socket's receive buffer of the system's default size holds them all, where the system grants
    // the listener no more.
    constexpr int Count = 300;
    ASSERT_EQ(Testing::Forger::SendThrownAway(listener->Port(), Count), Count);
    int polls = 0;
    do {
        EXPECT_FALSE(listener->Poll());
        ++polls;
    } while (listener->LeftUnread() && polls < 100);
    // 256 at a call.
    EXPECT_EQ(polls, 2);
    EXPECT_FALSE(listener->Poll());
    EXPECT_FALSE(listener->LeftUnread());
}

// Of this thread, in seconds: what a listener's work costs, whatever else the machine is doing.
double ProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Reads all that came; gives the processor time that it took.
double SecondsToRead(IUdpListener& listener) {
    const double start = ProcessorSeconds();
    do {
        while (listener.Poll()) {
        }
    } while (listener.LeftUnread());
    return ProcessorSeconds() - start;
}

// A stranger who got the proof of his address sends sign-ins with it from one socket, each naming a handshake that he
// never began, while players at other addresses connect with theirs. With the service's places, each costs the listener
// about what a datagram that it throws away unread costs: the two are sent in turn, in batches of the same datagrams
// but for the mark, and timed on this thread's processor clock, so that a busy machine slows both alike.
TEST(UdpListener, SignInsThatNameNoHandshakeCostAboutWhatDatagramsThrownAwayCost) {
    const auto listener = ListenOnUdp("127.0.0.1", 0, Server::RoomLimits{}.Admission());
    Testing::Forger stranger(listener->Port(), "127.0.5.1");
    bool isConnected = false;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         !(stranger.IsWelcomed && isConnected) && std::chrono::steady_clock::now() < end;) {
        if (const auto event = listener->Poll(); event && event->Type == LinkEvent::Kind::Connected) isConnected = true;
        stranger.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(stranger.IsWelcomed && isConnected);
    ASSERT_NE(stranger.Proof(), 0u);
    const std::vector<uint8_t> signIn(200, 'x');
    uint32_t madeUp = 1;
    const auto sendSignIns = [&](int count) {
        for (int i = 0; i < count; ++i) {
            madeUp = madeUp * 1664525 + 1013904223;
            stranger.SendDatagram(Testing::Forger::SignIn(madeUp, stranger.Proof(), signIn));
        }
    };

    const std::string address = Engine::Format("127.0.0.1:{0}", listener->Port());
    std::vector<std::string> introduced;
    std::vector<std::unique_ptr<ILink>> players;
    for (int i = 0; i < 8; ++i) {
        introduced.push_back(Engine::Format("the sign-in of player {0}", i));
        players.push_back(MakeUdpDialer(DefaultTimeoutSeconds, Engine::Format("127.0.6.{0}", i + 1))(address));
        players.back()->Introduce(AsBytes(introduced.back()));
        players.back()->SetKeepAlive(60);
        players.back()->Poll();
    }
    std::vector<std::string> handedUp;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         handedUp.size() < players.size() && std::chrono::steady_clock::now() < end;) {
        sendSignIns(50);
        while (const auto event = listener->Poll()) {
            if (event->Type == LinkEvent::Kind::Connected) handedUp.push_back(Text(*event));
        }
        for (const auto& player : players) player->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::ranges::sort(handedUp);
    EXPECT_EQ(handedUp, introduced);

    // Compressed, and addressed to nobody.
    std::vector<uint8_t> thrownAway = Testing::Forger::SignIn(0, stranger.Proof(), signIn);
    thrownAway[2] = thrownAway[3] = 0;
    double signInSeconds = 0, thrownAwaySeconds = 0;
    constexpr int Rounds = 20, Batch = 200;
    for (int round = 0; round < Rounds; ++round) {
        sendSignIns(Batch);
        signInSeconds += SecondsToRead(*listener);
        for (int i = 0; i < Batch; ++i) stranger.SendDatagram(thrownAway);
        thrownAwaySeconds += SecondsToRead(*listener);
    }
    std::cout << Engine::Format("{0} sign-ins naming no handshake took {1:F1} µs each, as many thrown away {2:F1} µs\n",
                                Rounds * Batch, signInSeconds / (Rounds * Batch) * 1e6,
                                thrownAwaySeconds / (Rounds * Batch) * 1e6);
    EXPECT_LT(signInSeconds, 2 * thrownAwaySeconds);
}

// The processor time that the listener takes to read that many datagrams of those commands, each as it comes, over
// what the door charged for them: the time of a unit of a connection's allowance.
double SecondsPerWork(ForgedClient& forged, const std::function<std::vector<std::vector<uint8_t>>()>& next,
                      int datagrams) {
    double seconds = 0;
    for (int i = 0; i < datagrams; ++i) {
        forged.Forger.Send(next());
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        const double start = ProcessorSeconds();
        while (forged.Listener->Poll()) {
        }
        forged.Listener->Flush();
        seconds += ProcessorSeconds() - start;
        forged.Forger.Pump();
    }
    return seconds / forged.Listener->TakeWork(forged.Peer);
}

// Each command that asks for an acknowledgement makes the library queue one and send it, up to 32 to a datagram; a
// copy of a command delivered already, which a line sends where an acknowledgement was lost, is only acknowledged, and
// so is a ping. A datagram of 4 KB of either, or of acknowledgements, or of anything else that the library reads and
// throws away, costs the listener no more for each unit of what the door charges than an honest player's events do.
// The kinds are timed in turns on this thread's processor clock, so that a busy machine weighs on each alike. Charged
// only for their datagram and its bytes, copies and pings cost two to three times what a player's events cost, and
// each kind charged as it is now, at most some 1.1 times, on either build.
TEST(UdpListener, WhatTheLibraryOnlyAcknowledgesOrThrowsAwayCostsWhatItIsCharged) {
    using Testing::Forger;
    ForgedClient forged;
    ASSERT_NE(forged.Peer, ServerPeer);
    uint16_t sequence = 1;
    const auto many = [](size_t count, std::vector<uint8_t> command) {
        return std::vector<std::vector<uint8_t>>(count, std::move(command));
    };
    struct Kind {
        std::string Name;
        std::function<std::vector<std::vector<uint8_t>>()> Datagram;
        double Seconds = 0;
    };
    std::vector<Kind> kinds = {
        {"a player's events", [&] { return std::vector<std::vector<uint8_t>>{Forger::Reliable(sequence++, 200)}; }},
        {"copies of the command delivered last", [&] { return many(682, Forger::Reliable(sequence - 1, 0)); }},
        {"pings", [&] { return many(1023, Forger::Ping(sequence)); }},
        {"acknowledgements of nothing under way", [&] { return many(511, Forger::Acknowledgement(sequence)); }},
        {"unreliable commands behind the last delivered",
         [&] { return many(511, Forger::Unreliable(static_cast<uint16_t>(sequence - 1), 0, 0)); }},
    };
    constexpr int Turns = 5;
    for (int turn = 0; turn < Turns; ++turn) {
        for (Kind& kind : kinds) kind.Seconds += SecondsPerWork(forged, kind.Datagram, 100) / Turns;
    }
    for (const Kind& kind : kinds) {
        std::cout << Engine::Format("A unit of the allowance took {0:F1} us of {1}\n", kind.Seconds * 1e6, kind.Name);
    }
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.Name);
        EXPECT_LT(kind.Seconds, 1.5 * kinds[0].Seconds);
    }
    EXPECT_FALSE(forged.Forger.IsGone);
}

// Strangers at 127.0.9.1 and on, each connected, so that each holds the proof of his address.
std::vector<std::unique_ptr<Testing::Forger>> ProvenStrangers(IUdpListener& listener, int count) {
    std::vector<std::unique_ptr<Testing::Forger>> strangers;
    for (int i = 0; i < count; ++i) {
        strangers.push_back(std::make_unique<Testing::Forger>(listener.Port(), Engine::Format("127.0.9.{0}", i + 1)));
    }
    int connected = 0;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         connected < count && std::chrono::steady_clock::now() < end;) {
        if (const auto event = listener.Poll(); event && event->Type == LinkEvent::Kind::Connected) ++connected;
        for (const auto& stranger : strangers) stranger->Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(connected, count);
    return strangers;
}

// A stranger who got the proof of his address sends new requests to connect with it as fast as his socket can, each
// with an id of its own, from one address and then from 16 addresses of one block, while 8 players at other blocks,
// and 12 behind one address of his block, connect at once and exchange a packet each with the listener. With the
// service's places, a request then costs the listener about what a datagram that it throws away unread costs: the two
// are sent in turn, in batches of the same datagrams but for one flag, and timed on this thread's processor clock, so
// that a busy machine slows both alike. The paces earn back a hundredth as fast as the service's do, so that what they
// let through is small beside the flood on any build; ROOM_PACE_SLOWER_BY sets another ratio (1 gives the service's,
// whose cost the release build measures).
TEST(UdpListener, NewRequestsFromAStrangerWithHisProofCostAboutWhatDatagramsThrownAwayCost) {
    const char* slowerBy = std::getenv("ROOM_PACE_SLOWER_BY");
    const double slower = slowerBy ? std::atof(slowerBy) : 100;
    Server::RoomLimits limits;
    limits.NewRequestsPerSecondPerAddress /= slower;
    limits.NewRequestsPerSecondPerBlock /= slower;
    limits.ModestRequestsPerSecond /= slower;
    for (const int addresses : {1, 16}) {
        SCOPED_TRACE(Engine::Format("from {0} addresses", addresses));
        const auto listener = ListenOnUdp("127.0.0.1", 0, limits.Admission());
        const auto strangers = ProvenStrangers(*listener, addresses);
        uint32_t connectId = 1;
        const auto sendRequests = [&](int count) {
            for (int i = 0; i < count; ++i) {
                Testing::Forger& stranger = *strangers[size_t(i) % strangers.size()];
                connectId = connectId * 1664525 + 1013904223;
                stranger.SendDatagram(Testing::Forger::Request(connectId, stranger.Proof()));
            }
        };

        const std::string address = Engine::Format("127.0.0.1:{0}", listener->Port());
        std::vector<std::unique_ptr<ILink>> players;
        sendRequests(2000);
        for (int i = 0; i < 20; ++i) {
            const std::string from = i < 8 ? Engine::Format("127.0.6.{0}", i + 1) : "127.0.9.100";
            players.push_back(MakeUdpDialer(DefaultTimeoutSeconds, from)(address));
            players.back()->SetKeepAlive(60);
        }
        std::set<PeerId> heard;
        int answered = 0;
        const auto start = std::chrono::steady_clock::now();
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
             answered < int(players.size()) && std::chrono::steady_clock::now() < end;) {
            sendRequests(50);
            while (const auto event = listener->Poll()) {
                if (event->Type == LinkEvent::Kind::Received && heard.insert(event->Peer).second) {
                    listener->Send(event->Peer, AsBytes("answer"), true);
                }
            }
            listener->Flush();
            for (const auto& player : players) {
                while (const auto event = player->Poll()) {
                    if (event->Type == LinkEvent::Kind::Connected) player->Send(ServerPeer, AsBytes("hello"), true);
                    if (event->Type == LinkEvent::Kind::Received) ++answered;
                }
                player->Flush();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const double playersSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(heard.size(), players.size());
        EXPECT_EQ(answered, int(players.size()));

        // Compressed, and so addressed to nobody.
        std::vector<uint8_t> thrownAway = Testing::Forger::Request(1, strangers[0]->Proof());
        thrownAway[0] |= 0x40;
        double requestSeconds = 0, thrownAwaySeconds = 0;
        constexpr int Rounds = 20, Batch = 500;
        for (int round = 0; round < Rounds; ++round) {
            sendRequests(Batch);
            requestSeconds += SecondsToRead(*listener);
            for (int i = 0; i < Batch; ++i) strangers[size_t(i) % strangers.size()]->SendDatagram(thrownAway);
            thrownAwaySeconds += SecondsToRead(*listener);
        }
        std::cout << Engine::Format(
            "From {0} addresses, {1} new requests with a proof took {2:F1} µs each, as many thrown away {3:F1} µs; "
            "beside them, {4} of {5} players connected and heard their answers in {6:F0} ms\n",
            addresses, Rounds * Batch, requestSeconds / (Rounds * Batch) * 1e6,
            thrownAwaySeconds / (Rounds * Batch) * 1e6, answered, players.size(), playersSeconds * 1000);
        EXPECT_LT(requestSeconds, 2 * thrownAwaySeconds);
    }
}

// At a door shut to a stranger's address (ILink::ShutOut), his new requests with his proof are refused before the
// listener looks at its places, so that each costs it far less than one that begins a handshake does: batches of
// each, with the service's places and no pace, are timed on this thread's processor clock.
TEST(UdpListener, RequestsAtAShutDoorAreRefusedBeforeTheListenerLooksAtItsPlaces) {
    Server::RoomLimits limits;
    limits.NewRequestsPerSecondPerAddress = limits.NewRequestsPerSecondPerBlock =
        std::numeric_limits<double>::infinity();
    const auto listener = ListenOnUdp("127.0.0.1", 0, limits.Admission());
    const auto strangers = ProvenStrangers(*listener, 1);
    Testing::Forger& stranger = *strangers[0];
    uint32_t connectId = 1;
    const auto secondsFor = [&](int count) {
        for (int i = 0; i < count; ++i) {
            connectId = connectId * 1664525 + 1013904223;
            stranger.SendDatagram(Testing::Forger::Request(connectId, stranger.Proof()));
        }
        return SecondsToRead(*listener);
    };
    constexpr int Rounds = 10, Batch = 200;
    double openSeconds = 0, shutSeconds = 0;
    for (int round = 0; round < Rounds; ++round) openSeconds += secondsFor(Batch);
    listener->ShutOut("127.0.9.1", 60);
    for (int round = 0; round < Rounds; ++round) shutSeconds += secondsFor(Batch);
    std::cout << Engine::Format("{0} new requests took {1:F1} µs each at an open door, and {2:F1} µs at a shut one\n",
                                Rounds * Batch, openSeconds / (Rounds * Batch) * 1e6,
                                shutSeconds / (Rounds * Batch) * 1e6);
    EXPECT_LT(shutSeconds, openSeconds / 3);
}

}
}
