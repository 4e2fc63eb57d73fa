// Strangers who try to keep others out of the room service: with requests to connect that they never complete, with
// connections that never authenticate, and with one account's many connections and rooms.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <map>

#include "platform/base/random.h"
#include "platform/online/rooms/wire/messages.h"
#include "tests/server/rooms/room_fixture.h"
#include "tests/support/faulty_relay.h"
#include "tests/support/log_capture.h"

namespace Online {
namespace {

using SteadyClock = std::chrono::steady_clock;

double Seconds() { return std::chrono::duration<double>(SteadyClock::now().time_since_epoch()).count(); }

double FromEnvironment(const char* name, double fallback) {
    const char* text = std::getenv(name);
    return text ? std::atof(text) : fallback;
}

int64_t UnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A request to connect as the transport's clients write it: a header addressed to no peer, with the time sent, then
// the one command. The connection id is the sender's choice; the data is what the server gave to prove the address.
std::vector<uint8_t> ConnectRequest(uint32_t connectId, const uint8_t (&data)[4]) {
    std::vector<uint8_t> bytes;
    const auto put16 = [&](uint32_t value) {
        bytes.push_back(uint8_t(value >> 8));
        bytes.push_back(uint8_t(value));
    };
    const auto put32 = [&](uint32_t value) {
        put16(value >> 16);
        put16(value & 0xFFFF);
    };
    put16(0x8FFF);  // No peer yet; the time sent follows.
    put16(0x1234);
    bytes.insert(bytes.end(), {0x82, 0xFF});  // Connect, to be acknowledged, on no channel.
    put16(1);                                 // Its reliable sequence number.
    put16(0);                                 // The sender's peer id.
    bytes.insert(bytes.end(), {0xFF, 0xFF});  // Either session id.
    for (const uint32_t value : {1392u, 32768u, 1u, 0u, 0u, 5000u, 2u, 2u, connectId}) put32(value);
    bytes.insert(bytes.end(), data, data + 4);
    return bytes;
}

// The acknowledgement that completes a handshake, for the server's datagram that verifies the request to connect: its
// header (the peer id, then the time sent, which its flag announces), then the acknowledgement of the request and the
// verification, which names the server's peer and the session.
std::vector<uint8_t> AcknowledgementOfVerify(const std::vector<uint8_t>& datagram) {
    constexpr uint8_t Acknowledge = 1, Verify = 3;
    constexpr size_t AcknowledgeSize = 8, VerifySize = 44;
    if (datagram.size() < 4 || (datagram[0] & 0x80) == 0) return {};
    for (size_t at = 4; at + 4 <= datagram.size(); at += AcknowledgeSize) {
        const uint8_t command = datagram[at] & 0x0F;
        if (command == Acknowledge) continue;
        if (command != Verify || at + VerifySize > datagram.size()) return {};
        const uint32_t header = ((datagram[at + 4] << 8) | datagram[at + 5]) | ((datagram[at + 7] & 3) << 12);
        return {uint8_t(header >> 8), uint8_t(header),  Acknowledge, 0xFF,       0, 1,
                datagram[at + 2],     datagram[at + 3], datagram[2], datagram[3]};
    }
    return {};
}

// A hostile client's socket on an address of the loopback network of its own.
class RawSocket {
public:
    explicit RawSocket(uint32_t address) : _socket(socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0)) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(address);
        if (_socket < 0 || bind(_socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
            throw Engine::Error("Cannot bind a socket on the loopback network");
        }
    }
    RawSocket(const RawSocket&) = delete;
    ~RawSocket() { close(_socket); }

    void SendTo(uint16_t port, const std::vector<uint8_t>& bytes) const {
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        server.sin_port = htons(port);
        sendto(_socket, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&server), sizeof server);
    }

    // Empty when nothing waits.
    std::vector<uint8_t> Receive() const {
        std::vector<uint8_t> bytes(2048);
        const ssize_t size = recv(_socket, bytes.data(), bytes.size(), 0);
        bytes.resize(size > 0 ? size_t(size) : 0);
        return bytes;
    }

private:
    int _socket;
};

// The server as strandvoll_server runs it, on a thread of its own.
class ServerThread {
public:
    explicit ServerThread(const Server::RoomTokens& tokens) : _tokens(tokens) {
        _thread = std::jthread([this](std::stop_token stop) {
            pthread_setname_np(pthread_self(), "room service");
            Server::ServedRoomService served("127.0.0.1", 0, _tokens);
            _port = served.Port();
            while (!stop.stop_requested()) served.ServeOnce(0.001);
        });
        while (_port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    uint16_t Port() const { return _port; }

private:
    Server::RoomTokens _tokens;
    std::atomic<uint16_t> _port = 0;
    std::jthread _thread;
};

enum class Attack : uint8_t {
    OneDatagram,          // Each request is sent once, and whatever comes back is ignored.
    UnfinishedHandshake,  // A request is sent again with the proof that the server answers with, and left there.
    SilentConnection,     // The handshake is completed too, and then nothing more is heard or said.
};

// Sends requests to connect at a steady rate, from `addresses` addresses, `apart` from each other from the first.
class Flood {
public:
    Flood(uint16_t port, double perSecond, int addresses, Attack attack, uint32_t firstAddress = INADDR_LOOPBACK + 1,
          uint32_t apart = 1)
        : Flood(port, perSecond, Spaced(firstAddress, addresses, apart), attack) {}
    // With `signIn`, each request that carries a proof is followed by it, as a client's link introduces itself.
    Flood(uint16_t port, double perSecond, const std::vector<uint32_t>& addresses, Attack attack,
          std::vector<uint8_t> signIn = {})
        : _attack(attack), _signIn(std::move(signIn)) {
        for (const uint32_t address : addresses) _sockets.push_back(std::make_unique<RawSocket>(address));
        _thread = std::jthread([=, this](std::stop_token stop) {
            pthread_setname_np(pthread_self(), "flood");
            Run(stop, port, perSecond);
        });
    }

    int64_t Sent() const { return _sent; }
    double PerSecond() const { return double(_sent) / (Seconds() - _start); }
    int64_t Proven() const { return _proven; }
    int64_t Completed() const { return _completed; }
    // Handshakes completed a second.
    double CompletedPerSecond() const { return double(_completed) / (Seconds() - _start); }

private:
    static std::vector<uint32_t> Spaced(uint32_t first, int count, uint32_t apart) {
        std::vector<uint32_t> addresses;
        for (int i = 0; i < count; ++i) addresses.push_back(first + uint32_t(i) * apart);
        return addresses;
    }

    void Run(std::stop_token stop, uint16_t port, double perSecond) {
        constexpr uint8_t none[4] = {};
        uint32_t connectId = 1;
        while (!stop.stop_requested()) {
            for (; _sent < int64_t((Seconds() - _start) * perSecond); ++_sent) {
                _sockets[size_t(_sent) % _sockets.size()]->SendTo(port, ConnectRequest(++connectId, none));
            }
            for (const auto& socket : _sockets) {
                for (std::vector<uint8_t> answer; !(answer = socket->Receive()).empty();) {
                    if (_attack == Attack::OneDatagram) continue;
                    const bool isProof = answer.size() == 12 && answer[0] == 0xFF && answer[1] == 0xFF;
                    if (!isProof && _attack == Attack::SilentConnection) {
                        if (const auto acknowledgement = AcknowledgementOfVerify(answer); !acknowledgement.empty()) {
                            socket->SendTo(port, acknowledgement);
                            ++_completed;
                        }
                    }
                    if (!isProof) continue;
                    uint32_t echoed = 0;
                    std::memcpy(&echoed, &answer[4], 4);
                    uint8_t proof[4];
                    std::memcpy(proof, &answer[8], 4);
                    socket->SendTo(port, ConnectRequest(ntohl(echoed), proof));
                    if (!_signIn.empty()) {
                        std::vector<uint8_t> introduction{0xFF, 0xFF, 0x53, 0x49};
                        introduction.insert(introduction.end(), answer.begin() + 4, answer.end());
                        introduction.insert(introduction.end(), _signIn.begin(), _signIn.end());
                        socket->SendTo(port, introduction);
                    }
                    ++_proven;
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    Attack _attack;
    std::vector<uint8_t> _signIn;
    const double _start = Seconds();
    std::vector<std::unique_ptr<RawSocket>> _sockets;
    std::atomic<int64_t> _sent = 0, _proven = 0, _completed = 0;
    std::jthread _thread;
};

// A client's link that holds what it sends for a while after it connected, as a slow phone does: its greeting comes
// that much later.
class HeldLink : public ILink {
public:
    // One that does not introduce itself stands for an older client's link.
    HeldLink(std::unique_ptr<ILink> link, double seconds, bool introduces = true)
        : _link(std::move(link)), _seconds(seconds), _introduces(introduces) {}

    std::optional<LinkEvent> Poll() override {
        if (!_held.empty() && _connectedAt && Seconds() >= *_connectedAt + _seconds) {
            for (auto& [packet, reliable] : std::exchange(_held, {})) _link->Send(ServerPeer, packet, reliable);
            _link->Flush();
        }
        auto event = _link->Poll();
        if (event && event->Type == LinkEvent::Kind::Connected) _connectedAt = Seconds();
        return event;
    }
    void Send(PeerId peer, Bytes packet, bool reliable) override {
        if (_connectedAt && Seconds() >= *_connectedAt + _seconds && _held.empty()) {
            return _link->Send(peer, packet, reliable);
        }
        _held.emplace_back(std::vector<uint8_t>(packet.begin(), packet.end()), reliable);
    }
    void Flush() override { _link->Flush(); }
    void Close(PeerId peer, DisconnectCause cause) override { _link->Close(peer, cause); }
    void SetKeepAlive(double seconds) override { _link->SetKeepAlive(seconds); }
    // What goes with the handshake goes as the handshake does.
    void Introduce(Bytes introduction) override {
        if (_introduces) _link->Introduce(introduction);
    }

private:
    std::unique_ptr<ILink> _link;
    double _seconds;
    bool _introduces;
    std::optional<double> _connectedAt;
    std::vector<std::pair<std::vector<uint8_t>, bool>> _held;
};

// Seconds from asking to connect until the service has welcomed the player; none when it did not within the time.
// `via` stands for the service's address, as a relay's; the player greets the service `slowness` seconds after its
// link connected, which goes out from the local address `from` where one is given.
std::optional<double> TimeToConnect(uint16_t port, const Server::RoomTokens& tokens, const std::string& id,
                                    const std::string& via = {}, double slowness = 0, bool introduces = true,
                                    const std::string& from = {}) {
    const std::string address = via.empty() ? Engine::Format("127.0.0.1:{0}", port) : via;
    Dialer dial = MakeUdpDialer(DefaultTimeoutSeconds, from);
    if (slowness > 0 || !introduces) {
        dial = [dial, slowness, introduces](const std::string& to) -> std::unique_ptr<ILink> {
            return std::make_unique<HeldLink>(dial(to), slowness, introduces);
        };
    }
    Witness honest(RoomServerSettings{"app", {{"here", "eu", address}}}, dial, &Seconds);
    honest.Client.SetAuthValues({{"username", id}, {"token", tokens.Issue(id, "app", UnixSeconds() + 3600)}});
    const double start = Seconds();
    EXPECT_TRUE(honest.Client.ConnectToRegion("eu"));
    while (Seconds() - start < 3) {
        honest.Client.Pump();
        if (!honest.Heard.empty()) break;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (honest.Heard != std::vector<std::string>{"master server"}) return std::nullopt;
    return Seconds() - start;
}

struct FloodCase {
    const char* Name;
    int Addresses;
    Attack Kind;
};

class FloodedRooms : public testing::TestWithParam<FloodCase> {};
INSTANTIATE_TEST_SUITE_P(Served, FloodedRooms,
                         testing::Values(FloodCase{"OneDatagramEach", 1, Attack::OneDatagram},
                                         FloodCase{"UnfinishedFromOneAddress", 1, Attack::UnfinishedHandshake},
                                         FloodCase{"UnfinishedFromManyAddresses", 64, Attack::UnfinishedHandshake},
                                         FloodCase{"SilentFromManyAddresses", 64, Attack::SilentConnection}),
                         [](const auto& flood) { return std::string(flood.param.Name); });

// A flood of requests to connect that are never completed must not keep an honest player out, nor make a welcome
// slow. The rate and length can be raised from the environment, to measure how much the service takes. The flood, the
// service and the players share the real clock, so each case is Served, and runs with the processor to itself.
TEST_P(FloodedRooms, RequestsNeverCompletedKeepNobodyOut) {
    const double perSecond = FromEnvironment("ROOM_FLOOD_PER_SECOND", 5000);
    const double seconds = FromEnvironment("ROOM_FLOOD_SECONDS", 1.5);
    const Server::RoomTokens tokens = Server::RoomTokens::WithRandomKey();
    const ServerThread server(tokens);
    std::vector<double> times;
    {
        const Flood flood(server.Port(), perSecond, GetParam().Addresses, GetParam().Kind);
        // More than the service has places for, before the first honest player comes.
        while (flood.Sent() < 2000) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (const double end = Seconds() + seconds; Seconds() < end;) {
            const std::optional<double> time = TimeToConnect(server.Port(), tokens, std::to_string(times.size() + 1));
            ASSERT_TRUE(time) << "An honest player could not connect after " << flood.Sent() << " requests ("
                              << flood.Proven() << " with a proof)";
            times.push_back(*time);
        }
        std::cout << Engine::Format("{0:F0} requests a second ({1} sent, {2} with a proof, {3} completed): ",
                                    flood.PerSecond(), flood.Sent(), flood.Proven(), flood.Completed());
    }
    std::sort(times.begin(), times.end());
    std::cout << Engine::Format("{0} welcomes, median {1:F1} ms, 99th percentile {2:F1} ms, slowest {3:F1} ms\n",
                                times.size(), times[times.size() / 2] * 1000, times[times.size() * 99 / 100] * 1000,
                                times.back() * 1000);
    // Far more than it takes; the figures measured are in the docs.
    EXPECT_LT(times.back(), 1.0);
}

// Handshakes left unfinished from 512 addresses of the blocks that a stranger holds (from 127.0.5.1 on), more than
// there are places for handshakes, fill every place again and again: each new one takes a place of the flood's own
// blocks, so that a player elsewhere, on a slow network whose handshake is the oldest of all, still gets in. The flood
// must turn every place over well within the player's handshake, or a rule that lets the oldest of all go would pass
// too: the test checks the rate that it reached while the players connected, and fails where the machine cannot flood
// so fast. ROOM_FLOOD_PER_SECOND and ROOM_FLOOD_SECONDS (how long the players keep connecting, three at least) scale
// it. Served, as it needs the processor to itself to flood so fast.
TEST(Served, AFloodFromABlockLeavesThePlacesOfSlowHandshakesElsewhere) {
    const double perSecond = FromEnvironment("ROOM_FLOOD_PER_SECOND", 5000);
    const double seconds = FromEnvironment("ROOM_FLOOD_SECONDS", 1.5);
    const Server::RoomTokens tokens = Server::RoomTokens::WithRandomKey();
    const ServerThread server(tokens);
    const Testing::FaultyRelay far(server.Port(), {.DelaySeconds = 0.15});
    const Flood flood(server.Port(), perSecond, 512, Attack::UnfinishedHandshake, (127u << 24) | (5u << 8) | 1);
    for (const double end = Seconds() + 10; flood.Proven() < 1000;) {
        ASSERT_LT(Seconds(), end) << "the flood proved " << flood.Proven() << " requests in 10 s";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double start = Seconds();
    const int64_t provenBefore = flood.Proven();
    int players = 0;
    for (const double end = start + seconds; players < 3 || Seconds() < end;) {
        ++players;
        EXPECT_TRUE(TimeToConnect(server.Port(), tokens, std::to_string(players), far.Address()))
            << "after " << flood.Proven() << " requests with a proof";
    }
    const double proven = static_cast<double>(flood.Proven() - provenBefore) / (Seconds() - start);
    // A player's handshake waits in its place for two crossings of the relay; the flood must have taken every place
    // over at least twice meanwhile.
    const double turnsEveryPlace = 2 * Server::RoomLimits{}.MaxHalfOpenConnections / (2 * 0.15);
    std::cout << Engine::Format("{0} players connected while the flood proved {1:F0} requests a second\n", players,
                                proven);
    EXPECT_GE(proven, turnsEveryPlace) << "this machine cannot flood fast enough to tell the rules apart";
}

// Handshakes left unfinished from 16 blocks of 4 addresses each (127.0.5.1, 127.0.5.65 and so on) fill every place
// again and again, while others come 30 a second from 512 blocks more (127.16.0.1, 127.16.1.1 and so on), each from a
// block that holds none of the places then. Each takes the place of the oldest of the block that holds the most, and
// the player of another block, on a slow network, whose handshake is the oldest of all, still gets in; a rule that lets
// the oldest of all go to whoever holds nothing fails it. Both floods must reach their rates while the players connect,
// or the test fails. On the real clock, alone.
TEST(Served, UnfinishedHandshakesFromManyBlocksMakeRoomFromTheHeaviest) {
    // So few that the places of the fresh blocks, each held until it times out, stay far below all there are.
    constexpr double FreshPerSecond = 30;
    const double perSecond = FromEnvironment("ROOM_FLOOD_PER_SECOND", 5000);
    const double seconds = FromEnvironment("ROOM_FLOOD_SECONDS", 1.5);
    const Server::RoomTokens tokens = Server::RoomTokens::WithRandomKey();
    const ServerThread server(tokens);
    const Testing::FaultyRelay far(server.Port(), {.DelaySeconds = 0.15});
    const Flood heavy(server.Port(), perSecond, 64, Attack::UnfinishedHandshake, (127u << 24) | (5u << 8) | 1, 64);
    const Flood fresh(server.Port(), FreshPerSecond, 512, Attack::UnfinishedHandshake, (127u << 24) | (16u << 16) | 1,
                      256);
    for (const double end = Seconds() + 10; heavy.Proven() < 1000 || fresh.Proven() < 10;) {
        ASSERT_LT(Seconds(), end) << "the floods proved " << heavy.Proven() << " and " << fresh.Proven()
                                  << " requests in 10 s";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double start = Seconds();
    const int64_t heavyBefore = heavy.Proven(), freshBefore = fresh.Proven();
    int players = 0, welcomed = 0;
    for (const double end = start + seconds; players < 3 || Seconds() < end;) {
        ++players;
        welcomed += TimeToConnect(server.Port(), tokens, std::to_string(players), far.Address()).has_value();
    }
    const double took = Seconds() - start;
    const double heavyRate = static_cast<double>(heavy.Proven() - heavyBefore) / took;
    const double freshRate = static_cast<double>(fresh.Proven() - freshBefore) / took;
    std::cout << Engine::Format(
        "{0} of {1} players connected while the floods proved {2:F0} and {3:F0} requests a second\n", welcomed, players,
        heavyRate, freshRate);
    // Every place turned over twice within a player's handshake, and several came from the fresh blocks meanwhile.
    ASSERT_GE(heavyRate, 2 * Server::RoomLimits{}.MaxHalfOpenConnections / (2 * 0.15))
        << "this machine cannot flood fast enough to tell the rules apart";
    ASSERT_GE(freshRate, 2 * FreshPerSecond / 3) << "this machine cannot flood fast enough to tell the rules apart";
    EXPECT_EQ(welcomed, players);
}

// Connections that never authenticate, from four addresses in each of 32 blocks, some thousands a second (as many as
// the service on one thread of a test build takes in: past that, the system drops datagrams whoever sends them, and
// ROOM_FLOOD_PER_SECOND sets more): more than the service has places for in a fraction of a second. A player who
// greets the service 300 ms after connecting, as on a slow phone link, still comes in, since the place of a newcomer
// comes from the block that holds the most of them. The flood must reach a rate at which the oldest of all would be
// gone within those 300 ms, or the test fails. On the real clock, alone.
TEST(Served, ConnectionsThatNeverAuthenticateFromManyBlocksLeaveASlowPlayerItsPlace) {
    const Server::RoomTokens tokens = Server::RoomTokens::WithRandomKey();
    const Server::RoomLimits limits;
    const ServerThread server(tokens);
    std::vector<uint32_t> addresses;
    for (uint32_t block = 0; block < 32; ++block) {
        for (uint32_t address = 1; address <= 4; ++address)
            addresses.push_back((127u << 24) | ((20 + block) << 16) | address);
    }
    const Flood flood(server.Port(), FromEnvironment("ROOM_FLOOD_PER_SECOND", 6000), addresses,
                      Attack::SilentConnection);
    for (const double end = Seconds() + 10; flood.Completed() < 2 * limits.MaxConnections;) {
        ASSERT_LT(Seconds(), end) << "the flood made " << flood.Completed() << " connections in 10 s";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int welcomed = 0;
    for (int player = 1; player <= 30; ++player) {
        welcomed += TimeToConnect(server.Port(), tokens, Engine::Format("{0:X}", player), {}, 0.3).has_value();
    }
    const double rate = flood.CompletedPerSecond();
    std::cout << Engine::Format("{0} of 30 slow players welcomed beside {1:F0} connections a second from 32 blocks\n",
                                welcomed, rate);
    // Below this, the oldest of the places waiting would last longer than the player's 300 ms anyway.
    ASSERT_GT(rate, 1.1 * limits.MaxConnections / 0.3) << "the flood did not reach the rate that the attack needs";
    EXPECT_GE(welcomed, 29);
}

// From a player's own address, a stranger completes 1,000 handshakes a second (ROOM_FLOOD_PER_SECOND sets another
// rate) and says nothing on any of them, while the player tries 20 times to connect and greets the service 100 ms
// after his link connects, as on a slow line. The player's link names his sign-in with its handshake, so that the
// stranger's newcomers make room from his own connections there and not from the player's: whether the stranger names
// none, one with a made-up token, or his own account's on every connection, which waits as his account's only as far
// as its connections go. An older client that names none waits as the stranger's do, and is counted apart. The flood
// must turn every place that the address has for connections waiting to authenticate over within the player's 100 ms,
// or a rule that lets the player's place go would pass too. On the real clock, alone.
TEST(Served, ConnectionsThatNeverAuthenticateFromAPlayersOwnAddressLeaveHimHisPlace) {
    constexpr double Slowness = 0.1;
    constexpr int Tries = 20;
    constexpr int OlderTries = 5;
    const Server::RoomTokens tokens = Server::RoomTokens::WithRandomKey();
    const Server::RoomLimits limits;
    const auto signIn = [](const std::string& user, const std::string& token) {
        MessagePack::Buffer buffer;
        const Bytes bytes = Wire::EncodeFields(buffer, Wire::SignIn{"app", user, token});
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    };
    const struct {
        const char* Name;
        std::vector<uint8_t> SignIn;
    } strangers[] = {
        {"names no sign-in", {}},
        {"names one with a made-up token", signIn("5742", "4102444800." + std::string(64, 'a'))},
        {"names his own account's", signIn("5742", tokens.Issue("5742", "app", UnixSeconds() + 3600))},
    };
    for (const auto& stranger : strangers) {
        SCOPED_TRACE(stranger.Name);
        const ServerThread server(tokens);
        // An older client comes in as before, while nobody floods.
        EXPECT_TRUE(TimeToConnect(server.Port(), tokens, "A0", {}, Slowness, false));
        const Flood flood(server.Port(), FromEnvironment("ROOM_FLOOD_PER_SECOND", 1000),
                          std::vector<uint32_t>{INADDR_LOOPBACK}, Attack::SilentConnection, stranger.SignIn);
        for (const double end = Seconds() + 10; flood.Completed() < 4 * limits.MaxStrangersPerAddress;) {
            ASSERT_LT(Seconds(), end) << "the flood made " << flood.Completed() << " connections in 10 s";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const double start = Seconds();
        const int64_t completedBefore = flood.Completed();
        int welcomed = 0, olderWelcomed = 0;
        for (int player = 1; player <= Tries; ++player) {
            welcomed += TimeToConnect(server.Port(), tokens, Engine::Format("{0:X}", player), {}, Slowness).has_value();
        }
        for (int player = 1; player <= OlderTries; ++player) {
            olderWelcomed +=
                TimeToConnect(server.Port(), tokens, Engine::Format("B{0:X}", player), {}, Slowness, false).has_value();
        }
        const double rate = static_cast<double>(flood.Completed() - completedBefore) / (Seconds() - start);
        std::cout << Engine::Format(
            "A stranger who {0}: {1} of {2} slow players welcomed, and {3} of {4} older clients, beside {5:F0} silent "
            "connections a second from their own address\n",
            stranger.Name, welcomed, Tries, olderWelcomed, OlderTries, rate);
        ASSERT_GT(rate, 1.1 * limits.MaxStrangersPerAddress / Slowness)
            << "the flood did not reach the rate that the attack needs";
        EXPECT_GE(welcomed, Tries - 1);
    }
}

// Over UDP, on the real clock: a stranger keeps the door of a player's address shut, with 16 loops of hellos with
// made-up tokens, half of which name a made-up sign-in beside their handshake, each dialing again as soon as it is
// closed. Players there, each on a link of his own as after a drop, are welcomed a few round trips later than
// beside an open door, and an older client, which names no sign-in, waits at the door as before. The made-up sign-ins
// are refused at the door, and reach the service no more than the pace lets through before the door shuts.
TEST(Served, APlayerWhoseSignInHoldsPassesTheDoorThatAStrangerKeepsShut) {
    constexpr int Players = 8;
    constexpr double DialSeconds = 1;
    const Server::RoomTokens tokens = Server::RoomTokens::WithRandomKey();
    const Server::RoomLimits limits;
    const ServerThread server(tokens);
    const std::string school = "127.0.0.60", address = Engine::Format("127.0.0.1:{0}", server.Port());
    const auto timesToConnect = [&](const std::string& prefix) {
        std::vector<double> times;
        for (int player = 1; player <= Players; ++player) {
            const auto time =
                TimeToConnect(server.Port(), tokens, Engine::Format("{0}{1:X}", prefix, player), {}, 0, true, school);
            if (time) times.push_back(*time * 1000);
        }
        std::ranges::sort(times);
        return times;
    };
    const std::vector<double> open = timesToConnect("A");

    std::atomic<bool> attacks = true;
    std::atomic<int64_t> dials = 0, reachedSignedIn = 0, reachedBare = 0;
    std::vector<std::jthread> loops;
    for (int i = 0; i < 16; ++i) {
        loops.emplace_back([&, signsIn = i % 2 == 1] {
            MessagePack::Buffer buffer;
            const Bytes hello =
                Wire::Encode(buffer, Wire::Hello{Wire::ProtocolVersion, "app", "1", "BAD", "a made-up token", ""});
            const std::vector<uint8_t> madeUp(hello.begin(), hello.end());
            const Bytes signIn = Wire::EncodeFields(buffer, Wire::SignIn{"app", "BAD", "a made-up token"});
            const std::vector<uint8_t> madeUpSignIn(signIn.begin(), signIn.end());
            while (attacks) {
                const auto link = MakeUdpDialer(DialSeconds, school)(address);
                if (signsIn) link->Introduce(madeUpSignIn);
                ++dials;
                for (std::optional<LinkEvent> event; !event || event->Type != LinkEvent::Kind::Closed;) {
                    event = link->Poll();
                    if (!event) std::this_thread::sleep_for(std::chrono::microseconds(200));
                    if (!event || event->Type != LinkEvent::Kind::Connected) continue;
                    ++(signsIn ? reachedSignedIn : reachedBare);
                    link->Send(ServerPeer, madeUp, true);
                    link->Flush();
                }
            }
        });
    }
    for (const double end = Seconds() + 10; reachedSignedIn + reachedBare < limits.RefusalBurstPerAddress;) {
        ASSERT_LT(Seconds(), end) << "his loops reached the service " << reachedSignedIn + reachedBare << " times";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Long enough for each loop to have dialed at the shut door.
    std::this_thread::sleep_for(std::chrono::duration<double>(2 * DialSeconds));
    const int64_t signedInBefore = reachedSignedIn, bareBefore = reachedBare, dialsBefore = dials;
    const double start = Seconds();
    const std::vector<double> shut = timesToConnect("B");
    const bool olderComes = TimeToConnect(server.Port(), tokens, "C1", {}, 0, false, school).has_value();
    const double seconds = Seconds() - start;
    attacks = false;
    loops.clear();
    const auto median = [](const std::vector<double>& times) { return times.empty() ? 0 : times[times.size() / 2]; };
    const auto most = [](const std::vector<double>& times) { return times.empty() ? 0 : times.back(); };
    std::cout << Engine::Format(
        "Beside an open door, {0} of {1} players welcomed in {2:F1} ms at the median, {3:F1} at the most; at the "
        "door that the stranger keeps shut, {4} of {1} in {5:F1} ms, {6:F1} at the most, and an older client {7}; in "
        "those {8:F1} s he dialed {9} times, and reached the service {10} times with a made-up sign-in and {11} "
        "without\n",
        open.size(), Players, median(open), most(open), shut.size(), median(shut), most(shut),
        olderComes ? "came in" : "did not", seconds, dials - dialsBefore, reachedSignedIn - signedInBefore,
        reachedBare - bareBefore);
    EXPECT_EQ(open.size(), size_t{Players});
    EXPECT_EQ(shut.size(), size_t{Players});
    EXPECT_FALSE(olderComes);
    EXPECT_EQ(reachedSignedIn - signedInBefore, 0);
    EXPECT_GE(dials - dialsBefore, 16 * seconds / (2 * DialSeconds)) << "his loops did not dial as often as they may";
}

// Requests cut short, with flags and commands changed, or with made-up proofs, are ignored or answered, and the
// service goes on welcoming players.
TEST(MangledRequests, AreIgnoredOrAnsweredAndThePlayersStillComeIn) {
    const Server::RoomTokens tokens = Server::RoomTokens::WithRandomKey();
    const ServerThread server(tokens);
    const RawSocket hostile(INADDR_LOOPBACK + 1);
    Engine::Random random(5);
    constexpr uint8_t none[4] = {};
    const std::vector<uint8_t> valid = ConnectRequest(7, none);
    for (int attempt = 0; attempt < 20000; ++attempt) {
        std::vector<uint8_t> bytes = valid;
        if (attempt % 3 == 0) bytes.resize(size_t(random.Next()) % (valid.size() + 8), 0x5A);
        for (int flips = attempt % 5; flips > 0 && !bytes.empty(); --flips) {
            bytes[size_t(random.Next()) % bytes.size()] = uint8_t(random.Next());
        }
        hostile.SendTo(server.Port(), bytes);
        while (!hostile.Receive().empty()) {
        }
        if (attempt % 2000 == 0) {
            EXPECT_TRUE(TimeToConnect(server.Port(), tokens, std::to_string(attempt + 1)));
        }
    }
    EXPECT_TRUE(TimeToConnect(server.Port(), tokens, "F"));
}

class Admission : public RoomFixture {};
INSTANTIATE_TEST_SUITE_P(, Admission, testing::Values(LinkKind::Memory, LinkKind::Udp),
                         [](const auto& link) { return link.param == LinkKind::Memory ? "Memory" : "Udp"; });

TEST_P(Admission, OneAccountHoldsOnlyItsShareOfPlacesAndRooms) {
    const Server::RoomLimits defaults;
    Start({.MaxConnections = 12, .MaxRooms = 6});
    std::vector<Witness*> hoarders;
    int refused = 0;
    for (int i = 0; i < 12; ++i) {
        Witness& hoarder = Make("E", _tokens.Issue("E", "app", Today + 1));
        hoarder.Client.ConnectToBestRegion();
        Await([&] { return !hoarder.Heard.empty(); });
        if (hoarder.Take() == std::vector<std::string>{"master server"}) {
            hoarders.push_back(&hoarder);
        } else {
            ++refused;
        }
    }
    EXPECT_EQ(std::ssize(hoarders), defaults.MaxConnectionsPerAccount);
    EXPECT_EQ(refused, 12 - defaults.MaxConnectionsPerAccount);

    int opened = 0;
    for (size_t i = 0; i < hoarders.size(); ++i) {
        hoarders[i]->Client.CreateRoom(Engine::Format("e{0}", i), {});
        Await([&] { return !hoarders[i]->Heard.empty(); });
        const std::string outcome = hoarders[i]->Take()[0];
        if (outcome == "created") {
            ++opened;
        } else {
            EXPECT_EQ(outcome, "create ServerFull");
        }
    }
    EXPECT_EQ(opened, defaults.MaxRoomsPerAccount);

    Witness& honest = Connect("F");
    honest.Client.CreateRoom("h", {});
    ExpectHeard(honest, {"created", "joined h"});

    // What the account held is free again once its connections go.
    for (Witness* hoarder : hoarders) hoarder->Client.Disconnect();
    Await([&] { return _service->ConnectionCount() == 1 && _service->RoomCount() == 1; });
    Witness& back = Connect("E");
    back.Client.CreateRoom("e", {});
    ExpectHeard(back, {"created", "joined e"});
}

TEST_P(Admission, ConnectionsThatNeverAuthenticateCannotKeepThePlaces) {
    const Testing::LogCapture log;
    Start({.MaxConnections = 8,
           .MaxStrangersPerAddress = 64,
           .MaxStrangersPerBlock = 64,
           .Warnings = {.Burst = 5, .LinesPerMinute = 0, .SummarySeconds = 1}});
    std::vector<std::unique_ptr<ILink>> strangers;
    for (int i = 0; i < 40; ++i) {
        strangers.push_back(_dial(_address));
        strangers.back()->SetKeepAlive(60);
        Await([&] {
            const auto event = strangers.back()->Poll();
            return event && event->Type == LinkEvent::Kind::Connected;
        });
    }
    Witness& honest = Connect("F");
    honest.Client.JoinLobby();
    ExpectHeard(honest, {"lobby"});
    EXPECT_EQ(_service->StrangerCount(), 7u);

    // Each of those 33 drops is not worth a line of the log of its own.
    const auto count = [&] {
        std::pair<int, int> written{0, 0};
        for (const std::string& line : log.Warnings) {
            int more = 0;
            if (line.find("dropped peer") != std::string::npos) ++written.first;
            if (std::sscanf(line.c_str(), "Peers that the room service dropped: %d more", &more) == 1)
                written.second += more;
        }
        return written;
    };
    Await([&] { return count().first + count().second == 33; });
    EXPECT_LE(count().first, 10);
}

// What honest players do is never refused at the door: behind each of four addresses of one block, as many players
// as an address may hold come with tokens that expired, are refused once each, come again with new ones at once, and
// later lose their connections together and come back together.
TEST_P(Admission, PlayersWhoseTokensExpiredOnceOrWhoComeBackAfterADropAreNeverRefusedAtTheDoor) {
    const Server::RoomLimits limits;
    std::vector<Witness*> players;
    std::map<const Witness*, std::string> ids;
    // As many at a time from an address as may wait to authenticate there.
    const auto together = [&](int address, const std::function<void(Witness&)>& dial,
                              const std::vector<std::string>& heard) {
        for (int first = 0; first < limits.MaxConnectionsPerAddress; first += limits.MaxStrangersPerAddress) {
            const auto batch = std::span(players).subspan(address * limits.MaxConnectionsPerAddress + first,
                                                          limits.MaxStrangersPerAddress);
            for (Witness* player : batch) dial(*player);
            for (Witness* player : batch) ExpectHeard(*player, heard);
        }
    };
    for (int address = 0; address < 4; ++address) {
        const std::string from = Engine::Format("127.0.0.{0}", 70 + address);
        for (int i = 0; i < limits.MaxConnectionsPerAddress; ++i) {
            const std::string id = Engine::Format("{0:X}", 0xA000 + address * 0x100 + i);
            players.push_back(&Make(id, _tokens.Issue(id, "app", Today), from));
            ids[players.back()] = id;
        }
        together(address, [](Witness& player) { player.Client.ConnectToBestRegion(); },
                 {"refused", "disconnected CustomAuthenticationFailed"});
        together(address,
                 [&](Witness& player) {
                     const std::string& id = ids.at(&player);
                     player.Client.SetAuthValues({{"username", id}, {"token", _tokens.Issue(id, "app", Today + 1)}});
                     player.Client.ConnectToBestRegion();
                 },
                 {"master server"});
    }
    EXPECT_EQ(_service->ConnectionCount(), players.size());
    for (Witness* player : players) player->Client.Disconnect();
    Await([&] { return _service->ConnectionCount() == 0; });
    for (Witness* player : players) player->Take();
    for (int address = 0; address < 4; ++address) {
        together(address, [](Witness& player) { player.Client.ConnectToBestRegion(); }, {"master server"});
    }
    EXPECT_EQ(_service->ConnectionCount(), players.size());
}

// Strangers at eight addresses, each of a block of its own and with as many connections as one address may have,
// sixteen accounts with two connections each, open every room that they can; each address holds no more than its
// rooms, and a newcomer at another address still opens a room, and another player joins it and plays.
TEST_P(Admission, StrangersAtEightAddressesLeaveRoomsForANewcomer) {
    const Server::RoomLimits limits;
    int held = 0;
    for (int address = 1; address <= 8; ++address) {
        const std::string from = Engine::Format("127.0.{0}.1", address);
        std::vector<Witness*> strangers;
        // As many at a time as may wait to authenticate, so that a slow machine refuses none of them.
        size_t welcomed = 0;
        for (int i = 0; i < limits.MaxConnectionsPerAddress; ++i) {
            const std::string id = Engine::Format("{0:X}", address * 0x100 + i / 2);
            Witness& stranger = Make(id, _tokens.Issue(id, "app", Today + 1), from);
            stranger.Client.ConnectToBestRegion();
            strangers.push_back(&stranger);
            const bool last = i + 1 == limits.MaxConnectionsPerAddress;
            if (strangers.size() - welcomed < static_cast<size_t>(limits.MaxStrangersPerAddress) && !last) continue;
            for (; welcomed < strangers.size(); ++welcomed) ExpectHeard(*strangers[welcomed], {"master server"});
        }
        int opened = 0;
        for (size_t i = 0; i < strangers.size(); ++i) {
            strangers[i]->Client.CreateRoom(Engine::Format("s{0}-{1}", address, i), {});
            Await([&] { return !strangers[i]->Heard.empty(); });
            opened += strangers[i]->Take()[0] == "created";
        }
        // Past its rooms, those of its accounts give way to each other's: the address holds no more.
        EXPECT_GE(opened, limits.MaxRoomsPerAddress);
        held += limits.MaxRoomsPerAddress;
        EXPECT_EQ(_service->RoomCount(), static_cast<size_t>(held));
    }
    std::cout << "Strangers at 8 addresses hold " << _service->RoomCount() << " of " << limits.MaxRooms << " rooms\n";

    Witness& newcomer = Connect("B0B", "1", "127.0.0.99");
    newcomer.Client.CreateRoom("new", {});
    ExpectHeard(newcomer, {"created", "joined new"});
    Witness& friendly = Connect("B0C", "1", "127.0.0.98");
    friendly.Client.JoinRoom("new");
    ExpectHeard(friendly, {"joined new"});
    ExpectHeard(newcomer, {"enter 2"});
    friendly.Raise(1, "hello", {ReceiverGroup::Others, EventCaching::DoNotCache, {}});
    ExpectHeard(newcomer, {"2>hello"});
}

// Behind one address (a school, a cafe, a carrier's), a stranger's eight accounts hold four connections each, all that
// the address may have. The twelve players there still come in, open a room and play: the room for them is made from
// his accounts that hold the most, and he cannot take it back.
TEST_P(Admission, AStrangerWhoHoldsASharedAddressMakesRoomForThePlayersThere) {
    const Server::RoomLimits limits;
    const std::string school = "127.0.0.50";
    const auto connect = [&](const std::vector<std::string>& ids) {
        std::vector<Witness*> connected;
        for (const std::string& id : ids) {
            Witness& witness = Make(id, _tokens.Issue(id, "app", Today + 1), school);
            witness.Client.ConnectToBestRegion();
            connected.push_back(&witness);
        }
        Await([&] { return std::ranges::all_of(connected, [](Witness* each) { return !each->Heard.empty(); }); });
        return connected;
    };
    std::vector<std::string> accounts, names;
    for (int i = 0; i < limits.MaxConnectionsPerAddress; ++i)
        accounts.push_back(Engine::Format("{0:X}", 0x500 + i / limits.MaxConnectionsPerAccount));
    for (int i = 0; i < 12; ++i) names.push_back(Engine::Format("{0:X}", 0xC00 + i));
    const std::vector<Witness*> strangers = connect(accounts);
    for (Witness* stranger : strangers) EXPECT_EQ(stranger->Take(), std::vector<std::string>{"master server"});

    const std::vector<Witness*> players = connect(names);
    const auto welcomed =
        std::ranges::count_if(players, [](Witness* each) { return each->Heard.front() == "master server"; });
    std::cout << welcomed << " of the 12 players behind the stranger's address were welcomed\n";
    ASSERT_EQ(welcomed, 12);
    for (Witness* player : players) player->Take();
    players[0]->Client.CreateRoom("school", {});
    ExpectHeard(*players[0], {"created", "joined school"});
    for (size_t i = 1; i < players.size(); ++i) {
        players[i]->Client.JoinRoom("school");
        ExpectHeard(*players[i], {"joined school"});
    }
    players.back()->Raise(1, "hello", {ReceiverGroup::Others, EventCaching::DoNotCache, {}});
    Await([&] { return std::ranges::count(players[0]->Heard, std::string("12>hello")) == 1; });

    // Each of his accounts kept what the others kept, within one, and none of the players was dropped for him.
    std::map<std::string, int> kept;
    for (size_t i = 0; i < strangers.size(); ++i) kept[accounts[i]] += strangers[i]->Client.IsConnected();
    EXPECT_EQ(std::ranges::count_if(strangers, [](Witness* each) { return each->Client.IsConnected(); }),
              limits.MaxConnectionsPerAddress - 12);
    for (const auto& [account, connections] : kept) EXPECT_THAT(connections, testing::AnyOf(2, 3)) << account;
    EXPECT_TRUE(std::ranges::all_of(players, [](Witness* each) { return each->Client.IsConnected(); }));
    const std::vector<Witness*> again = connect({accounts.front()});
    EXPECT_THAT(again[0]->Heard.front(), testing::StartsWith("disconnected")) << "the stranger takes no place back";
    EXPECT_TRUE(std::ranges::all_of(players, [](Witness* each) { return each->Client.IsConnected(); }));
}

// Behind one address, a stranger's 32 accounts of one connection each, made beforehand elsewhere, hold all the places
// there, in rooms; each that is dropped connects again at once, and goes back into a room. The twelve players there
// are welcomed all the same, open a room and join one: each place is made from his accounts, which the newcomer's own
// account holds less than, and an account whose place gave way takes none back from one that holds as much.
TEST_P(Admission, AStrangersManyAccountsOfOneConnectionEachMakeRoomForThePlayersBehindHisAddress) {
    const Server::RoomLimits limits;
    const std::string school = "127.0.0.51";
    struct Stranger {
        std::string Id;
        Witness* Client;
    };
    std::vector<Witness*> hosts;
    for (int room = 0; room < 4; ++room) {
        Witness& host = Connect(Engine::Format("E{0:X}", room), "1", "127.0.3.1");
        host.Client.CreateRoom(Engine::Format("s{0}", room), {});
        ExpectHeard(host, {"created", Engine::Format("joined s{0}", room)});
        hosts.push_back(&host);
    }
    std::vector<Stranger> strangers;
    const auto come = [&](Stranger& stranger) {
        stranger.Client = &Make(stranger.Id, _tokens.Issue(stranger.Id, "app", Today + 1), school);
        stranger.Client->Client.SetGameVersion("1");  // The hosts', whose rooms he joins.
        stranger.Client->Client.ConnectToBestRegion();
    };
    for (int i = 0; i < limits.MaxConnectionsPerAddress; ++i) {
        come(strangers.emplace_back(Stranger{Engine::Format("{0:X}", 0x700 + i), nullptr}));
        ExpectHeard(*strangers.back().Client, {"master server"});
        strangers.back().Client->Client.JoinRoom(Engine::Format("s{0}", i % hosts.size()));
    }
    int comebacks = 0;
    // He keeps every connection that he can in a room, and connects again at once where one is dropped.
    const auto attack = [&] {
        for (size_t i = 0; i < strangers.size(); ++i) {
            Witness& client = *strangers[i].Client;
            for (const std::string& line : client.Take()) {
                if (line == "master server") client.Client.JoinRoom(Engine::Format("s{0}", i % hosts.size()));
            }
            if (client.Client.State() == ClientState::Disconnected) {
                ++comebacks;
                come(strangers[i]);
            }
        }
        Step();
    };
    const auto awaitUnderAttack = [&](const std::function<bool()>& done) {
        for (const double end = _now() + 20; !done();) {
            if (_now() > end) return false;
            attack();
        }
        return true;
    };
    ASSERT_TRUE(awaitUnderAttack([&] {
        return std::ranges::all_of(strangers, [](const Stranger& each) { return each.Client->Client.InRoom(); });
    })) << "the stranger's connections did not all get into rooms";
    // What the player heard up to that line is taken.
    const auto heard = [&](Witness& player, const std::string& line) {
        awaitUnderAttack([&] {
            return std::ranges::any_of(player.Heard, [&](const std::string& each) {
                return each == line || each.starts_with("disconnected");
            });
        });
        const bool was = std::ranges::count(player.Heard, line) > 0;
        player.Heard.erase(player.Heard.begin(), std::ranges::find(player.Heard, line) + (was ? 1 : 0));
        return was;
    };
    int served = 0;
    std::vector<Witness*> players;
    for (int i = 0; i < 12; ++i) {
        const std::string id = Engine::Format("{0:X}", 0xC00 + i);
        Witness& player = *players.emplace_back(&Make(id, _tokens.Issue(id, "app", Today + 1), school));
        player.Client.ConnectToBestRegion();
        if (!heard(player, "master server")) continue;
        const std::string own = Engine::Format("h{0}", i);
        player.Client.CreateRoom(own, {});
        if (!heard(player, "joined " + own)) continue;
        if (i == 0) {
            ++served;
            continue;
        }
        player.Client.LeaveRoom();
        if (!heard(player, "left") || !heard(player, "master server")) continue;
        player.Client.JoinRoom("h0");
        served += heard(player, "joined h0");
    }
    awaitUnderAttack([&, until = _now() + 2] { return _now() >= until; });
    const auto kept = std::ranges::count_if(players, [](Witness* each) { return each->Client.IsConnected(); });
    std::cout << served << " of the 12 players behind the stranger's address were welcomed, opened a room and joined "
              << "one; " << kept << " kept their connections while he came back " << comebacks << " times\n";
    EXPECT_GE(served, 11);
    EXPECT_GE(kept, 11);
}

// Behind one address, twelve players play a match in a room of their own, or each a match of his own with the game's
// bots, raising events at a match's pace (a client raises some hundred a second for each character that it moves, and
// these eight every quarter of a second), and a stranger brings fresh accounts of one connection each there, made
// beforehand elsewhere, one every half second; each of his connections joins a room hosted at another block, whose
// host raises events in it, stays idle there or raises an event now and then, and connects again at once where it is
// dropped. A player in a match never gives way to an account that holds nothing at the address.
class FreshAccountsAtASharedAddress : public RoomFixture {
protected:
    struct Stranger {
        std::string Id;
        Witness* Client = nullptr;
        std::string From = {};  // The school's address where empty.
        double NextRaise = 0;
    };

    void SetUp() override {
        RoomFixture::SetUp();
        for (int room = 0; room < 4; ++room) {
            Witness& host = Connect(Engine::Format("E{0:X}", room), "1", "127.0.3.1");
            host.Client.CreateRoom(Engine::Format("s{0}", room), {});
            ExpectHeard(host, {"created", Engine::Format("joined s{0}", room)});
            _hosts.push_back(&host);
        }
    }

    // On the same client each time, so that what the test keeps stays as it is.
    void Come(Stranger& stranger) {
        if (!stranger.Client) {
            stranger.Client = &Make(stranger.Id, _tokens.Issue(stranger.Id, "app", Today + 1),
                                    stranger.From.empty() ? School : stranger.From);
            stranger.Client->Client.SetGameVersion("1");  // The hosts', whose rooms he joins.
        }
        stranger.Client->Client.ConnectToBestRegion();
    }

    // His next accounts, one every half second (or as often as asked), while everybody goes on; each from where
    // `from` says, given how many he brought before it, or else from the school's address.
    void BringAccounts(int count, const std::function<std::string(size_t)>& from = {}, double seconds = 0.5) {
        for (int i = 0; i < count; ++i) {
            const std::string id = Engine::Format("{0:X}", 0x700 + _strangers.size());
            Come(_strangers.emplace_back(Stranger{id, nullptr, from ? from(_strangers.size()) : std::string()}));
            PlayFor(seconds);
        }
    }

    // One step of everybody: his connections go into rooms, raise their events there if he has them do so, and come
    // back where dropped, and the players in their rooms raise theirs.
    void Play() {
        const RaiseEventOptions others{ReceiverGroup::Others, EventCaching::DoNotCache, {}};
        for (size_t i = 0; i < _strangers.size(); ++i) {
            Stranger& stranger = _strangers[i];
            Witness& client = *stranger.Client;
            for (const std::string& line : client.Take()) {
                if (line == "master server") client.Client.JoinRoom(Engine::Format("s{0}", i % 4));
            }
            if (_strangerRaisesEvery > 0 && client.Client.InRoom() && _now() >= stranger.NextRaise) {
                stranger.NextRaise = _now() + _strangerRaisesEvery;
                client.Raise(1, "here", others);
            }
            if (client.Client.State() == ClientState::Disconnected) {
                ++_comebacks;
                Come(stranger);
            }
        }
        if (_now() >= _nextRaise) {
            _nextRaise = _now() + 0.25;
            const bool playersRaise = _now() >= _nextPlayersRaise;
            if (playersRaise) _nextPlayersRaise = _now() + _playersRaiseEvery;
            for (Witness* player : _players) {
                if (!IsSeated(*player)) continue;
                for (int event = 0; event < _playersRaise && playersRaise; ++event) player->Raise(1, "move", others);
                player->Take();
            }
            for (Witness* host : _hosts) {
                for (int event = 0; event < 8; ++event) host->Raise(1, "move", others);
                host->Take();
            }
        }
        Step();
    }

    bool PlayUntil(const std::function<bool()>& done) {
        for (const double end = _now() + 20; !done();) {
            if (_now() > end) return false;
            Play();
        }
        return true;
    }

    void PlayFor(double seconds) {
        for (const double until = _now() + seconds; _now() < until;) Play();
    }

    bool IsSeated(const Witness& player) const {
        return player.Client.InRoom() && player.Client.CurrentRoom()->Name() == _seats.at(&player);
    }

    // Where the players play: together, or each in a room of his own, as the master of a match with the game's bots,
    // who run on his client and whose events he raises.
    enum class Match { Together, AloneWithBots };

    // The players come one after the other, and go into their rooms; how many were welcomed and got into them.
    int SeatPlayers(Match match = Match::Together) {
        int seated = 0;
        for (int i = 0; i < 12; ++i) {
            const std::string id = Engine::Format("{0:X}", 0xC00 + i);
            Witness& player = *_players.emplace_back(&Make(id, _tokens.Issue(id, "app", Today + 1), School));
            const std::string room = match == Match::Together ? "match" : "bots " + id;
            _seats[&player] = room;
            player.Client.SetGameVersion("1");
            player.Client.ConnectToBestRegion();
            if (!PlayUntil([&] { return !player.Heard.empty(); }) || player.Take()[0] != "master server") continue;
            i == 0 || match == Match::AloneWithBots ? player.Client.CreateRoom(room, {}) : player.Client.JoinRoom(room);
            seated += PlayUntil([&] { return IsSeated(player) || !player.Client.IsConnected(); }) && IsSeated(player);
            player.Take();
        }
        return seated;
    }

    int Kept() const {
        return static_cast<int>(std::ranges::count_if(_players, [&](Witness* each) { return IsSeated(*each); }));
    }

    int StrangersConnected() const {
        return static_cast<int>(std::ranges::count_if(
            _strangers, [](const Stranger& each) { return each.Client->Client.State() == ClientState::Joined; }));
    }

    const std::string School = "127.0.0.52";
    std::vector<Stranger> _strangers;
    std::vector<Witness*> _players;
    std::vector<Witness*> _hosts;
    std::map<const Witness*, std::string> _seats;  // The room that each player plays in.
    double _strangerRaisesEvery = 0;               // Seconds; never where 0.
    // The players raise this many events at a time, every so many seconds (a multiple of a quarter).
    int _playersRaise = 8;
    double _playersRaiseEvery = 0.25;
    double _nextPlayersRaise = 0;
    int _comebacks = 0;
    double _nextRaise = 0;
};
INSTANTIATE_TEST_SUITE_P(, FreshAccountsAtASharedAddress, testing::Values(LinkKind::Memory, LinkKind::Udp),
                         [](const auto& link) { return link.param == LinkKind::Memory ? "Memory" : "Udp"; });

// The players come first; his 32 accounts after them take the address's 20 other places, and then each other's.
TEST_P(FreshAccountsAtASharedAddress, ThePlayersWhoCameFirstKeepTheirPlacesAndTheirRoom) {
    EXPECT_EQ(SeatPlayers(), 12);
    PlayFor(1);
    BringAccounts(32);
    PlayFor(2);
    std::cout << Kept() << " of the 12 players who came first kept their connections and their room, beside "
              << StrangersConnected() << " of the stranger's connections in rooms; he came back " << _comebacks
              << " times\n";
    EXPECT_GE(Kept(), 11);
}

// Each player plays a match alone with the game's bots: nobody else raises events in his room, and he raises those of
// his bots and his own. That is a match all the same.
TEST_P(FreshAccountsAtASharedAddress, ThePlayersInMatchesAloneWithBotsKeepTheirPlacesAndTheirRooms) {
    EXPECT_EQ(SeatPlayers(Match::AloneWithBots), 12);
    PlayFor(1);
    BringAccounts(32);
    PlayFor(2);
    std::cout << Kept() << " of the 12 players in matches alone with bots kept their connections and their rooms, "
              << "beside " << StrangersConnected() << " of the stranger's connections in rooms; he came back "
              << _comebacks << " times\n";
    EXPECT_GE(Kept(), 11);
}

// The players' match ends while his accounts take each other's places: they leave their room, as the game does at its
// result, and sit between two matches for a few seconds while his next accounts come. A player who was playing a match
// a moment ago is no spare place either.
TEST_P(FreshAccountsAtASharedAddress, ThePlayersBetweenTwoMatchesKeepTheirPlaces) {
    EXPECT_EQ(SeatPlayers(), 12);
    PlayFor(1);
    BringAccounts(32);
    for (Witness* player : _players) player->Client.LeaveRoom();
    BringAccounts(10);
    const auto kept = std::ranges::count_if(_players, [](Witness* each) { return each->Client.IsConnected(); });
    std::cout << kept << " of the 12 players between two matches kept their connections while the stranger's next 10 "
              << "accounts came\n";
    EXPECT_GE(kept, 11);
}

// His 32 accounts hold the address first, in rooms; the players come all the same, and then his next 32 accounts take
// the places of his first ones, never a player's.
TEST_P(FreshAccountsAtASharedAddress, ThePlayersWhoCameAfterTheStrangerKeepTheirPlacesFromHisNextAccounts) {
    BringAccounts(32);
    ASSERT_TRUE(PlayUntil([&] { return StrangersConnected() == 32; }))
        << "the stranger's connections did not all get into rooms";
    const int seated = SeatPlayers();
    PlayFor(1);
    const int keptBefore = Kept();
    BringAccounts(32);
    PlayFor(2);
    std::cout << seated << " of the 12 players who came after the stranger were welcomed and played, " << keptBefore
              << " were playing before his next 32 accounts came and " << Kept() << " after, beside "
              << StrangersConnected() << " of his connections in rooms; he came back " << _comebacks << " times\n";
    EXPECT_GE(seated, 11);
    EXPECT_GE(Kept(), 11);
}

// The players sit in their first lobby, where their clients raise an event now and then, while his 32 fresh accounts
// come: a player's first lobby at the address is in play, whatever he raises in it.
TEST_P(FreshAccountsAtASharedAddress, ThePlayersInTheirFirstLobbyKeepTheirPlaces) {
    _playersRaise = 2;
    _playersRaiseEvery = 5;
    EXPECT_EQ(SeatPlayers(), 12);
    PlayFor(1);
    BringAccounts(32);
    PlayFor(2);
    std::cout << Kept() << " of the 12 players in their first lobby kept their connections and their room, beside "
              << StrangersConnected() << " of the stranger's connections in rooms; he came back " << _comebacks
              << " times\n";
    EXPECT_GE(Kept(), 11);
}

// His 32 accounts hold the address first, in rooms with his hosts, and each raises an event there every 25 s, as no
// match would; the players come a minute later. His accounts had their first lobby, and now play no match: the players
// take their places.
class QuietAccountsAtASharedAddress : public FreshAccountsAtASharedAddress {};
INSTANTIATE_TEST_SUITE_P(, QuietAccountsAtASharedAddress, testing::Values(LinkKind::Memory),
                         [](const auto&) { return "Memory"; });

TEST_P(QuietAccountsAtASharedAddress, AStrangersAccountsThatRaiseAnEventNowAndThenMakeRoomForThePlayers) {
    _strangerRaisesEvery = 25;
    BringAccounts(32);
    ASSERT_TRUE(PlayUntil([&] { return StrangersConnected() == 32; }))
        << "the stranger's connections did not all get into rooms";
    PlayFor(Server::RoomLimits{}.SecondsAFirstLobbyIsInPlay + 1);
    const int seated = SeatPlayers();
    PlayFor(2);
    std::cout << seated << " of the 12 players who came after the stranger's accounts that raise an event every "
              << _strangerRaisesEvery << " s were welcomed and played, and " << Kept() << " kept their room, beside "
              << StrangersConnected() << " of his connections in rooms; he came back " << _comebacks << " times\n";
    EXPECT_GE(seated, 11);
    EXPECT_GE(Kept(), 11);
}

// The players come first, to an address of a block where a stranger holds many more: he fills what the block may
// hold with accounts of one connection each, at a few of them at each of his addresses, and then brings more fresh
// accounts there. The school's address holds the most of the block, but a player in a match never gives way to an
// account that holds nothing: his fresh accounts take the places of his own that play no match.
class FreshAccountsInTheSchoolsBlock : public FreshAccountsAtASharedAddress {};
INSTANTIATE_TEST_SUITE_P(, FreshAccountsInTheSchoolsBlock, testing::Values(LinkKind::Memory),
                         [](const auto&) { return "Memory"; });

TEST_P(FreshAccountsInTheSchoolsBlock, ThePlayersInAMatchKeepTheirPlacesFromAStrangerAtManyAddressesOfTheirBlock) {
    EXPECT_EQ(SeatPlayers(), 12);
    PlayFor(1);
    const int addresses = 29;
    const auto spread = [&](size_t brought) { return Engine::Format("127.0.0.{0}", 100 + brought % addresses); };
    BringAccounts(Server::RoomLimits{}.MaxConnectionsPerBlock - 12 + 32, spread, 0.1);
    PlayFor(2);
    std::cout << Kept() << " of the 12 players who came first kept their connections and their room, beside "
              << StrangersConnected() << " of the stranger's connections in rooms at " << addresses
              << " other addresses of their block; he came back " << _comebacks << " times\n";
    EXPECT_GE(Kept(), 11);
}

// A stranger who holds a block of addresses (an IPv4 /24 over UDP, an IPv6 /48 over the in-memory link, which takes
// the address as text) holds a few addresses' worth of connections, not the block's many: players elsewhere in the
// block still come in.
TEST_P(Admission, AStrangerAtManyAddressesOfOneBlockHoldsAFewAddressesWorth) {
    const Server::RoomLimits limits;
    const auto at = [&](int address) {
        return GetParam() == LinkKind::Memory ? Engine::Format("2001:db8:aa:{0}::1", address)
                                              : Engine::Format("127.0.0.{0}", 60 + address);
    };
    std::vector<Witness*> strangers;
    for (int address = 1; address <= 10; ++address) {
        for (int i = 0; i < 16; ++i) {
            const std::string id = Engine::Format("{0:X}", 0x1000 * address + i / limits.MaxConnectionsPerAccount);
            Witness& stranger = Make(id, _tokens.Issue(id, "app", Today + 1), at(address));
            stranger.Client.ConnectToBestRegion();
            strangers.push_back(&stranger);
        }
    }
    Await([&] { return std::ranges::all_of(strangers, [](Witness* each) { return !each->Heard.empty(); }); });
    const auto held = [&] {
        return std::ranges::count_if(strangers, [](Witness* each) { return each->Client.IsConnected(); });
    };
    // Those that the service dropped hear it within a round trip.
    for (const double until = _now() + 0.5; _now() < until;) Step();
    std::cout << "The stranger's block holds " << held() << " of his " << strangers.size() << " connections\n";
    EXPECT_LE(held(), limits.MaxConnectionsPerBlock);
    EXPECT_GE(held(), limits.MaxConnectionsPerBlock - limits.MaxStrangersPerBlock) << "he holds what he can";

    Witness& neighbour = Connect("B0B", "1", at(30));
    neighbour.Client.CreateRoom("next door", {});
    ExpectHeard(neighbour, {"created", "joined next door"});
    Witness& elsewhere = Connect("B0C", "1", GetParam() == LinkKind::Memory ? "2001:db8:bb::1" : "127.0.1.1");
    elsewhere.Client.JoinRoom("next door");
    ExpectHeard(elsewhere, {"joined next door"});
}

// Strangers of two blocks, with as many connections as their accounts may have, and a player of a third fill every
// place of the service. A newcomer of another block comes in all the same, and so does a friend who joins its room:
// each place comes from the heaviest block, its heaviest address there and its newest connection, never from the player
// of the light block; of the accounts there that hold as much, the one that has held its places the longest, and of its
// connections the newest. The stranger who lost it takes a place back only from the other stranger's block, which then
// holds more than his.
TEST_P(Admission, StrangersOfAFewBlocksWhoFillTheServiceMakeRoomForANewcomer) {
    Start({.MaxConnections = 40});
    std::map<std::string, std::vector<Witness*>> strangers;
    std::map<Witness*, std::string> accounts;
    // 20 in 127.0.5.0/24, and 19 in 127.0.7.0/24.
    for (const auto& [from, connections] : std::vector<std::pair<std::string, int>>{
             {"127.0.5.1", 12}, {"127.0.5.2", 8}, {"127.0.7.1", 16}, {"127.0.7.2", 3}}) {
        for (int i = 0; i < connections; ++i) {
            const std::string id = Engine::Format("{0:X}{1:X}", std::hash<std::string>()(from) % 0x10000, i / 4);
            Witness& stranger = Connect(id, "1", from);
            strangers[from].push_back(&stranger);
            accounts[&stranger] = id;
        }
    }
    Witness& light = Connect("C1", "1", "127.0.8.1");

    Witness& newcomer = Connect("D1", "1", "127.0.6.1");
    newcomer.Client.CreateRoom("new", {});
    ExpectHeard(newcomer, {"created", "joined new"});
    ExpectHeard(*strangers["127.0.5.1"][3], {"disconnected MaxCcuReached"});
    Witness& friendly = Connect("D2", "1", "127.0.9.1");
    friendly.Client.JoinRoom("new");
    ExpectHeard(friendly, {"joined new"});
    ExpectHeard(newcomer, {"enter 2"});
    friendly.Raise(1, "hello", {ReceiverGroup::Others, EventCaching::DoNotCache, {}});
    ExpectHeard(newcomer, {"2>hello"});
    // Then both blocks held 19, and the next place of the one that came first had the highest rank.
    ExpectHeard(*strangers["127.0.5.1"][7], {"disconnected MaxCcuReached"});

    int gone = 0;
    for (const auto& [from, each] : strangers) {
        gone += std::ranges::count_if(each, [](Witness* stranger) { return !stranger->Client.IsConnected(); });
    }
    EXPECT_EQ(gone, 2);
    EXPECT_TRUE(light.Client.IsConnected());
    const std::string lost = accounts[strangers["127.0.5.1"][7]];
    Witness& back = Make(lost, _tokens.Issue(lost, "app", Today + 1), "127.0.5.1");
    back.Client.ConnectToBestRegion();
    ExpectHeard(back, {"master server"});
    ExpectHeard(*strangers["127.0.7.1"][3], {"disconnected MaxCcuReached"});
    EXPECT_TRUE(newcomer.Client.IsConnected() && friendly.Client.IsConnected() && light.Client.IsConnected());
    EXPECT_EQ(_service->ConnectionCount(), 40u);
}

// On the game's clock, which the pace is measured by.
class AdmissionInTime : public RoomFixture {};
INSTANTIATE_TEST_SUITE_P(, AdmissionInTime, testing::Values(LinkKind::Memory), [](const auto&) { return "Memory"; });

// A player who opens a room, leaves it at once and tries again, now and then, never meets the pace; an account that
// opens and closes rooms as fast as it can soon does, also on a new connection.
TEST_P(AdmissionInTime, OpeningRoomsIsPacedPerAccount) {
    const Server::RoomLimits limits;
    const auto openAndLeave = [&](Witness& player, const std::string& room) {
        player.Client.CreateRoom(room, {});
        Await([&] { return !player.Heard.empty(); });
        if (player.Heard[0] != "created") {
            EXPECT_EQ(player.Take(), std::vector<std::string>{"create ServerFull"});
            return false;
        }
        ExpectHeard(player, {"created", "joined " + room});
        player.Client.LeaveRoom();
        ExpectHeard(player, {"left", "master server"});
        return true;
    };

    Witness& honest = Connect("A0A", "1", "127.0.0.21");
    for (int retry = 0; retry < 8; ++retry) EXPECT_TRUE(openAndLeave(honest, Engine::Format("h{0}", retry)));
    for (int later = 0; later < 10; ++later) {
        const double until = _now() + 10;
        Await([&] { return _now() >= until; });
        EXPECT_TRUE(openAndLeave(honest, Engine::Format("later{0}", later)));
        EXPECT_TRUE(openAndLeave(honest, Engine::Format("again{0}", later)));
    }

    Witness& hostile = Connect("BAD", "1", "127.0.0.22");
    int opened = 0;
    const double start = _now();
    while (opened < 1000 && openAndLeave(hostile, Engine::Format("b{0}", opened))) ++opened;
    const double most = limits.RoomOpeningBurst + (_now() - start) * limits.RoomOpeningsPerSecondPerAccount;
    EXPECT_LE(opened, most);
    EXPECT_GE(opened, static_cast<int>(limits.RoomOpeningBurst));
    hostile.Client.Disconnect();
    Await([&] { return !hostile.Client.IsConnected(); });
    Witness& back = Connect("BAD", "1", "127.0.0.22");
    EXPECT_FALSE(openAndLeave(back, "once more"));
}

// Strangers at sixteen addresses of each of two blocks, with all the connections that a block may have, two to an
// account, open every room they can and leave them idle; a newcomer at another block tries to open a room every 10 s
// meanwhile, and gets one at once.
TEST_P(AdmissionInTime, StrangersOfTwoBlocksLeaveRoomsForANewcomer) {
    const Server::RoomLimits limits;
    int opened = 0;
    for (const int block : {5, 7}) {
        for (int address = 1; address <= 16; ++address) {
            std::vector<Witness*> strangers;
            for (int i = 0; i < limits.MaxConnectionsPerBlock / 16; ++i) {
                const std::string id = Engine::Format("{0:X}", block * 0x10000 + address * 0x100 + i / 2);
                Witness& stranger =
                    Make(id, _tokens.Issue(id, "app", Today + 1), Engine::Format("10.0.{0}.{1}", block, address));
                stranger.Client.ConnectToBestRegion();
                strangers.push_back(&stranger);
            }
            for (Witness* stranger : strangers) ExpectHeard(*stranger, {"master server"});
            for (size_t i = 0; i < strangers.size(); ++i) {
                strangers[i]->Client.CreateRoom(Engine::Format("s{0}-{1}-{2}", block, address, i), {});
                Await([&] { return !strangers[i]->Heard.empty(); });
                opened += strangers[i]->Take()[0] == "created";
            }
        }
    }
    const size_t held = _service->RoomCount();
    std::cout << "Strangers of two blocks opened " << opened << " rooms and hold " << held << " of " << limits.MaxRooms
              << "\n";
    EXPECT_EQ(held, 2u * limits.MaxRoomsPerBlock);

    Witness& newcomer = Connect("B0B", "1", "10.0.6.1");
    int refused = 0;
    const double start = _now();
    for (int attempt = 0; attempt < 25; ++attempt) {
        newcomer.Client.CreateRoom("new", {});
        Await([&] { return !newcomer.Heard.empty(); });
        if (newcomer.Heard[0] == "created") break;
        EXPECT_EQ(newcomer.Take(), std::vector<std::string>{"create ServerFull"});
        ++refused;
        const double until = _now() + 10;
        Await([&] { return _now() >= until; });
    }
    std::cout << "The newcomer was refused " << refused << " times, and waited " << _now() - start << " s\n";
    EXPECT_EQ(refused, 0);
    ExpectHeard(newcomer, {"created", "joined new"});
}

// Strangers of two blocks hold every room but one and keep theirs alive with an event every 10 s; an honest room of two
// waits for a friend, and raises nothing. Newcomers of a third block open rooms all the same: each takes the place of
// one of the block that holds the most rooms, whose member hears that it left and keeps its connection, and the honest
// room, its block's only one, stays.
TEST_P(AdmissionInTime, AFullServiceMakesRoomFromTheBlockThatHoldsTheMostAndNeverFromAnOnlyRoom) {
    Start({.MaxRooms = 8, .MaxRoomsPerAddress = 4, .MaxRoomsPerBlock = 4});
    const auto open = [&](const std::string& id, const std::string& from) -> Witness& {
        Witness& player = Connect(id, "1", from);
        player.Client.CreateRoom("r" + id, {});
        ExpectHeard(player, {"created", "joined r" + id});
        return player;
    };
    std::vector<Witness*> strangers;
    for (const auto& [id, from] : std::vector<std::pair<std::string, std::string>>{{"A1", "10.0.5.1"},
                                                                                   {"A2", "10.0.5.2"},
                                                                                   {"A3", "10.0.5.3"},
                                                                                   {"A4", "10.0.5.4"},
                                                                                   {"B1", "10.0.7.1"},
                                                                                   {"B2", "10.0.7.2"},
                                                                                   {"B3", "10.0.7.3"}}) {
        strangers.push_back(&open(id, from));
    }
    Witness& honest = open("C1", "10.0.8.1");
    Witness& friendly = Connect("C2", "1", "10.0.8.2");
    friendly.Client.JoinRoom("rC1");
    ExpectHeard(friendly, {"joined rC1"});
    ExpectHeard(honest, {"enter 2"});
    for (int tens = 0; tens < 7; ++tens) {
        for (Witness* stranger : strangers) {
            stranger->Raise(1, "alive", {ReceiverGroup::Others, EventCaching::DoNotCache, {}});
        }
        for (const double until = _now() + 10; _now() < until;) Step();
    }

    int opened = 0;
    for (int i = 1; i <= 3; ++i) {
        Witness& newcomer = Connect(Engine::Format("D{0}", i), "1", Engine::Format("10.0.6.{0}", i));
        newcomer.Client.CreateRoom(Engine::Format("n{0}", i), {});
        // What a member sends before it hears that its room gave way costs it nothing.
        for (Witness* stranger : strangers) {
            if (stranger->Client.InRoom())
                stranger->Raise(1, "alive", {ReceiverGroup::Others, EventCaching::DoNotCache, {}});
        }
        Await([&] { return !newcomer.Heard.empty(); });
        opened += newcomer.Take()[0] == "created";
    }
    for (int i = 0; i < 10; ++i) Step();
    int putOut = 0;
    for (Witness* stranger : strangers) {
        const std::vector<std::string> heard = stranger->Take();
        if (heard.empty()) continue;
        EXPECT_EQ(heard, (std::vector<std::string>{"left", "master server"}));
        EXPECT_TRUE(stranger->Client.IsConnected());
        ++putOut;
    }
    const std::vector<std::string> honestHeard = honest.Take();
    std::cout << opened << " of 3 newcomers opened a room; " << putOut << " strangers' rooms gave way; the honest room "
              << (honest.Client.InRoom() ? "stayed" : "went") << ", and its master heard "
              << testing::PrintToString(honestHeard) << "\n";
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(putOut, 3);
    // Of the first block's four, then one of each that held three.
    EXPECT_EQ(std::ranges::count_if(strangers.begin(), strangers.begin() + 4,
                                    [](Witness* each) { return !each->Client.InRoom(); }),
              2);
    EXPECT_TRUE(honest.Client.InRoom() && friendly.Client.InRoom());
    EXPECT_EQ(honestHeard, std::vector<std::string>{});
    EXPECT_EQ(_service->RoomCount(), 8u);

    // A member whose room gave way plays on elsewhere.
    Witness& moved = **std::ranges::find_if(strangers, [](Witness* each) { return !each->Client.InRoom(); });
    moved.Client.JoinRoom("rC1");
    ExpectHeard(moved, {"joined rC1"});
}

// Strangers of two blocks fill the service with accounts of one connection each, in rooms of two where both raise
// events, as players in a match do. A newcomer of a third block still comes in: the block that holds the most gives up
// a place, in play or not, since that evens the shares of the blocks.
TEST_P(AdmissionInTime, AServiceThatStrangersInPlayFillStillMakesRoomForANewcomerOfAnotherBlock) {
    Start({.MaxConnections = 8});
    const RaiseEventOptions others{ReceiverGroup::Others, EventCaching::DoNotCache, {}};
    std::vector<Witness*> strangers;
    for (int i = 0; i < 8; ++i) {
        Witness& stranger = *strangers.emplace_back(
            &Connect(Engine::Format("{0:X}", 0x700 + i), "1", Engine::Format("10.0.{0}.{1}", 1 + i / 4, 1 + i)));
        const std::string room = Engine::Format("s{0}", i / 2);
        i % 2 == 0 ? stranger.Client.CreateRoom(room, {}) : stranger.Client.JoinRoom(room);
        Await([&] { return stranger.Client.InRoom(); });
    }
    const auto playFor = [&](double seconds) {
        for (const double until = _now() + seconds; _now() < until;) {
            for (Witness* stranger : strangers) {
                if (stranger->Client.InRoom()) stranger->Raise(1, "move", others);
                stranger->Take();
            }
            for (int step = 0; step < 25; ++step) Step();
        }
    };
    playFor(2);
    Witness& newcomer = Make("C01", _tokens.Issue("C01", "app", Today + 1), "10.0.9.1");
    newcomer.Client.ConnectToBestRegion();
    Await([&] { return !newcomer.Heard.empty(); });
    EXPECT_EQ(newcomer.Take(), std::vector<std::string>{"master server"});
    const auto kept = std::ranges::count_if(strangers, [](Witness* each) { return each->Client.IsConnected(); });
    EXPECT_EQ(kept, 7);
}

// A stranger's client sends so much to its room that its requests wait there, and asks to open another room behind
// them. Its room gives way to a newcomer's where a table is full: the whole service's, its address's or its block's.
// What it asked for meanwhile is served only once the newcomer's room has the place that it was given, so no table
// ever holds more rooms than it may.
TEST_P(AdmissionInTime, ARoomThatGivesWayLeavesItsPlaceToTheNewcomerWhateverItsMembersAskedForBehindIt) {
    struct Case {
        std::string Full;
        Server::RoomLimits Limits;
        size_t Most;  // Rooms that the table that is full may hold, where every room below is in it.
        std::vector<std::string> Strangers;
        std::vector<std::string> Honest;  // Each opens a room of its own before the newcomer comes.
        std::string Newcomer;
    };
    // Its requests wait for the room's allowance. What it raises plays no match, so that its room gives way by the
    // tables alone.
    const auto slow = [](Server::RoomLimits limits) {
        limits.RelayBytesPerSecondPerRoom = 16;
        limits.RelayBurstPerRoom = 4096;
        limits.EventsPerSecondInPlay = std::numeric_limits<double>::infinity();
        limits.SecondsAFirstLobbyIsInPlay = 0;
        return limits;
    };
    const std::vector<Case> cases = {
        {"the service", slow({.MaxRooms = 3}), 3, {"10.0.5.1", "10.0.5.2"}, {"10.0.8.1"}, "10.0.6.1"},
        {"an address", slow({.MaxRoomsPerAddress = 1}), 1, {"10.0.5.1"}, {}, "10.0.5.1"},
        {"a block", slow({.MaxRoomsPerBlock = 2}), 2, {"10.0.5.1", "10.0.5.2"}, {}, "10.0.5.3"},
    };
    MessagePack::Buffer buffer;
    const auto request = [&](const auto& message) { return Wire::Encode(buffer, message); };
    Wire::Encode(buffer, Wire::RaiseEvent{1, true, {}});
    Wire::AppendContent(buffer, std::string_view(std::string(1000, 'x')));
    const std::vector<uint8_t> event = buffer.ToVector();

    for (const Case& each : cases) {
        SCOPED_TRACE("where " + each.Full + " has its most rooms");
        _witnesses.clear();
        Start(each.Limits);
        size_t most = 0;
        std::vector<std::unique_ptr<ILink>> strangers;
        std::vector<std::vector<Wire::Notice>> heard(each.Strangers.size());
        bool isClosed = false;
        const auto step = [&](int times) {
            for (int i = 0; i < times; ++i) {
                Step();
                most = std::max(most, _service->RoomCount());
                for (size_t stranger = 0; stranger < strangers.size(); ++stranger) {
                    while (const auto event = strangers[stranger]->Poll()) {
                        isClosed = isClosed || event->Type == LinkEvent::Kind::Closed;
                        if (event->Type != LinkEvent::Kind::Received) continue;
                        MessagePack::Reader reader(event->Packet);
                        heard[stranger].push_back(reader.Read<Wire::Notice>());
                    }
                }
            }
        };
        for (size_t i = 0; i < each.Strangers.size(); ++i) {
            const std::string id = Engine::Format("5{0}", i);
            std::unique_ptr<ILink>& link = strangers.emplace_back(DialFrom(each.Strangers[i])(_address));
            const size_t rooms = _service->RoomCount();
            link->Send(
                ServerPeer,
                request(Wire::Hello{Wire::ProtocolVersion, "app", "1", id, _tokens.Issue(id, "app", Today + 1), ""}),
                true);
            link->Send(ServerPeer, request(Wire::CreateRoom{"s" + id, {}}), true);
            Await([&] { return _service->RoomCount() > rooms; });
        }
        for (size_t i = 0; i < each.Honest.size(); ++i) {
            Witness& honest = Connect(Engine::Format("C{0}", i), "1", each.Honest[i]);
            honest.Client.CreateRoom(Engine::Format("h{0}", i), {});
            ExpectHeard(honest, {"created", "joined " + Engine::Format("h{0}", i)});
        }
        ASSERT_EQ(_service->RoomCount(), each.Most);
        for (size_t i = 0; i < strangers.size(); ++i) {
            for (int sent = 0; sent < 20; ++sent) strangers[i]->Send(ServerPeer, event, true);
            strangers[i]->Send(ServerPeer, request(Wire::CreateRoom{Engine::Format("again{0}", i), {}}), true);
        }
        step(3);

        Witness& newcomer = Connect("D1", "1", each.Newcomer);
        newcomer.Client.CreateRoom("new", {});
        Await([&] {
            most = std::max(most, _service->RoomCount());
            return !newcomer.Heard.empty();
        });
        step(100);
        EXPECT_EQ(newcomer.Take(), (std::vector<std::string>{"created", "joined new"}));
        EXPECT_LE(most, each.Most);
        EXPECT_EQ(_service->RoomCount(), each.Most);
        // The stranger's room gave way, and the room that he asked for behind it was answered.
        EXPECT_FALSE(isClosed);
        EXPECT_TRUE(std::ranges::any_of(heard, [](const std::vector<Wire::Notice>& notices) {
            const auto left = std::ranges::find(notices, Wire::Notice::RoomLeft);
            return std::find_if(left, notices.end(), [](Wire::Notice notice) {
                       return notice == Wire::Notice::RoomJoined || notice == Wire::Notice::MatchFailed;
                   }) != notices.end();
        }));
    }
}

// A connection refused for want of a place is told, and the log says, which level had none for it: its account, its
// address, its block of addresses or the whole service, each where nobody there holds more than its own.
TEST_P(AdmissionInTime, ARefusedConnectionIsToldTheLevelThatHadNoPlace) {
    using Holder = std::pair<std::string, std::string>;  // An account, and where it connects from.
    struct Case {
        Server::RoomLimits Limits;
        std::vector<Holder> Holders;
        Holder Newcomer;
        std::string Named;
    };
    const std::vector<Case> cases = {
        {{.MaxConnectionsPerAccount = 1},
         {{"A1", "10.0.5.1"}},
         {"A1", "10.0.5.2"},
         "its account has as many connections as it may"},
        {{.MaxConnectionsPerAddress = 2},
         {{"A1", "10.0.5.1"}, {"A2", "10.0.5.1"}},
         {"A2", "10.0.5.1"},
         "its address has its most connections, and no account there holds more than its own"},
        {{.MaxConnectionsPerAddress = 3, .MaxConnectionsPerBlock = 3},
         {{"A1", "10.0.5.1"}, {"A2", "10.0.5.1"}, {"A3", "10.0.5.2"}},
         {"A2", "10.0.5.1"},
         "its block of addresses has its most connections"},
        {{.MaxConnections = 3},
         {{"A1", "10.0.5.1"}, {"A2", "10.0.6.1"}, {"A3", "10.0.7.1"}},
         {"A3", "10.0.7.1"},
         "the server is full, and no block of addresses holds more than its own"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Named);
        const Testing::LogCapture log;
        _witnesses.clear();
        Start(each.Limits);
        for (const auto& [id, from] : each.Holders) Connect(id, "1", from);
        Witness& newcomer =
            Make(each.Newcomer.first, _tokens.Issue(each.Newcomer.first, "app", Today + 1), each.Newcomer.second);
        newcomer.Client.ConnectToBestRegion();
        ExpectHeard(newcomer, {"disconnected MaxCcuReached"});
        EXPECT_TRUE(log.HasWarning(each.Named));
        EXPECT_EQ(_service->ConnectionCount(), each.Holders.size());
    }
}

// One address that strangers share with twelve players holds all the rooms that an address may: sixteen accounts of one
// connection each opened a room each and left it idle, or eight accounts of four connections each hold two rooms
// each. The players there open rooms all the same, each in the place of one of his, and those of his accounts whose
// rooms gave way, trying again at once after each, take none back.
class RoomsAtASharedAddress : public AdmissionInTime {
protected:
    void ExpectRoomsMadeForThePlayers(int accounts, int connectionsPerAccount);

    // A stranger's accounts, by the room that each opens, and how many rooms they opened.
    struct LivelyRooms {
        std::vector<std::pair<std::string, Witness*>> Strangers;
        int Opened = 0;
        double NextRaise = 0;
    };
    // For `seconds` of the game's clock: each of the stranger's accounts opens its room again wherever it is outside
    // one, and raises an event in it at every step; the players raise eight events every quarter of a second.
    void PlayFor(LivelyRooms& lively, const std::vector<Witness*>& players, double seconds) {
        const RaiseEventOptions others{ReceiverGroup::Others, EventCaching::DoNotCache, {}};
        for (const double until = _now() + seconds; _now() < until;) {
            for (auto& [room, stranger] : lively.Strangers) {
                for (const std::string& line : stranger->Take()) {
                    if (line == "master server") stranger->Client.CreateRoom(room, {});
                    lively.Opened += line == "created";
                }
                if (stranger->Client.InRoom()) stranger->Raise(1, "busy", others);
            }
            if (_now() >= lively.NextRaise) {
                lively.NextRaise = _now() + 0.25;
                for (Witness* player : players) {
                    for (int event = 0; event < 8 && player->Client.InRoom(); ++event) player->Raise(1, "move", others);
                    player->Take();
                }
            }
            Step();
        }
    }
};
INSTANTIATE_TEST_SUITE_P(, RoomsAtASharedAddress, testing::Values(LinkKind::Memory),
                         [](const auto&) { return "Memory"; });

TEST_P(RoomsAtASharedAddress, SixteenAccountsOfOneConnectionEachMakeRoomForThePlayersThere) {
    ExpectRoomsMadeForThePlayers(16, 1);
}

TEST_P(RoomsAtASharedAddress, EightAccountsOfFourConnectionsEachMakeRoomForThePlayersThere) {
    ExpectRoomsMadeForThePlayers(8, 4);
}

// Twelve players at the address play a match in a room that one of them opened, each raising eight events every
// quarter of a second. Then a stranger's sixteen fresh accounts there open a room each, one every half second, and
// raise an event in it at every step; each whose room gave way opens it again. The match keeps its room: his rooms
// give way to each other, or his last is refused.
TEST_P(RoomsAtASharedAddress, AMatchKeepsItsRoomFromFreshAccountsWhoseRoomsAreLivelier) {
    const Server::RoomLimits limits;
    const std::string school = "10.0.3.8";
    std::vector<Witness*> players;
    for (int i = 0; i < 12; ++i) {
        Witness& player = *players.emplace_back(&Connect(Engine::Format("{0:X}", 0xC00 + i), "1", school));
        i == 0 ? player.Client.CreateRoom("match", {}) : player.Client.JoinRoom("match");
        Await([&] { return player.Client.InRoom(); });
    }
    LivelyRooms lively;
    const auto playFor = [&](double seconds) { PlayFor(lively, players, seconds); };
    playFor(1);
    for (int account = 0; account < limits.MaxRoomsPerAddress; ++account) {
        const std::string id = Engine::Format("{0:X}", 0x5200 + account);
        Witness& stranger = Make(id, _tokens.Issue(id, "app", Today + 1), school);
        stranger.Client.SetGameVersion("1");
        stranger.Client.ConnectToBestRegion();
        lively.Strangers.emplace_back(Engine::Format("s{0}", account), &stranger);
        playFor(0.5);
    }
    playFor(5);
    const auto kept = std::ranges::count_if(
        players, [](Witness* each) { return each->Client.InRoom() && each->Client.CurrentRoom()->Name() == "match"; });
    std::cout << kept << " of the 12 players kept their match's room while the stranger's 16 accounts opened "
              << lively.Opened << " rooms\n";
    EXPECT_GE(kept, 11);
    EXPECT_EQ(_service->RoomCount(), static_cast<size_t>(limits.MaxRoomsPerAddress));
}

// Twelve players at a school play three matches, each in a room that one of them opened, each raising eight events
// every quarter of a second. A stranger holds the rest of what the school's block may open, a room at each of 61 other
// addresses of it, and then brings fresh accounts at 16 more, each opening a room and raising an event in it at every
// step, and opening it again where it gave way. The school's address holds the most rooms of the block, but a match's
// room never gives way to an account that opened none: all the block's rooms are in play, so his newcomers are
// refused.
TEST_P(RoomsAtASharedAddress, MatchesKeepTheirRoomsFromFreshAccountsAtManyAddressesOfTheirBlock) {
    const Server::RoomLimits limits;
    const std::string school = "10.0.3.8";
    std::vector<Witness*> players;
    for (int i = 0; i < 12; ++i) {
        Witness& player = *players.emplace_back(&Connect(Engine::Format("{0:X}", 0xC00 + i), "1", school));
        const std::string match = Engine::Format("match{0}", i / 4);
        i % 4 == 0 ? player.Client.CreateRoom(match, {}) : player.Client.JoinRoom(match);
        Await([&] { return player.Client.InRoom(); });
    }
    LivelyRooms lively;
    const auto playFor = [&](double seconds) { PlayFor(lively, players, seconds); };
    playFor(1);
    const int held = limits.MaxRoomsPerBlock - 3;
    for (int account = 0; account < held + 16; ++account) {
        const std::string id = Engine::Format("{0:X}", 0x5200 + account);
        Witness& stranger = Make(id, _tokens.Issue(id, "app", Today + 1), Engine::Format("10.0.3.{0}", 100 + account));
        stranger.Client.SetGameVersion("1");
        stranger.Client.ConnectToBestRegion();
        lively.Strangers.emplace_back(Engine::Format("s{0}", account), &stranger);
        playFor(account < held ? 0.1 : 0.5);
    }
    playFor(5);
    const auto kept = std::ranges::count_if(players, [](Witness* each) {
        return each->Client.InRoom() && each->Client.CurrentRoom()->Name().starts_with("match");
    });
    std::cout << kept << " of the 12 players kept their matches' rooms while the stranger's accounts at " << held + 16
              << " other addresses of their block opened " << lively.Opened << " rooms\n";
    EXPECT_GE(kept, 11);
    EXPECT_EQ(_service->RoomCount(), static_cast<size_t>(limits.MaxRoomsPerBlock));
}

void RoomsAtASharedAddress::ExpectRoomsMadeForThePlayers(int accounts, int connectionsPerAccount) {
    const Server::RoomLimits limits;
    const std::string school = "10.0.3.7";
    std::vector<std::pair<std::string, Witness*>> strangers;  // By the room that each opened.
    for (int account = 0; account < accounts; ++account) {
        for (int connection = 0; connection < connectionsPerAccount; ++connection) {
            const std::string id = Engine::Format("{0:X}", 0x5100 + account);
            Witness& stranger = Connect(id, "1", school);
            // An account is in two rooms at most, and its other connections wait outside them.
            if (connection >= 2) continue;
            const std::string room = Engine::Format("s{0}-{1}", account, connection);
            stranger.Client.CreateRoom(room, {});
            ExpectHeard(stranger, {"created", "joined " + room});
            strangers.emplace_back(room, &stranger);
        }
    }
    EXPECT_EQ(_service->RoomCount(), static_cast<size_t>(limits.MaxRoomsPerAddress));
    int opened = 0, refused = 0;
    for (int i = 0; i < 12; ++i) {
        const std::string id = Engine::Format("{0:X}", 0xC00 + i);
        Witness& player = Make(id, _tokens.Issue(id, "app", Today + 1), school);
        player.Client.ConnectToBestRegion();
        ExpectHeard(player, {"master server"});
        player.Client.CreateRoom(Engine::Format("h{0}", i), {});
        Await([&] { return !player.Heard.empty(); });
        opened += player.Take()[0] == "created";
        // Those of his that are out of their rooms try to open them again.
        for (auto& [room, stranger] : strangers) {
            if (!stranger->Client.IsConnected() || stranger->Client.InRoom()) continue;
            stranger->Take();
            stranger->Client.CreateRoom(room, {});
            Await([&] { return !stranger->Heard.empty(); });
            refused += stranger->Take()[0] == "create ServerFull";
        }
    }
    std::cout << opened << " of the 12 players behind a stranger's " << accounts << " accounts of "
              << connectionsPerAccount << " connections opened a room; he was refused again " << refused << " times\n";
    EXPECT_GE(opened, 11);
    EXPECT_EQ(_service->RoomCount(), static_cast<size_t>(limits.MaxRoomsPerAddress));
}

// Strangers keep the service at work with events, each in a room of its own. Players at other addresses open rooms
// meanwhile and play in them, and the strangers lose connections until it is no longer busy.
class BusyFromAFewAddresses : public AdmissionInTime {
protected:
    // The players come from addresses of their own, or all from `playersAt`.
    void ExpectTheOthersServed(const Server::RoomLimits& limits, int addresses, int perAddress,
                               const std::string& playersAt = {});

    // Where each address and block keeps little of a service that is busy at half of a second.
    std::pair<Witness&, Witness&> TwoPlayersInARoomOfAServiceThatIsSoonBusy(const std::string& address) {
        _secondsPerReading = 0.001;
        Start({.MostBusyShareForNewRooms = 0.5,
               .BusyShareAfterShedding = 0.4,
               .WorkThatAnAddressKeeps = 300,
               .WorkThatAnAddressAlwaysKeeps = 300,
               .WorkThatABlockKeeps = 300,
               .WorkThatABlockAlwaysKeeps = 300});
        Witness& host = Connect("C01", "1", address);
        host.Client.CreateRoom("school", {});
        ExpectHeard(host, {"created", "joined school"});
        Witness& guest = Connect("C02", "1", address);
        guest.Client.JoinRoom("school");
        ExpectHeard(guest, {"joined school"});
        return {host, guest};
    }
};
INSTANTIATE_TEST_SUITE_P(, BusyFromAFewAddresses, testing::Values(LinkKind::Memory),
                         [](const auto&) { return "Memory"; });

// At four addresses, each asking for far more than what an address keeps.
TEST_P(BusyFromAFewAddresses, AServiceThatAFewAddressesKeepBusyStillServesTheOthers) {
    ExpectTheOthersServed(
        {.MostBusyShareForNewRooms = 0.5, .BusyShareAfterShedding = 0.4, .WorkThatAnAddressKeeps = 100}, 4, 16);
}

// At eight addresses, each within what an address keeps while that is enough: together they would keep the service
// busy, and the newcomers out, if none of them lost anything.
TEST_P(BusyFromAFewAddresses, StrangersAtEightAddressesEachWithinItsShareStillLeaveRoomForNewcomers) {
    ExpectTheOthersServed(
        {.MostBusyShareForNewRooms = 0.5, .BusyShareAfterShedding = 0.4, .WorkThatAnAddressKeeps = 1e9}, 8, 8);
}

// So also when the twelve players share one address, as in a school.
TEST_P(BusyFromAFewAddresses, StrangersAtEightAddressesLeaveRoomForASchoolBehindOneAddress) {
    ExpectTheOthersServed(
        {.MostBusyShareForNewRooms = 0.5, .BusyShareAfterShedding = 0.4, .WorkThatAnAddressKeeps = 1e9}, 8, 8,
        "10.0.9.1");
}

void BusyFromAFewAddresses::ExpectTheOthersServed(const Server::RoomLimits& limits, int addresses, int perAddress,
                                                  const std::string& playersAt) {
    // The game's clock measures the service's work by its readings of it, which the test makes cost this much; the
    // first of each round is not counted, so the test's service is busy sooner.
    _secondsPerReading = 0.0005;
    Start(limits);
    std::vector<Witness*> strangers;
    for (int address = 1; address <= addresses; ++address) {
        for (int i = 0; i < perAddress; ++i) {
            const std::string id = Engine::Format("{0:X}", address * 0x100 + i / 2);
            Witness& stranger = Make(id, _tokens.Issue(id, "app", Today + 1), Engine::Format("10.0.0.{0}", address));
            stranger.Client.ConnectToBestRegion();
            ExpectHeard(stranger, {"master server"});
            stranger.Client.CreateRoom(Engine::Format("s{0}-{1}", address, i), {});
            ExpectHeard(stranger, {"created", Engine::Format("joined s{0}-{1}", address, i)});
            strangers.push_back(&stranger);
        }
    }
    // The service goes on at once while it is behind, as the server's loop does.
    const auto flood = [&] {
        for (Witness* stranger : strangers) {
            for (int i = 0; i < 20 && stranger->Client.InRoom(); ++i) {
                stranger->Raise(1, "flood", {ReceiverGroup::All, EventCaching::DoNotCache, {}});
            }
            stranger->Take();
        }
        for (int round = 0; round < 1000 && _service->Service();) ++round;
        Step();
    };
    const auto floodUntil = [&](const std::function<bool()>& done) {
        for (const double end = _now() + 20; !done();) {
            if (_now() > end) throw Engine::Error("What the test waits for did not happen");
            flood();
        }
    };
    floodUntil([&] { return _service->BusyShare() > limits.MostBusyShareForNewRooms; });

    std::vector<std::pair<Witness*, Witness*>> rooms;
    for (int room = 1; room <= 6; ++room) {
        const auto connect = [&](const std::string& id, const std::string& from) -> Witness& {
            Witness& player = Make(id, _tokens.Issue(id, "app", Today + 1), playersAt.empty() ? from : playersAt);
            player.Client.ConnectToBestRegion();
            floodUntil([&] { return !player.Heard.empty(); });
            EXPECT_EQ(player.Take(), std::vector<std::string>{"master server"});
            return player;
        };
        Witness& host = connect(Engine::Format("C{0:X}", room), Engine::Format("10.0.1.{0}", room));
        Witness& guest = connect(Engine::Format("D{0:X}", room), Engine::Format("10.0.2.{0}", room));
        host.Client.CreateRoom(Engine::Format("h{0}", room), {});
        floodUntil(
            [&] { return host.Heard.size() >= 2 || host.Heard == std::vector<std::string>{"create ServerFull"}; });
        EXPECT_EQ(host.Take(), (std::vector<std::string>{"created", Engine::Format("joined h{0}", room)}));
        guest.Client.JoinRoom(Engine::Format("h{0}", room));
        rooms.emplace_back(&host, &guest);
        floodUntil([&, until = _now() + 0.5] { return _now() >= until; });
    }
    floodUntil([&, until = _now() + 3] {
        for (auto [host, guest] : rooms) {
            if (host->Client.InRoom()) host->Raise(1, "ping", {ReceiverGroup::Others, EventCaching::DoNotCache, {}});
        }
        return _now() >= until;
    });
    for (auto [host, guest] : rooms) {
        EXPECT_TRUE(host->Client.InRoom() && guest->Client.InRoom());
        EXPECT_THAT(guest->Take(), testing::Contains("1>ping"));
        EXPECT_THAT(host->Take(), testing::Not(testing::Contains(testing::StartsWith("disconnected"))));
    }
    const auto gone = std::ranges::count_if(strangers, [](Witness* each) { return !each->Client.IsConnected(); });
    std::cout << gone << " of " << strangers.size() << " strangers were dropped; the service was at work "
              << _service->BusyShare() * 100 << " % of the last second\n";
    EXPECT_GT(gone, 0);
    EXPECT_LT(_service->BusyShare(), limits.MostBusyShareForNewRooms);
}

// Strangers at seventeen addresses of one block, none of which asks more than an address always keeps, keep the
// service busy, and their clients connect again at once when they are dropped. A newcomer at another block opens
// eighteen rooms meanwhile, one after another, with a guest in each.
TEST_P(BusyFromAFewAddresses, StrangersOfOneBlockWhoComeBackAtOnceStillLeaveRoomForANewcomer) {
    const Server::RoomLimits limits{.MostBusyShareForNewRooms = 0.5,
                                    .BusyShareAfterShedding = 0.4,
                                    .WorkThatAnAddressKeeps = 1e9,
                                    .WorkThatAnAddressAlwaysKeeps = 1e9,
                                    .WorkThatABlockKeeps = 1e9,
                                    .WorkThatABlockAlwaysKeeps = 100};
    _secondsPerReading = 0.0005;
    Start(limits);
    struct Stranger {
        Witness* Client;
        std::string Room;
    };
    std::vector<Stranger> strangers;
    for (int address = 1; address <= 17; ++address) {
        for (int i = 0; i < 4; ++i) {
            const std::string id = Engine::Format("{0:X}", address * 0x100 + i / 2);
            Witness& stranger = Make(id, _tokens.Issue(id, "app", Today + 1), Engine::Format("10.0.5.{0}", address));
            stranger.Client.ConnectToBestRegion();
            strangers.push_back({&stranger, Engine::Format("s{0}-{1}", address, i)});
        }
    }
    int comebacks = 0;
    const auto flood = [&] {
        for (auto& [stranger, room] : strangers) {
            for (int i = 0; i < 20 && stranger->Client.InRoom(); ++i) {
                stranger->Raise(1, "flood", {ReceiverGroup::All, EventCaching::DoNotCache, {}});
            }
            for (const std::string& line : stranger->Take()) {
                if (line == "master server") stranger->Client.CreateRoom(room, {});
            }
            if (stranger->Client.State() == ClientState::Disconnected) {
                ++comebacks;
                stranger->Client.ConnectToBestRegion();
            }
        }
        for (int round = 0; round < 1000 && _service->Service();) ++round;
        Step();
    };
    const auto floodUntil = [&](const std::function<bool()>& done) {
        for (const double end = _now() + 20; !done();) {
            if (_now() > end) throw Engine::Error("What the test waits for did not happen");
            flood();
        }
    };
    floodUntil([&] { return _service->BusyShare() > limits.MostBusyShareForNewRooms; });
    comebacks = 0;

    int opened = 0;
    for (int room = 1; room <= 18; ++room) {
        const auto connect = [&](const std::string& id, const std::string& from) -> Witness& {
            Witness& player = Make(id, _tokens.Issue(id, "app", Today + 1), from);
            player.Client.ConnectToBestRegion();
            floodUntil([&] { return !player.Heard.empty(); });
            EXPECT_EQ(player.Take(), std::vector<std::string>{"master server"});
            return player;
        };
        Witness& host = connect(Engine::Format("C{0:X}", room), Engine::Format("10.0.6.{0}", room));
        Witness& guest = connect(Engine::Format("D{0:X}", room), Engine::Format("10.0.6.{0}", 100 + room));
        host.Client.CreateRoom(Engine::Format("h{0}", room), {});
        floodUntil([&] { return host.Heard.size() >= 2 || (!host.Heard.empty() && host.Heard[0] != "created"); });
        if (host.Take()[0] != "created") continue;
        guest.Client.JoinRoom(Engine::Format("h{0}", room));
        floodUntil([&] { return !guest.Heard.empty(); });
        opened += guest.Take() == std::vector<std::string>{Engine::Format("joined h{0}", room)};
        floodUntil([&, until = _now() + 0.5] { return _now() >= until; });
    }
    std::cout << opened << " of 18 rooms opened while the strangers came back " << comebacks
              << " times; the service was at work " << _service->BusyShare() * 100 << " % of the last second\n";
    EXPECT_GE(opened, 16);
}

// Twelve players in six rooms of two share one address, as in a school, and play. A stranger makes the service refuse
// him as fast as it will: 16 loops of hellos with made-up tokens from their address or from another of their block,
// each dialing again as soon as it is refused; or his accounts, which held the address's places and gave way to the
// players, each coming straight back. What is refused keeps the service busy, and none of it is the players' work.
TEST_P(BusyFromAFewAddresses, WhatIsRefusedAtASharedAddressCostsThePlayersThereNothing) {
    struct Case {
        std::string Name;
        std::string StrangerAt;
        bool HasAccounts;
        bool IsShutOut = true;  // Past the pace of refusals; else the door lets all that is refused in.
    };
    const std::string school = "10.0.9.1";
    const std::vector<Case> cases = {
        {"hellos with made-up tokens from the players' address", school, false},
        {"hellos with made-up tokens from another address of their block", "10.0.9.2", false},
        {"hellos with made-up tokens from the players' address, none refused at the door", school, false, false},
        {"his accounts that gave way to the players coming straight back", school, true},
    };
    const Server::RoomLimits busy{.MostBusyShareForNewRooms = 0.5,
                                  .BusyShareAfterShedding = 0.4,
                                  .WorkThatAnAddressKeeps = 300,
                                  .WorkThatAnAddressAlwaysKeeps = 300,
                                  .WorkThatABlockKeeps = 300,
                                  .WorkThatABlockAlwaysKeeps = 300};
    MessagePack::Buffer buffer;
    const Bytes encoded =
        Wire::Encode(buffer, Wire::Hello{Wire::ProtocolVersion, "app", "1", "BAD", "a made-up token", ""});
    const std::vector<uint8_t> madeUp(encoded.begin(), encoded.end());

    for (const Case& each : cases) {
        SCOPED_TRACE(each.Name);
        _witnesses.clear();
        _secondsPerReading = 0.001;
        Server::RoomLimits limits = busy;
        if (!each.IsShutOut) limits.RefusalBurstPerAddress = limits.RefusalBurstPerBlock = 1e9;
        Start(limits);
        // His loops of made-up hellos: each dials again once it has heard that it is closed.
        std::vector<std::unique_ptr<ILink>> loops;
        std::unique_ptr<ILink> silent;
        int dials = 0, heardConnected = 0, refusedAPlace = 0;
        std::vector<std::pair<std::string, Witness*>> accounts;
        bool attacks = false;
        const auto attack = [&] {
            if (!attacks) return;
            if (each.HasAccounts) {
                for (auto& [id, account] : accounts) {
                    refusedAPlace += std::ranges::count(account->Take(), "disconnected MaxCcuReached");
                    if (account->Client.State() != ClientState::Disconnected) continue;
                    ++dials;
                    account->Client.ConnectToBestRegion();
                }
                return;
            }
            if (loops.empty()) {
                loops.resize(16);
                // And one that says nothing, so that his address always holds a connection.
                silent = DialFrom(each.StrangerAt)(_address);
                silent->SetKeepAlive(60);
            }
            for (std::unique_ptr<ILink>& loop : loops) {
                bool isClosed = !loop;
                while (loop && !isClosed) {
                    const auto event = loop->Poll();
                    if (!event) break;
                    heardConnected += event->Type == LinkEvent::Kind::Connected;
                    isClosed = event->Type == LinkEvent::Kind::Closed;
                }
                if (!isClosed) continue;
                ++dials;
                loop = DialFrom(each.StrangerAt)(_address);
                loop->Send(ServerPeer, madeUp, true);
            }
        };
        const auto runUntil = [&](double seconds, const std::function<bool()>& done) {
            for (const double end = _now() + seconds; !done();) {
                if (_now() > end) return false;
                attack();
                // The service goes on at once while it is behind, as the server's loop does.
                for (int round = 0; round < 1000 && _service->Service();) ++round;
                Step();
            }
            return true;
        };
        if (each.HasAccounts) {
            for (int i = 0; i < Server::RoomLimits{}.MaxConnectionsPerAddress; ++i) {
                const std::string id = Engine::Format("{0:X}", 0x700 + i);
                Witness& account = Make(id, _tokens.Issue(id, "app", Today + 1), school);
                account.Client.ConnectToBestRegion();
                ExpectHeard(account, {"master server"});
                accounts.emplace_back(id, &account);
            }
            attacks = true;
        }

        std::vector<Witness*> players;
        int rooms = 0;
        for (int room = 0; room < 6; ++room) {
            std::vector<Witness*> pair;
            for (int member = 0; member < 2; ++member) {
                const std::string id = Engine::Format("{0:X}", 0xC00 + room * 2 + member);
                Witness& player = *pair.emplace_back(&Make(id, _tokens.Issue(id, "app", Today + 1), school));
                player.Client.ConnectToBestRegion();
                runUntil(5, [&] { return !player.Heard.empty(); });
                player.Take();
                players.push_back(&player);
            }
            const std::string name = Engine::Format("h{0}", room);
            pair[0]->Client.CreateRoom(name, {});
            runUntil(5, [&] { return pair[0]->Client.InRoom() || !pair[0]->Heard.empty(); });
            pair[1]->Client.JoinRoom(name);
            rooms += runUntil(5, [&] { return pair[1]->Client.InRoom(); });
            pair[0]->Take();
            pair[1]->Take();
        }
        const double start = _now();
        attacks = true;
        refusedAPlace = 0;
        std::optional<double> firstDropped;
        double busiest = 0, nextPing = start, pingedAt = start;
        // On the game's clock, from each ping until the other member of the room has heard it.
        std::vector<double> pingMs;
        // The busy share of each second, from the second after he began.
        std::vector<double> busyShares;
        runUntil(15, [&] {
            if (_now() >= start + 1 + static_cast<double>(busyShares.size()))
                busyShares.push_back(_service->BusyShare());
            busiest = std::max(busiest, _service->BusyShare());
            const bool pings = _now() >= nextPing;
            if (pings) {
                nextPing += 0.25;
                pingedAt = _now();
            }
            for (Witness* player : players) {
                if (pings && player->Client.InRoom()) {
                    player->Raise(1, "ping", {ReceiverGroup::Others, EventCaching::DoNotCache, {}});
                }
                for (const std::string& line : player->Take()) {
                    if (line.ends_with(">ping")) pingMs.push_back((_now() - pingedAt) * 1000);
                }
                if (!player->Client.IsConnected() && !firstDropped) firstDropped = _now() - start;
            }
            return false;
        });
        std::ranges::sort(pingMs);
        const double pingP99 = pingMs.empty() ? 0 : pingMs[pingMs.size() * 99 / 100];
        std::ranges::sort(busyShares);
        const double busyMedian = busyShares[busyShares.size() / 2];
        const auto dropped = std::ranges::count_if(players, [](Witness* each) { return !each->Client.IsConnected(); });
        std::cout << each.Name << ": " << dropped << " of 12 players dropped";
        if (firstDropped) std::cout << ", the first " << *firstDropped << " s after he started";
        std::cout << "; " << rooms << " of 6 rooms had opened; he dialed " << dials << " times in 15 s, "
                  << heardConnected << " of them connected";
        if (each.HasAccounts) std::cout << ", and " << refusedAPlace << " were refused a place";
        std::cout << "; the service was at work up to " << busiest * 100 << " % of a second, " << busyMedian * 100
                  << " % at the median, and a ping took " << pingP99 << " ms at the 99th percentile\n";
        EXPECT_LE(dropped, 1);
        // He is refused at the door past his address's pace, and his accounts refused a place past theirs.
        if (each.IsShutOut && !each.HasAccounts) {
            EXPECT_LE(heardConnected, limits.RefusalBurstPerAddress + 15 * limits.RefusalsPerSecondPerAddress + 16);
        } else if (each.HasAccounts) {
            EXPECT_GT(dials, 1000);
            EXPECT_LE(refusedAPlace, limits.RefusalBurstPerAddress +
                                         static_cast<double>(accounts.size()) *
                                             (limits.RefusalBurstPerAccount + 15 * limits.RefusalsPerSecondPerAccount));
            EXPECT_LT(busyMedian, limits.MostBusyShareForNewRooms);
        } else {
            EXPECT_GT(heardConnected, 1000);
        }
    }
}

// A stranger at four addresses of a block makes the service refuse him as fast as it will, 16 loops of hellos with
// made-up tokens at each, each dialing again as soon as it is refused, and so spends the block's pace of refusals as
// well as his addresses'. Players at another address of that block, who were never refused, come in meanwhile.
TEST_P(AdmissionInTime, PlayersAtAnotherAddressOfAStrangersBlockAreNotRefusedAtTheDoorForHim) {
    Start({});
    MessagePack::Buffer buffer;
    const Bytes encoded =
        Wire::Encode(buffer, Wire::Hello{Wire::ProtocolVersion, "app", "1", "BAD", "a made-up token", ""});
    const std::vector<uint8_t> madeUp(encoded.begin(), encoded.end());
    std::vector<std::pair<std::string, std::unique_ptr<ILink>>> loops;
    for (int address = 2; address <= 5; ++address) {
        for (int i = 0; i < 16; ++i) loops.emplace_back(Engine::Format("10.0.9.{0}", address), nullptr);
    }
    int dials = 0;
    const auto attack = [&] {
        for (auto& [from, loop] : loops) {
            bool isClosed = !loop;
            while (loop && !isClosed) {
                const auto event = loop->Poll();
                if (!event) break;
                isClosed = event->Type == LinkEvent::Kind::Closed;
            }
            if (!isClosed) continue;
            ++dials;
            loop = DialFrom(from)(_address);
            loop->Send(ServerPeer, madeUp, true);
        }
    };
    const auto runUntil = [&](double seconds, const std::function<bool()>& done) {
        for (const double end = _now() + seconds; !done();) {
            if (_now() > end) return false;
            attack();
            for (int round = 0; round < 1000 && _service->Service();) ++round;
            Step();
        }
        return true;
    };
    runUntil(5, [] { return false; });
    int welcomed = 0;
    for (int i = 0; i < 12; ++i) {
        const std::string id = Engine::Format("{0:X}", 0xC00 + i);
        Witness& player = Make(id, _tokens.Issue(id, "app", Today + 1), "10.0.9.1");
        player.Client.ConnectToBestRegion();
        runUntil(5, [&] { return !player.Heard.empty(); });
        welcomed += !player.Heard.empty() && player.Take()[0] == "master server";
    }
    std::cout << welcomed << " of 12 players at another address of the stranger's block were welcomed; he dialed "
              << dials << " times\n";
    EXPECT_GE(welcomed, 11);
}

// A stranger keeps the door of a shared address shut: 16 loops of hellos with made-up tokens, half of which name a
// made-up sign-in beside their handshake, each dialing again as soon as it is closed. A player there who comes anew,
// or who lost his connection, names a sign-in whose token holds, and passes the shut door; a client that names none
// waits at it, as before. What the stranger's made-up sign-ins are refused there is charged to his address, so that
// while he goes on, none of his loops reaches the service, where the pace let one through each second.
TEST_P(AdmissionInTime, APlayerWhoseSignInHoldsPassesTheDoorThatAStrangerKeepsShut) {
    const Server::RoomLimits limits;
    const std::string school = "10.0.9.1";
    MessagePack::Buffer buffer;
    const auto copy = [](Bytes bytes) { return std::vector<uint8_t>(bytes.begin(), bytes.end()); };
    const std::vector<uint8_t> madeUp =
        copy(Wire::Encode(buffer, Wire::Hello{Wire::ProtocolVersion, "app", "1", "BAD", "a made-up token", ""}));
    const std::vector<uint8_t> madeUpSignIn = copy(Wire::EncodeFields(buffer, Wire::SignIn{"app", "BAD", "made up"}));
    Witness& reconnecting = Connect("C01", "1", school);

    struct Loop {
        std::unique_ptr<ILink> Link;
        bool SignsIn;
        int Dials = 0, Connected = 0;
    };
    std::vector<Loop> loops;
    for (int i = 0; i < 16; ++i) loops.push_back({nullptr, i % 2 == 1});
    const auto attack = [&] {
        for (Loop& loop : loops) {
            bool isClosed = !loop.Link;
            while (loop.Link && !isClosed) {
                const auto event = loop.Link->Poll();
                if (!event) break;
                loop.Connected += event->Type == LinkEvent::Kind::Connected;
                isClosed = event->Type == LinkEvent::Kind::Closed;
            }
            if (!isClosed) continue;
            ++loop.Dials;
            loop.Link = DialFrom(school)(_address);
            if (loop.SignsIn) loop.Link->Introduce(madeUpSignIn);
            loop.Link->Send(ServerPeer, madeUp, true);
        }
    };
    const auto runUntil = [&](double seconds, const std::function<bool()>& done) {
        for (const double end = _now() + seconds; !done();) {
            if (_now() > end) return false;
            attack();
            for (int round = 0; round < 1000 && _service->Service();) ++round;
            Step();
        }
        return true;
    };
    const auto reached = [&](bool signsIn) {
        int connected = 0;
        for (const Loop& loop : loops) connected += loop.SignsIn == signsIn ? loop.Connected : 0;
        return connected;
    };
    // Long enough for what his first burst overran to be earned back.
    runUntil(30, [] { return false; });
    const int signedInBefore = reached(true), bareBefore = reached(false);
    EXPECT_LE(signedInBefore + bareBefore,
              limits.RefusalBurstPerAddress + 30 * limits.RefusalsPerSecondPerAddress + 16);

    // Each is given a second of the game's clock.
    const auto comes = [&](Witness& player) {
        player.Client.ConnectToBestRegion();
        runUntil(1, [&] { return !player.Heard.empty(); });
        return player.Take();
    };
    reconnecting.Client.Disconnect();
    runUntil(1, [&] { return !reconnecting.Heard.empty(); });
    reconnecting.Take();
    EXPECT_EQ(comes(reconnecting), std::vector<std::string>{"master server"}) << "a player who lost his connection";
    for (int i = 0; i < 4; ++i) {
        const std::string id = Engine::Format("{0:X}", 0xC10 + i);
        EXPECT_EQ(comes(Make(id, _tokens.Issue(id, "app", Today + 1), school)),
                  std::vector<std::string>{"master server"})
            << "a new player";
    }
    const std::string older = "C20";
    Witness& old = _witnesses.emplace_back(
        RoomServerSettings{"app", {{"here", "eu", _address}}},
        [dial = DialFrom(school)](const std::string& to) -> std::unique_ptr<ILink> {
            return std::make_unique<HeldLink>(dial(to), 0, false);
        },
        _now);
    old.Client.SetAuthValues({{"username", older}, {"token", _tokens.Issue(older, "app", Today + 1)}});
    EXPECT_NE(comes(old), std::vector<std::string>{"master server"}) << "an older client, which names no sign-in";

    runUntil(10, [] { return false; });
    const int signedIn = reached(true) - signedInBefore, bare = reached(false) - bareBefore;
    int dials = 0;
    for (const Loop& loop : loops) dials += loop.Dials;
    std::cout << "The stranger dialed " << dials << " times; in the last 10 s, his loops that name a made-up sign-in "
              << "reached the service " << signedIn << " times, and those that name none " << bare << " times\n";
    EXPECT_EQ(signedIn, 0);
    // Each made-up sign-in refused at the door is charged, and keeps it shut for those that name none too.
    EXPECT_LE(bare, 1);
}

// A player on as many devices as an account may be tries a fifth again as soon as it is refused a place, for 20 s, far
// more often than the game does after its "Connection lost" box: his refusals shut his address's door, and his
// account passes it at its own pace. Once one of his devices leaves, the fifth comes in within that pace, and another
// player there comes in meanwhile.
TEST_P(AdmissionInTime, APlayerRefusedAPlaceWhoTriesAgainIsNeverShutOut) {
    const Server::RoomLimits limits;
    const std::string home = "10.0.9.1";
    std::vector<Witness*> devices;
    for (int i = 0; i < limits.MaxConnectionsPerAccount; ++i) devices.push_back(&Connect("C01", "1", home));
    Witness& fifth = Make("C01", _tokens.Issue("C01", "app", Today + 1), home);
    std::map<std::string, int> refusals;
    const auto runFor = [&](double seconds, const std::function<bool()>& done) {
        for (const double end = _now() + seconds; _now() < end && !done();) {
            for (const std::string& line : fifth.Take()) ++refusals[line];
            if (fifth.Client.State() == ClientState::Disconnected) fifth.Client.ConnectToBestRegion();
            Step();
        }
    };
    runFor(20, [] { return false; });
    std::cout << "In 20 s he was refused a place " << refusals["disconnected MaxCcuReached"]
              << " times, and at the door " << refusals["disconnected ClientTimeout"] << " times\n";
    EXPECT_GT(refusals["disconnected ClientTimeout"], 0) << "the door never shut";
    EXPECT_LE(refusals["disconnected MaxCcuReached"],
              limits.RefusalBurstPerAddress + 20 * limits.RefusalsPerSecondPerAccount + 1);

    Witness& neighbour = Make("C02", _tokens.Issue("C02", "app", Today + 1), home);
    neighbour.Client.ConnectToBestRegion();
    runFor(1, [&] { return !neighbour.Heard.empty(); });
    EXPECT_EQ(neighbour.Take(), std::vector<std::string>{"master server"});

    devices.back()->Client.Disconnect();
    const double left = _now();
    bool welcomed = false;
    runFor(1 / limits.RefusalsPerSecondPerAccount + 1, [&] {
        welcomed = welcomed || std::ranges::count(fifth.Heard, "master server") > 0;
        return welcomed;
    });
    std::cout << "He came in " << _now() - left << " s after his other device left\n";
    EXPECT_TRUE(welcomed);
}

// Four players fill an address of four places, and play no match. A fifth comes, and the place of the one there longest
// gives way to him. That one tries again every 5 s, as the game's client does after its "Connection lost" box. He
// counts there as holding his place for a while, so he is refused at first, but his tries do not make that last
// longer: once it is up he comes in, and the one there longest after him gives way in turn.
TEST_P(AdmissionInTime, APlayerWhosePlaceGaveWayAndWhoTriesAgainComesBackOnceItIsNoLongerCounted) {
    const Server::RoomLimits limits{.MaxConnectionsPerAddress = 4};
    Start(limits);
    const std::string home = "10.0.9.1";
    std::vector<Witness*> players;
    for (int i = 0; i < 5; ++i) {
        players.push_back(&Connect(Engine::Format("{0:X}", 0xC00 + i), "1", home));
        for (int step = 0; step < 100; ++step) Step();
    }
    Witness& first = *players[0];
    ExpectHeard(first, {"disconnected MaxCcuReached"});
    const double gaveWay = _now();
    int refused = 0;
    bool welcomed = false;
    for (double nextTry = _now() + 5; !welcomed && _now() < gaveWay + limits.SecondsAPlaceThatGaveWayCounts + 30;) {
        for (const std::string& line : first.Take()) {
            refused += line == "disconnected MaxCcuReached";
            welcomed = welcomed || line == "master server";
        }
        if (first.Client.State() == ClientState::Disconnected && _now() >= nextTry) {
            nextTry = _now() + 5;
            first.Client.ConnectToBestRegion();
        }
        Step();
    }
    const double after = _now() - gaveWay;
    std::cout << "He was refused " << refused << " times, and came in " << after << " s after his place gave way\n";
    EXPECT_GT(refused, 0) << "he was not counted as holding his place";
    EXPECT_TRUE(welcomed);
    EXPECT_GE(after, limits.SecondsAPlaceThatGaveWayCounts);
    EXPECT_LE(after, limits.SecondsAPlaceThatGaveWayCounts + 6);
    ExpectHeard(*players[1], {"disconnected MaxCcuReached"});
    EXPECT_EQ(std::ranges::count_if(players, [](Witness* each) { return each->Client.IsConnected(); }), 4);
}

// Two players in a room share an address with a stranger whose accounts each connect, raise a burst of events, and
// leave at once, again and again, keeping the service busy. What his connections asked before they went sheds
// neither player, who asked little; his address is held back at what it holds instead, so that he does not come back.
TEST_P(BusyFromAFewAddresses, WhatConnectionsThatHaveGoneAskedShedsNoneOfThoseWhoStay) {
    const std::string school = "10.0.9.1";
    auto [host, guest] = TwoPlayersInARoomOfAServiceThatIsSoonBusy(school);
    std::vector<Witness*> strangers;
    for (int i = 0; i < 8; ++i) {
        const std::string id = Engine::Format("{0:X}", 0x700 + i);
        strangers.push_back(&Make(id, _tokens.Issue(id, "app", Today + 1), school));
    }
    int held = 0, visits = 0;
    const auto attack = [&] {
        for (size_t i = 0; i < strangers.size(); ++i) {
            Witness& stranger = *strangers[i];
            for (const std::string& line : stranger.Take()) {
                if (line == "master server") stranger.Client.CreateRoom(Engine::Format("s{0}", i), {});
                held += line == "disconnected ClientTimeout";
                if (!line.starts_with("joined")) continue;
                ++visits;
                for (int event = 0; event < 100; ++event) {
                    stranger.Raise(1, "flood", {ReceiverGroup::All, EventCaching::DoNotCache, {}});
                }
                stranger.Client.Disconnect();
            }
            if (stranger.Client.State() == ClientState::Disconnected) stranger.Client.ConnectToBestRegion();
        }
        for (int round = 0; round < 1000 && _service->Service();) ++round;
        Step();
    };
    double busiest = 0;
    for (const double end = _now() + 10; _now() < end;) {
        attack();
        busiest = std::max(busiest, _service->BusyShare());
        if (host.Client.InRoom()) host.Raise(1, "ping", {ReceiverGroup::Others, EventCaching::DoNotCache, {}});
    }
    std::cout << "His accounts came and went " << visits << " times and were held back " << held
              << " times; the service was at work up to " << busiest * 100 << " % of a second; the players "
              << (host.Client.InRoom() && guest.Client.InRoom() ? "stayed" : "went") << "\n";
    EXPECT_GT(busiest, 0.5);
    EXPECT_TRUE(host.Client.InRoom() && guest.Client.InRoom());
    EXPECT_GT(held, 0);
}

// Connections that never say hello ask the time of the busy service as often as each may, from the address of two
// players in a room. They are shed for what they ask themselves, and the players stay.
TEST_P(BusyFromAFewAddresses, ConnectionsThatNeverSayHelloAreShedForWhatTheyAskAndThePlayersThereStay) {
    const std::string school = "10.0.9.1";
    auto [host, guest] = TwoPlayersInARoomOfAServiceThatIsSoonBusy(school);
    MessagePack::Buffer buffer;
    const Bytes encoded = Wire::Encode(buffer, Wire::AskTime{1});
    const std::vector<uint8_t> askTime(encoded.begin(), encoded.end());
    std::vector<std::unique_ptr<ILink>> strangers;
    for (int i = 0; i < 8; ++i) strangers.push_back(DialFrom(school)(_address));
    int closed = 0;
    double busiest = 0;
    for (const double end = _now() + 10; _now() < end && closed < 8;) {
        for (std::unique_ptr<ILink>& stranger : strangers) {
            if (!stranger) continue;
            bool isClosed = false;
            while (const auto event = stranger->Poll()) isClosed = isClosed || event->Type == LinkEvent::Kind::Closed;
            if (isClosed) {
                stranger.reset();
                ++closed;
                continue;
            }
            for (int i = 0; i < 50; ++i) stranger->Send(ServerPeer, askTime, true);
        }
        for (int round = 0; round < 1000 && _service->Service();) ++round;
        Step();
        busiest = std::max(busiest, _service->BusyShare());
        if (host.Client.InRoom()) host.Raise(1, "ping", {ReceiverGroup::Others, EventCaching::DoNotCache, {}});
    }
    std::cout << closed << " of 8 connections that never said hello were shed; the service was at work up to "
              << busiest * 100 << " % of a second; the players "
              << (host.Client.InRoom() && guest.Client.InRoom() ? "stayed" : "went") << "\n";
    EXPECT_GT(busiest, 0.5);
    EXPECT_EQ(closed, 8);
    EXPECT_TRUE(host.Client.InRoom() && guest.Client.InRoom());
}

class UdpAdmission : public RoomFixture {};
INSTANTIATE_TEST_SUITE_P(, UdpAdmission, testing::Values(LinkKind::Udp), [](const auto&) { return "Udp"; });

// Of the connections from one address that do not authenticate, the newest stay; a player there still comes in.
TEST_P(UdpAdmission, OneAddressHasOnlyItsShareOfStrangers) {
    Start({.MaxStrangersPerAddress = 3}, 1.5);
    std::vector<std::unique_ptr<ILink>> links;
    std::vector<int> closed(5);
    for (int i = 0; i < 5; ++i) {
        links.push_back(_dial(_address));
        links.back()->SetKeepAlive(60);
        Await([&] { return _service->ConnectionCount() == std::min<size_t>(i + 1, 3); });
    }
    Await([&] {
        for (size_t i = 0; i < links.size(); ++i) {
            while (const auto event = links[i]->Poll()) closed[i] += event->Type == LinkEvent::Kind::Closed;
        }
        return closed[0] + closed[1] == 2;
    });
    EXPECT_EQ(closed, (std::vector<int>{1, 1, 0, 0, 0}));
    Connect("D");
    EXPECT_EQ(_service->StrangerCount(), 2u);
}

}
}
