// One room floods itself while another plays and newcomers arrive: over UDP on loopback and the real clock, with the
// service on a thread of its own, as the server runs it. ROOM_FLOOD_SECONDS makes each flood last longer. On the real
// clock, each needs the processor to itself: they are Served, which run one at a time.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <list>
#include <thread>

#include "platform/base/format.h"
#include "platform/online/rooms/link/udp_link.h"
#include "platform/online/rooms/room_client.h"
#include "platform/online/rooms/wire/messages.h"
#include "server/rooms/room_hosts.h"
#include "tests/support/forger.h"

namespace Online::FloodOfOneRoom {
namespace {

using Testing::Forger;

constexpr uint8_t EchoCode = 1, FloodCode = 2;
const std::string AppId = "app";

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

int64_t InAnHour() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch() +
                                                            std::chrono::hours(1))
        .count();
}

double FloodSeconds() {
    const char* text = std::getenv("ROOM_FLOOD_SECONDS");
    return text ? std::stod(text) : 3;
}

// The service's link with a cost of the service's own for each request that it takes, spent as it takes it. What
// makes the service busy is then its work as the test sets it, and not how fast the machine is: the flood that a test
// makes is enough on a fast idle machine as on a slow one, and the test fails where the flood cannot make it busy.
class CostlyLink final : public IUdpListener {
public:
    CostlyLink(std::unique_ptr<IUdpListener> link, double secondsPerRequest)
        : _link(std::move(link)), _secondsPerRequest(secondsPerRequest) {}

    std::optional<LinkEvent> Poll() override {
        std::optional<LinkEvent> event = _link->Poll();
        if (event && event->Type == LinkEvent::Kind::Received && _secondsPerRequest > 0) {
            for (const double end = Now() + _secondsPerRequest; Now() < end;) {
            }
        }
        return event;
    }
    void Send(PeerId peer, Bytes packet, bool reliable) override { _link->Send(peer, packet, reliable); }
    void SendToMany(std::span<const PeerId> peers, Bytes packet, bool reliable, PeerId sender) override {
        _link->SendToMany(peers, packet, reliable, sender);
    }
    size_t WaitingBytes(PeerId peer, PeerId sender) const override { return _link->WaitingBytes(peer, sender); }
    size_t AllWaitingBytes(PeerId peer) const override { return _link->AllWaitingBytes(peer); }
    double SecondsBehind(PeerId peer) const override { return _link->SecondsBehind(peer); }
    double TakeWork(PeerId peer) override {
        const double work = _link->TakeWork(peer);
        DoorWork = DoorWork + work;
        return work;
    }
    bool LeftUnread() const override { return _link->LeftUnread(); }
    double TimeoutSeconds() const override { return _link->TimeoutSeconds(); }
    void Flush() override { _link->Flush(); }
    void Recycle(std::vector<uint8_t>&& packet) override { _link->Recycle(std::move(packet)); }
    void Close(PeerId peer, DisconnectCause cause) override { _link->Close(peer, cause); }
    void CloseNow(PeerId peer, DisconnectCause cause) override { _link->CloseNow(peer, cause); }
    void SetKeepAlive(double seconds) override { _link->SetKeepAlive(seconds); }
    std::string AddressGroupOf(PeerId peer) const override { return _link->AddressGroupOf(peer); }
    void HoldBack(const std::string& group, int most, double seconds) override {
        _link->HoldBack(group, most, seconds);
    }
    void ShutOut(const std::string& groupOrBlock, double seconds) override { _link->ShutOut(groupOrBlock, seconds); }
    void CheckAtTheDoor(DoorCheck check) override { _link->CheckAtTheDoor(std::move(check)); }
    uint16_t Port() const override { return _link->Port(); }
    void Wait(double seconds) override { _link->Wait(seconds); }

    // What the datagrams of all peers have cost the link so far, as the service took it.
    std::atomic<double> DoorWork = 0;

private:
    std::unique_ptr<IUdpListener> _link;
    double _secondsPerRequest;
};

// The service as the server runs it, over UDP on its own thread and the system's clocks; with a cost of its own for
// each request where a test sets one.
class ServiceThread {
public:
    explicit ServiceThread(const Server::RoomTokens& tokens, Server::RoomLimits limits = {},
                           double secondsPerRequest = 0)
        : _link(ListenOnUdp("127.0.0.1", 0, limits.Admission()), secondsPerRequest),
          _service(_link, tokens, Clocks(), limits) {
        _thread = std::jthread([this](std::stop_token stop) {
            for (bool isBehind = false; !stop.stop_requested();) {
                // What waits in the link is not always in the socket, which is what Wait watches.
                if (!isBehind) _link.Wait(0.01);
                isBehind = _service.Service();
                _busy = _service.BusyShare();
                _busiest = std::max(_busiest.load(), _busy.load());
            }
        });
    }

    uint16_t Port() const { return _link.Port(); }
    // The most of a second that the service has spent at work, and of the last whole second.
    double Busiest() const { return _busiest; }
    double Busy() const { return _busy; }
    double DoorWork() const { return _link.DoorWork; }
    void ForgetBusiest() { _busiest = 0; }

private:
    static Server::RoomServiceClocks Clocks() {
        using namespace std::chrono;
        return {&Now, [] { return duration_cast<seconds>(system_clock::now().time_since_epoch()).count(); }};
    }

    CostlyLink _link;
    Server::RoomService _service;
    std::atomic<double> _busiest = 0, _busy = 0;
    std::jthread _thread;  // Last, so that it stops before the service goes.
};

// The strangers' clients run in this process beside the service, dozens of threads that each wake every millisecond:
// on a machine with fewer free cores than that, they would take the service's processor from it, and a starved service
// is busy with a fraction of the work that the test means to give it. Their threads yield to the service's, as if the
// service had cores of its own; they still send all that they mean to while it is busy, since it waits for them.
void YieldToTheService() { setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10); }

// What the service's work costs for each request in the tests of a busy service: 20 µs, so that 45,000 requests a
// second keep it at work 90 % of a second, whatever the machine. The strangers there send up to 60,800 a second;
// the players who echo, some 7,000, a seventh of a second's work.
constexpr double SecondsPerRequestWhenBusy = 20e-6;

// A client that notes when it is welcomed, and how long its own echoes take.
class Player final : public IConnectionCallbacks, public IMatchmakingCallbacks, public IEventCallback {
public:
    Player(uint16_t port, const Server::RoomTokens& tokens, int number, const std::string& from = {})
        : Client({AppId, {{"here", "eu", Engine::Format("127.0.0.1:{0}", port)}}},
                 MakeUdpDialer(DefaultTimeoutSeconds, from), &Now) {
        const std::string id = Engine::Format("{0:X}", number);
        Client.SetAuthValues({{"username", id}, {"token", tokens.Issue(id, AppId, InAnHour())}});
        Client.AddCallbackTarget(*this);
        Client.ConnectToBestRegion();
    }

    void OnConnectedToMaster() override { WelcomedAt = Now(); }
    void OnJoinedRoom() override { JoinedAt = Now(); }
    void OnCreateRoomFailed(MatchFailure) override { ++Refusals; }
    void OnDisconnected(DisconnectCause) override { IsGone = true; }
    void OnEvent(const RoomEvent& event) override {
        const auto* text = std::get_if<std::string_view>(&event.Content);
        if (event.Code != EchoCode || !text || text->size() < sizeof(double)) return;
        double sent = 0;
        std::memcpy(&sent, text->data(), sizeof sent);
        EchoMs.push_back((Now() - sent) * 1000);
    }

    // Of that many bytes, the time that it was sent first.
    void Echo(size_t bytes = sizeof(double)) {
        const double now = Now();
        std::string content(std::max(bytes, sizeof now), 'e');
        std::memcpy(content.data(), &now, sizeof now);
        Client.RaiseEvent(EchoCode, std::string_view(content), {ReceiverGroup::All, EventCaching::DoNotCache, {}},
                          true);
    }

    RoomClient Client;
    const double CreatedAt = Now();
    double WelcomedAt = 0, JoinedAt = 0;
    // Rooms that the service refused to open: a player asks again, as a busy service may refuse for a moment.
    int Refusals = 0;
    std::atomic<bool> IsGone = false;
    std::vector<double> EchoMs;
};

void PumpUntil(std::list<Player>& players, const std::function<bool()>& done, double seconds = 20) {
    for (const double end = Now() + seconds; !done();) {
        if (Now() > end) throw Engine::Error("What the test waits for did not happen");
        for (Player& player : players) player.Client.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void FillRoom(std::list<Player>& players, const std::string& room) {
    for (Player& player : players) {
        PumpUntil(players, [&] { return player.WelcomedAt > 0; });
        &player == &players.front() ? player.Client.CreateRoom(room, {}) : player.Client.JoinRoom(room);
        PumpUntil(players, [&] { return player.Client.InRoom(); });
    }
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())))];
}

struct Flood {
    std::string Name;
    double EventsPerSecond;  // Of each flooding connection.
    size_t EventBytes;
};

// Sixteen members of one room send it big reliable events; two players of another room echo fifty times a second,
// and a newcomer connects and joins them every half second.
TEST(Served, AFloodingRoomSlowsNeitherAnotherRoomsEchoNorNewcomers) {
    const Server::RoomLimits limits;
    const double nearLimit = 0.9 * limits.BytesPerSecond / 8192;
    for (const Flood& flood : {Flood{"as fast as it can", 400, 8192}, Flood{"just under the limit", nearLimit, 8192}}) {
        SCOPED_TRACE(flood.Name);
        const Server::RoomTokens tokens = Server::RoomTokens::WithRandomKey();
        const ServiceThread service(tokens, limits);

        std::list<Player> honest;
        for (int number = 1; number <= 2; ++number) honest.emplace_back(service.Port(), tokens, 0xA00 + number);
        FillRoom(honest, "honest");

        std::list<Player> flooders;
        for (int number = 1; number <= 16; ++number) flooders.emplace_back(service.Port(), tokens, 0xF00 + number);
        FillRoom(flooders, "flood");

        // A player who shares the room with the flood waits for its turns, but not behind all of the flood.
        std::list<Player> bystander;
        bystander.emplace_back(service.Port(), tokens, 0xC01);
        PumpUntil(bystander, [&] { return bystander.front().WelcomedAt > 0; });
        bystander.front().Client.JoinRoom("flood");
        PumpUntil(bystander, [&] { return bystander.front().Client.InRoom(); });

        std::atomic<bool> floods = true;
        std::jthread flooding([&] {
            const std::string event(flood.EventBytes, 'f');
            double due = 0;
            for (double last = Now(); floods;) {
                const double now = Now();
                due += (now - std::exchange(last, now)) * flood.EventsPerSecond;
                for (; due >= 1; --due) {
                    for (Player& flooder : flooders) {
                        if (flooder.Client.InRoom()) flooder.Client.RaiseEvent(FloodCode, event, {}, true);
                    }
                }
                for (Player& flooder : flooders) flooder.Client.Pump();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });

        std::list<Player> newcomers;
        std::vector<double> joinMs;  // From the first datagram to the room.
        const double start = Now();
        double nextEcho = start, nextNewcomer = start;
        int number = 0xB00;  // Of the last newcomer.
        for (double now = start; now < start + FloodSeconds(); now = Now()) {
            if (now >= nextEcho) {
                nextEcho += 0.02;
                for (Player& player : honest) player.Echo();
                bystander.front().Echo();
            }
            bystander.front().Client.Pump();
            if (now >= nextNewcomer) {
                nextNewcomer += 0.5;
                newcomers.emplace_back(service.Port(), tokens, ++number);
            }
            for (Player& player : honest) player.Client.Pump();
            for (auto next = newcomers.begin(); next != newcomers.end();) {
                Player& newcomer = *next;
                newcomer.Client.Pump();
                if (newcomer.WelcomedAt > 0 && newcomer.Client.State() == ClientState::ConnectedToMasterServer) {
                    newcomer.Client.JoinRoom("honest");
                }
                if (!newcomer.Client.InRoom()) {
                    ++next;
                    continue;
                }
                joinMs.push_back((newcomer.JoinedAt - newcomer.CreatedAt) * 1000);
                next = newcomers.erase(next);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        floods = false;
        flooding.join();

        std::vector<double> echoes;
        for (const Player& player : honest) {
            echoes.insert(echoes.end(), player.EchoMs.begin(), player.EchoMs.end());
            EXPECT_FALSE(player.IsGone);
        }
        const size_t echoesSent = static_cast<size_t>(FloodSeconds() / 0.02) * honest.size();
        const size_t dropped = std::ranges::count_if(flooders, [](const Player& each) { return each.IsGone.load(); });
        std::cout << "While a room floods " << flood.Name << ", another room's echo took " << Percentile(echoes, 0.5)
                  << " ms at the median and " << Percentile(echoes, 0.99) << " ms at the 99th percentile, of "
                  << echoes.size() << " echoes; " << joinMs.size() << " newcomers joined it in at most "
                  << Percentile(joinMs, 1) << " ms, and " << newcomers.size() << " were still on their way; " << dropped
                  << " of 16 flooders were dropped" << std::endl;
        const std::vector<double>& shared = bystander.front().EchoMs;
        std::cout << "The flooded room's other member heard its echo after " << Percentile(shared, 0.5)
                  << " ms at the median and " << Percentile(shared, 0.99) << " ms at the 99th percentile, of "
                  << shared.size() << std::endl;
        EXPECT_GT(shared.size(), echoesSent / honest.size() / 2);
        EXPECT_LT(Percentile(shared, 0.99), 1000);
        EXPECT_GT(echoes.size(), echoesSent * 9 / 10);
        EXPECT_LT(Percentile(echoes, 0.99), 250);
        EXPECT_LE(newcomers.size(), 1u);
    }
}

// A stranger's connection, in a room of its own, that sends small events back to itself as fast as its limits let it.
class Stranger {
public:
    Stranger(uint16_t port, const Server::RoomTokens& tokens, int number, const std::string& from)
        : _link(MakeUdpDialer(DefaultTimeoutSeconds, from)(Engine::Format("127.0.0.1:{0}", port))),
          _id(Engine::Format("{0:X}", number)),
          _token(tokens.Issue(_id, AppId, InAnHour())) {
        EventTable table;
        table.Set(EventTable::PayloadKey, std::string_view("flood"));
        Wire::Encode(_buffer, Wire::RaiseEvent{FloodCode, true, {ReceiverGroup::All, EventCaching::DoNotCache, {}}});
        Wire::AppendContent(_buffer, &table);
        _event.assign(_buffer.Written().begin(), _buffer.Written().end());
    }

    // Takes what arrived, and then sends `events` of the flood once it is in its room.
    void Pump(int events) {
        while (const auto heard = _link->Poll()) {
            if (heard->Type == LinkEvent::Kind::Closed) IsGone = true;
            if (heard->Type == LinkEvent::Kind::Connected) {
                _link->Send(ServerPeer,
                            Wire::Encode(_buffer, Wire::Hello{Wire::ProtocolVersion, AppId, "", _id, _token, "x"}),
                            true);
            }
            if (heard->Type != LinkEvent::Kind::Received) continue;
            if (++_received == 1)
                _link->Send(ServerPeer, Wire::Encode(_buffer, Wire::CreateRoom{"flood " + _id, {}}), true);
        }
        if (IsGone || _received < 2) return;
        IsFlooding = true;
        for (int i = 0; i < events; ++i) _link->Send(ServerPeer, _event, true);
        _link->Flush();
    }

    bool IsGone = false, IsFlooding = false;

private:
    std::unique_ptr<ILink> _link;
    std::string _id, _token;
    MessagePack::Buffer _buffer;
    std::vector<uint8_t> _event;
    int _received = 0;
};

// Strangers at four addresses keep the service at work with as many small events as sixteen connections each may
// send. Two players at addresses of their own, of blocks other than the strangers', open a room every half second
// meanwhile, and play in it: every room opens, and nobody in them is dropped. A block that asks more than its share
// of the busy service opens no rooms, so that players of the strangers' block would open theirs only in the seconds
// in which the service was no longer busy.
TEST(Served, AServiceThatAFewAddressesKeepBusyStillOpensAndKeepsTheRoomsOfOthers) {
    const Server::RoomLimits limits;
    const Server::RoomTokens tokens = Server::RoomTokens::WithRandomKey();
    const ServiceThread service(tokens, limits, SecondsPerRequestWhenBusy);
    constexpr int Addresses = 4, PerAddress = 16;
    // Of each connection: raised until the service is busy, as far as the connection may. ROOM_FLOOD_PER_SECOND
    // starts it higher.
    const char* start = std::getenv("ROOM_FLOOD_PER_SECOND");
    std::atomic<double> eventsPerSecond = start ? std::stod(start) : 250;
    std::atomic<bool> floods = true;
    std::atomic<int> flooding = 0, gone = 0;
    std::vector<std::jthread> threads;
    for (int address = 0; address < Addresses; ++address) {
        threads.emplace_back([&, address] {
            YieldToTheService();
            std::list<Stranger> strangers;
            for (int i = 0; i < PerAddress; ++i) {
                strangers.emplace_back(service.Port(), tokens, 0x1000 * (address + 1) + i,
                                       Engine::Format("127.0.0.{0}", 11 + address));
            }
            double due = 0;
            for (double last = Now(); floods;) {
                const double now = Now();
                const double rate = eventsPerSecond;
                due = std::min(due + (now - std::exchange(last, now)) * rate, rate / 10);
                const int events = static_cast<int>(due);
                due -= events;
                for (Stranger& stranger : strangers) stranger.Pump(events);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            for (const Stranger& stranger : strangers) {
                flooding += stranger.IsFlooding;
                gone += stranger.IsGone;
            }
        });
    }

    std::list<Player> honest;
    const auto pump = [&](double seconds) {
        for (const double end = Now() + seconds; Now() < end;) {
            for (Player& player : honest) {
                player.Client.Pump();
                if (player.Client.InRoom() && player.EchoMs.size() < 1000) player.Echo();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    for (const double most = 0.9 * limits.RequestsPerSecond; service.Busiest() <= limits.MostBusyShareForNewRooms;) {
        if (eventsPerSecond >= most) {
            floods = false;
            threads.clear();
            FAIL() << "Strangers at " << Addresses << " addresses, each sending " << eventsPerSecond
                   << " events a second, kept the service at work only " << service.Busiest() * 100 << " % of a second";
        }
        eventsPerSecond = std::min(most, eventsPerSecond * 1.5);
        pump(1);
    }
    pump(1);
    int opened = 0;
    for (int room = 1; room <= 6; ++room) {
        Player& host = honest.emplace_back(service.Port(), tokens, 0xA00 + room, Engine::Format("127.0.1.{0}", room));
        Player& guest = honest.emplace_back(service.Port(), tokens, 0xB00 + room, Engine::Format("127.0.2.{0}", room));
        const std::string name = Engine::Format("honest {0}", room);
        int asked = 0;
        for (const double end = Now() + 5; Now() < end && !guest.Client.InRoom() && !host.IsGone;) {
            pump(0.005);
            if (host.WelcomedAt > 0 && guest.WelcomedAt > 0 && asked == host.Refusals) {
                asked += host.Client.CreateRoom(name, {});
            }
            if (host.Client.InRoom() && guest.Client.State() == ClientState::ConnectedToMasterServer) {
                guest.Client.JoinRoom(name);
            }
        }
        opened += guest.Client.InRoom();
        if (!guest.Client.InRoom()) {
            ADD_FAILURE() << name << ": host welcomed " << (host.WelcomedAt > 0 ? host.WelcomedAt - host.CreatedAt : -1)
                          << " s after it called, guest "
                          << (guest.WelcomedAt > 0 ? guest.WelcomedAt - guest.CreatedAt : -1) << " s; asked " << asked
                          << " times, refused " << host.Refusals << ", host in the room " << host.Client.InRoom()
                          << ", guest gone " << guest.IsGone;
        }
        pump(0.5);
    }
    pump(2);
    floods = false;
    threads.clear();

    int dropped = 0, refusals = 0;
    std::vector<double> echoes;
    for (const Player& player : honest) {
        dropped += player.IsGone;
        refusals += player.Refusals;
        echoes.insert(echoes.end(), player.EchoMs.begin(), player.EchoMs.end());
    }
    std::cout << "While " << flooding << " strangers at " << Addresses << " addresses, each sending " << eventsPerSecond
              << " events a second, kept the service at work up to " << service.Busiest() * 100 << " % of a second ("
              << gone << " of them dropped), " << opened << " of 6 rooms opened (" << refusals << " refused first), "
              << dropped << " of 12 players were dropped, and their echo took " << Percentile(echoes, 0.5)
              << " ms at the median" << std::endl;
    EXPECT_EQ(flooding, Addresses * PerAddress);
    EXPECT_EQ(opened, 6);
    EXPECT_EQ(dropped, 0);
}

// A stranger's connection in a room of a few, that sends small events to the others at a steady rate, and connects
// again at once whenever it is dropped.
class ComingBack {
public:
    ComingBack(uint16_t port, const Server::RoomTokens& tokens, int number, std::string from, std::string room,
               bool opens)
        : _port(port),
          _from(std::move(from)),
          _id(Engine::Format("{0:X}", number)),
          _token(tokens.Issue(_id, AppId, InAnHour())),
          _room(std::move(room)),
          _opens(opens) {
        EventTable table;
        table.Set(EventTable::PayloadKey, std::string_view("flood"));
        Wire::Encode(_buffer, Wire::RaiseEvent{FloodCode, true, {ReceiverGroup::Others, EventCaching::DoNotCache, {}}});
        Wire::AppendContent(_buffer, &table);
        _event.assign(_buffer.Written().begin(), _buffer.Written().end());
        Dial();
    }

    void Pump(int events) {
        while (const auto heard = _link->Poll()) {
            if (heard->Type == LinkEvent::Kind::Closed) {
                ++Dropped;
                return Dial();
            }
            if (heard->Type == LinkEvent::Kind::Connected) {
                _link->Send(ServerPeer,
                            Wire::Encode(_buffer, Wire::Hello{Wire::ProtocolVersion, AppId, "", _id, _token, "x"}),
                            true);
            }
            if (heard->Type != LinkEvent::Kind::Received || heard->Packet.empty()) continue;
            const auto notice = static_cast<Wire::Notice>(heard->Packet[0]);
            if (notice == Wire::Notice::Welcome) AskForTheRoom();
            // The room may not be open yet, or the block may hold all the rooms that it may.
            if (notice == Wire::Notice::MatchFailed && !_isIn) _asksAgainAt = Now() + 0.5;
            if (notice == Wire::Notice::RoomJoined) _isIn = true;
        }
        if (_asksAgainAt > 0 && Now() >= _asksAgainAt) AskForTheRoom();
        if (!_isIn) return;
        for (int i = 0; i < events; ++i) _link->Send(ServerPeer, _event, true);
        _link->Flush();
    }

    bool IsIn() const { return _isIn; }
    int Dropped = 0;

private:
    void Dial() {
        _isIn = false;
        _asksAgainAt = 0;
        _link = MakeUdpDialer(DefaultTimeoutSeconds, _from)(Engine::Format("127.0.0.1:{0}", _port));
    }

    void AskForTheRoom() {
        _asksAgainAt = 0;
        _opens ? _link->Send(ServerPeer, Wire::Encode(_buffer, Wire::CreateRoom{_room, {}}), true)
               : _link->Send(ServerPeer, Wire::Encode(_buffer, Wire::JoinRoom{_room}), true);
    }

    uint16_t _port;
    std::string _from, _id, _token, _room;
    bool _opens, _isIn = false;
    double _asksAgainAt = 0;
    std::unique_ptr<ILink> _link;
    MessagePack::Buffer _buffer;
    std::vector<uint8_t> _event;
};

// Strangers at 32 addresses of one block, with all the connections that a block may have, in rooms of eight, keep the
// service as busy as they can while no address asks more than what an address always keeps; their clients connect
// again at once whenever they are dropped. A newcomer at another block opens eighteen rooms meanwhile, each with a
// guest, one after another.
TEST(Served, StrangersOfOneBlockWhoKeepTheServiceBusyLeaveANewcomerItsRooms) {
    const Server::RoomLimits limits;
    const Server::RoomTokens tokens = Server::RoomTokens::WithRandomKey();
    ServiceThread service(tokens, limits, SecondsPerRequestWhenBusy);
    constexpr int Addresses = 32, RoomSize = 8;
    // As many as a block may have, shared among its addresses.
    const int perAddress = std::min(limits.MaxConnectionsPerAddress, limits.MaxConnectionsPerBlock / Addresses);
    // Of each address, raised until the service is busy, as far as an address always keeps.
    std::atomic<double> perSecond = 250;
    std::atomic<bool> floods = true;
    std::atomic<int> dropped = 0, inRooms = 0;
    std::vector<std::jthread> threads;
    for (int address = 0; address < Addresses; ++address) {
        threads.emplace_back([&, address] {
            YieldToTheService();
            std::list<ComingBack> strangers;
            double due = 0;
            int in = 0, wasDropped = 0;
            for (double last = Now(), next = last; floods;) {
                const double now = Now();
                // One at a time, once the last is in its room, so that the handshakes under way and the connections
                // not yet authenticated stay within what a block may have.
                const bool lastIsIn = strangers.empty() || strangers.back().IsIn();
                if (const int i = static_cast<int>(strangers.size()); i < perAddress && (lastIsIn || now >= next)) {
                    next = now + 1;
                    const int each = address * perAddress + i;
                    strangers.emplace_back(service.Port(), tokens, 0x10000 + each,
                                           Engine::Format("127.0.5.{0}", 11 + address),
                                           Engine::Format("flood {0}", each / RoomSize), each % RoomSize == 0);
                }
                const double rate = perSecond / perAddress;
                due = std::min(due + (now - std::exchange(last, now)) * rate, rate / 10);
                const int events = static_cast<int>(due);
                due -= events;
                for (ComingBack& stranger : strangers) stranger.Pump(events);
                int nowIn = 0, nowDropped = 0;
                for (const ComingBack& stranger : strangers) {
                    nowIn += stranger.IsIn();
                    nowDropped += stranger.Dropped;
                }
                inRooms += nowIn - std::exchange(in, nowIn);
                dropped += nowDropped - std::exchange(wasDropped, nowDropped);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    const auto stop = [&] {
        floods = false;
        threads.clear();
    };

    std::list<Player> honest;
    const auto pump = [&](double seconds) {
        for (const double end = Now() + seconds; Now() < end;) {
            for (Player& player : honest) {
                player.Client.Pump();
                if (player.Client.InRoom() && player.EchoMs.size() < 1000) player.Echo();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    // As many as the rooms that one block may open hold.
    const int mostIn = std::min(Addresses * perAddress, limits.MaxRoomsPerBlock * RoomSize);
    for (const double end = Now() + 20; inRooms < mostIn;) {
        // The strangers' threads stop first, or the test would wait for them for ever.
        if (Now() >= end) {
            stop();
            FAIL() << inRooms << " strangers got into their rooms, " << dropped << " dropped";
        }
        pump(0.1);
    }
    pump(2);
    service.ForgetBusiest();
    for (const double most = 0.95 * limits.WorkThatAnAddressAlwaysKeeps;
         service.Busiest() <= limits.MostBusyShareForNewRooms;) {
        if (perSecond >= most) {
            stop();
            FAIL() << "Strangers at " << Addresses << " addresses, each sending " << perSecond
                   << " events a second, kept the service at work only " << service.Busiest() * 100 << " % of a second";
        }
        perSecond = std::min(most, perSecond * 1.5);
        pump(2);
    }
    int opened = 0;
    for (int room = 1; room <= 18; ++room) {
        Player& host = honest.emplace_back(service.Port(), tokens, 0xA00 + room, Engine::Format("127.0.6.{0}", room));
        Player& guest =
            honest.emplace_back(service.Port(), tokens, 0xB00 + room, Engine::Format("127.0.6.{0}", 100 + room));
        const std::string name = Engine::Format("honest {0}", room);
        int asked = 0;
        for (const double end = Now() + 5; Now() < end && !guest.Client.InRoom() && !host.IsGone;) {
            pump(0.005);
            if (host.WelcomedAt > 0 && guest.WelcomedAt > 0 && asked == host.Refusals)
                asked += host.Client.CreateRoom(name, {});
            if (host.Client.InRoom() && guest.Client.State() == ClientState::ConnectedToMasterServer) {
                guest.Client.JoinRoom(name);
            }
        }
        opened += guest.Client.InRoom();
        pump(0.5);
    }
    const double busiest = service.Busiest();
    stop();
    const auto gone = std::ranges::count_if(honest, [](const Player& each) { return each.IsGone.load(); });
    std::cout << "While strangers at " << Addresses << " addresses of one block, each sending " << perSecond
              << " events a second, kept the service at work up to " << busiest * 100 << " % of a second (" << dropped
              << " of their connections dropped), " << opened << " of 18 rooms opened, and " << gone
              << " of 36 players were dropped" << std::endl;
    EXPECT_GE(opened, 16);
    EXPECT_EQ(gone, 0);
}

// The address checker keeps what was freed for a while, to catch late use of it, and so holds much more.
#ifdef __SANITIZE_ADDRESS__
constexpr bool FreedMemoryGoesBack = false;
#else
constexpr bool FreedMemoryGoesBack = true;
#endif

size_t ResidentBytes() {
    size_t pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// One connection does what costs the service memory: it fills the caches as far as its account may, and enters and
// leaves a room with a full cache again and again. It takes what it is sent, since its own queues are in this process
// too; a client that takes nothing is dropped for entering rooms too often (Rooms.EnteringARoomWithAFullCache...).
TEST(Served, WhatOneClientMakesTheServiceHoldIsBounded) {
    const Server::RoomTokens tokens = Server::RoomTokens::WithRandomKey();
    const Server::RoomLimits limits;
    const ServiceThread service(tokens, limits);
    std::list<Player> hosts;
    Player& host = hosts.emplace_back(service.Port(), tokens, 0xA01);
    FillRoom(hosts, "full");
    const std::string event(60000, 'c');
    for (int32_t key = 0; key < 15; ++key) {
        EventTable table;
        table.Set(EventTable::PayloadKey, std::string_view(event));
        table.Set(4, key);
        host.Client.RaiseEvent(5, &table, {ReceiverGroup::Others, EventCaching::AddToRoomCacheGlobal, {}}, true);
    }
    const double settled = Now() + 0.5;
    PumpUntil(hosts, [&] { return Now() > settled; });
    const size_t before = ResidentBytes();

    const auto link = MakeUdpDialer()(Engine::Format("127.0.0.1:{0}", service.Port()));
    MessagePack::Buffer buffer;
    const auto await = [&](const std::function<bool(const LinkEvent&)>& wanted) {
        for (const double end = Now() + 10; Now() < end;) {
            host.Client.Pump();
            if (const auto event = link->Poll(); event && wanted(*event)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    };
    const auto expiry = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch() + std::chrono::hours(1))
                            .count();
    ASSERT_TRUE(await([](const LinkEvent& event) { return event.Type == LinkEvent::Kind::Connected; }));
    link->Send(ServerPeer,
               Wire::Encode(buffer, Wire::Hello{Wire::ProtocolVersion, AppId, "", "BAD",
                                                tokens.Issue("BAD", AppId, expiry), "hostile"}),
               true);
    link->Flush();
    ASSERT_TRUE(await([](const LinkEvent& event) { return event.Type == LinkEvent::Kind::Received; }));

    size_t peak = before;
    bool isDropped = false;
    const std::string big(60000, 'h');
    for (const double end = Now() + FloodSeconds(); Now() < end;) {
        link->Send(ServerPeer, Wire::Encode(buffer, Wire::JoinRoom{"full"}), true);
        for (int32_t key = 0; key < 4; ++key) {
            EventTable table;
            table.Set(EventTable::PayloadKey, std::string_view(big));
            table.Set(4, key + 100);
            Wire::Encode(buffer,
                         Wire::RaiseEvent{5, true, {ReceiverGroup::Others, EventCaching::AddToRoomCacheGlobal, {}}});
            Wire::AppendContent(buffer, &table);
            link->Send(ServerPeer, buffer.Written(), true);
        }
        link->Send(ServerPeer, Wire::Encode(buffer, Wire::LeaveRoom{}), true);
        link->Flush();
        while (const auto heard = link->Poll()) isDropped = isDropped || heard->Type == LinkEvent::Kind::Closed;
        host.Client.Pump();
        peak = std::max(peak, ResidentBytes());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::cout << "One client made the process that holds the service grow by at most "
              << static_cast<double>(peak - before) / (1 << 20) << " MB" << std::endl;
    EXPECT_TRUE(isDropped);
    EXPECT_FALSE(host.IsGone);
    if (FreedMemoryGoesBack) {
        EXPECT_LT(peak - before, size_t{32} << 20);
    }
}

// Twelve players in six rooms of two behind one address, as in a school, echo twenty times a second. From that address
// a stranger with no account runs 16 loops of hellos with made-up tokens, each dialing again as soon as it is refused.
// Past the address's pace of refusals his requests are refused before their handshake, and each of his loops waits
// for its dial's time-out; the players play on. The service's work costs what it does in the tests of a busy
// service, so that all he asked before kept it busy. The test fails where his loops did not dial as often as that.
TEST(Served, HellosWithMadeUpTokensFromASharedAddressCostThePlayersThereNothing) {
    const Server::RoomLimits limits;
    const Server::RoomTokens tokens = Server::RoomTokens::WithRandomKey();
    const ServiceThread service(tokens, limits, SecondsPerRequestWhenBusy);
    const std::string school = "127.0.0.50", address = Engine::Format("127.0.0.1:{0}", service.Port());
    std::list<Player> players;
    for (int room = 0; room < 6; ++room) {
        Player& host = players.emplace_back(service.Port(), tokens, 0xA00 + room, school);
        Player& guest = players.emplace_back(service.Port(), tokens, 0xB00 + room, school);
        PumpUntil(players, [&] { return host.WelcomedAt > 0 && guest.WelcomedAt > 0; });
        const std::string name = Engine::Format("school {0}", room);
        host.Client.CreateRoom(name, {});
        PumpUntil(players, [&] { return host.Client.InRoom(); });
        guest.Client.JoinRoom(name);
        PumpUntil(players, [&] { return guest.Client.InRoom(); });
    }
    constexpr int Loops = 16;
    constexpr double Seconds = 6, DialSeconds = 1;
    std::atomic<bool> attacks = true;
    std::atomic<int64_t> dials = 0, refused = 0;
    std::vector<std::jthread> loops;
    for (int i = 0; i < Loops; ++i) {
        loops.emplace_back([&] {
            YieldToTheService();
            MessagePack::Buffer buffer;
            const Bytes encoded =
                Wire::Encode(buffer, Wire::Hello{Wire::ProtocolVersion, AppId, "", "BAD", "a made-up token", "x"});
            const std::vector<uint8_t> hello(encoded.begin(), encoded.end());
            while (attacks) {
                const auto link = MakeUdpDialer(DialSeconds, school)(address);
                ++dials;
                for (std::optional<LinkEvent> event; !event || event->Type != LinkEvent::Kind::Closed;) {
                    event = link->Poll();
                    if (!event) std::this_thread::sleep_for(std::chrono::microseconds(100));
                    if (!event || event->Type != LinkEvent::Kind::Connected) continue;
                    ++refused;
                    link->Send(ServerPeer, hello, true);
                    link->Flush();
                }
            }
        });
    }
    const double start = Now();
    std::optional<double> firstGone;
    for (double nextEcho = start; Now() < start + Seconds;) {
        const bool echoes = Now() >= nextEcho;
        if (echoes) nextEcho += 0.05;
        for (Player& player : players) {
            player.Client.Pump();
            if (echoes && player.Client.InRoom()) player.Echo();
            if (player.IsGone && !firstGone) firstGone = Now() - start;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    attacks = false;
    loops.clear();
    const auto gone = std::ranges::count_if(players, [](const Player& each) { return each.IsGone.load(); });
    std::vector<double> echoes;
    for (const Player& player : players) echoes.insert(echoes.end(), player.EchoMs.begin(), player.EchoMs.end());
    std::cout << gone << " of 12 players dropped"
              << (firstGone ? Engine::Format(", the first {0:F2} s after he began", *firstGone) : "") << "; he dialed "
              << dials << " times in " << Seconds << " s and reached the service " << refused
              << " times; it was at work up to " << service.Busiest() * 100 << " % of a second, and the players' echo "
              << "took " << Percentile(echoes, 0.99) << " ms at the 99th percentile\n";
    EXPECT_LE(gone, 1);
    EXPECT_LE(refused, limits.RefusalBurstPerAddress + limits.RefusalsPerSecondPerAddress * Seconds + Loops);
    EXPECT_GE(dials, limits.RefusalBurstPerAddress + Loops * Seconds / (2 * DialSeconds))
        << "his loops did not dial as often as their time-outs let them";
}

double LoadScale() {
    const char* text = std::getenv("STRANDVOLL_LOAD_SCALE");
    return text ? std::max(1.0, std::stod(text)) : 1;
}

std::vector<uint8_t> HelloOf(const Server::RoomTokens& tokens, const std::string& id) {
    MessagePack::Buffer buffer;
    const Bytes hello = Wire::Encode(
        buffer, Wire::Hello{Wire::ProtocolVersion, AppId, "", id, tokens.Issue(id, AppId, InAnHour()), "x"});
    return {hello.begin(), hello.end()};
}

// After a gap (the next command due is never sent), reliable commands with every sequence number that the library
// keeps waiting for it, as fast as the socket takes them. Gives the first of them, and counts the datagrams sent.
uint16_t HoldPastAGap(Forger& forger, size_t bytes, int* datagrams = nullptr) {
    const auto first = static_cast<uint16_t>(forger.LastSent() + 2);
    std::vector<std::vector<uint8_t>> commands;
    // Made a few at a time, so that the forger's own memory stays small beside what it makes the service hold.
    for (uint32_t number = first; number < 7 * 4096 && !forger.IsGone;) {
        commands.clear();
        for (; number < 7 * 4096 && commands.size() < 682; ++number) {
            commands.push_back(Forger::Reliable(static_cast<uint16_t>(number), bytes));
        }
        const int sent = forger.Send(commands);
        if (datagrams) *datagrams += sent;
        forger.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return first;
}

// Beside 24 players in 12 rooms of two, each sending 20 reliable events of 200 bytes a second, one welcomed connection
// keeps the library holding commands past a gap, and then sends 30 datagrams a second, each of 682 copies of the
// first of them. First the players alone, for a baseline. STRANDVOLL_LOAD_SCALE makes it last longer (10: 60 s), and
// ROOM_FORGED_PER_SECOND sets the datagrams a second.
TEST(Served, CommandsKeptWaitingPastAGapCostTheirSenderAndNotThePlayersBesideHim) {
    const double seconds = 6 * LoadScale();
    const char* rate = std::getenv("ROOM_FORGED_PER_SECOND");
    const double DatagramsPerSecond = rate ? std::stod(rate) : 30;
    const Server::RoomTokens tokens = Server::RoomTokens::WithRandomKey();
    const ServiceThread service(tokens);

    std::list<Player> honest;
    for (int room = 1; room <= 12; ++room) {
        Player& host = honest.emplace_back(service.Port(), tokens, 0xA00 + room, Engine::Format("127.0.1.{0}", room));
        Player& guest = honest.emplace_back(service.Port(), tokens, 0xB00 + room, Engine::Format("127.0.2.{0}", room));
        const std::string name = Engine::Format("honest {0}", room);
        PumpUntil(honest, [&] { return host.WelcomedAt > 0 && guest.WelcomedAt > 0; });
        host.Client.CreateRoom(name, {});
        PumpUntil(honest, [&] { return host.Client.InRoom(); });
        guest.Client.JoinRoom(name);
        PumpUntil(honest, [&] { return guest.Client.InRoom(); });
    }
    // Each sends its events for that long, and gives what it heard of them meanwhile.
    const auto play = [&](double forSeconds) {
        for (Player& player : honest) player.EchoMs.clear();
        double due = 0;
        for (double last = Now(), end = last + forSeconds; last < end;) {
            const double now = Now();
            due += (now - std::exchange(last, now)) * 20;
            for (; due >= 1; --due) {
                for (Player& player : honest) player.Echo(200);
            }
            for (Player& player : honest) player.Client.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::vector<double> echoes;
        for (const Player& player : honest) echoes.insert(echoes.end(), player.EchoMs.begin(), player.EchoMs.end());
        return echoes;
    };
    // The service takes what datagrams cost once a second.
    play(1.1);
    const double doorWorkBefore = service.DoorWork();
    const std::vector<double> alone = play(2);
    const double doorWorkAlone = (service.DoorWork() - doorWorkBefore) / 2 / static_cast<double>(honest.size());

    std::atomic<bool> attacks = true, holds = false;
    std::atomic<int> sent = 0;
    std::atomic<double> floodSeconds = 0, goneAfter = -1;
    Forger forger(service.Port(), "127.0.3.1", HelloOf(tokens, "F01"));
    ASSERT_TRUE(forger.AwaitWelcome());
    std::jthread attack([&] {
        const uint16_t first = HoldPastAGap(forger, 0);
        holds = true;
        const std::vector<std::vector<uint8_t>> copies(682, Forger::Reliable(first, 0));
        const double start = Now();
        for (double next = start; attacks; next += 1 / DatagramsPerSecond) {
            while (attacks && Now() < next) {
                forger.Pump();
                if (forger.IsGone && goneAfter < 0) goneAfter = Now() - start;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            sent += forger.Send(copies);
            forger.Pump();
        }
        floodSeconds = Now() - start;
    });
    PumpUntil(honest, [&] { return holds.load(); });
    const std::vector<double> beside = play(seconds);
    attacks = false;
    attack.join();

    const auto gone = std::ranges::count_if(honest, [](const Player& each) { return each.IsGone.load(); });
    const size_t expected = static_cast<size_t>(seconds * 20 * 2) * honest.size();
    std::cout << "A player's datagrams cost the link " << doorWorkAlone << " a second. ";
    std::cout << "The players alone heard their events after " << Percentile(alone, 0.5) << " ms at the median and "
              << Percentile(alone, 0.99) << " ms at the 99th percentile; beside " << sent << " datagrams in "
              << floodSeconds << " s of 682 copies of a command kept waiting, " << Percentile(beside, 0.5) << " ms and "
              << Percentile(beside, 0.99) << " ms, " << beside.size() << " of " << expected << " heard, and " << gone
              << " of 24 were dropped; the stranger "
              << (forger.IsGone ? Engine::Format("was dropped ({0}) {1:F1} s after he began to send them",
                                                 static_cast<int>(forger.Cause), goneAfter.load())
                                : std::string("stayed"))
              << std::endl;
    EXPECT_GE(sent, 0.9 * DatagramsPerSecond * floodSeconds) << "The attack did not reach its rate";
    EXPECT_EQ(gone, 0);
    EXPECT_GT(beside.size(), expected * 9 / 10);
    EXPECT_LT(Percentile(beside, 0.99), 50 + Percentile(alone, 0.99));
    EXPECT_TRUE(forger.IsGone);
    EXPECT_EQ(forger.Cause, DisconnectCause::DisconnectByOperationLimit);
}

// 32 connections at one address each keep the library holding as many commands of 140 bytes past a gap as it may.
TEST(Served, WhatConnectionsKeepWaitingPastAGapHoldsLittleMemory) {
    const Server::RoomTokens tokens = Server::RoomTokens::WithRandomKey();
    const ServiceThread service(tokens);
    std::list<Forger> forgers;
    for (int i = 0; i < 32; ++i) {
        Forger& forger =
            forgers.emplace_back(service.Port(), "127.0.4.1", HelloOf(tokens, Engine::Format("{0:X}", 0xF00 + i)));
        ASSERT_TRUE(forger.AwaitWelcome()) << "Connection " << i << " was not welcomed";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const size_t before = ResidentBytes();
    size_t peak = before;
    int sent = 0;
    for (Forger& forger : forgers) {
        HoldPastAGap(forger, 140, &sent);
        peak = std::max(peak, ResidentBytes());
    }
    for (const double end = Now() + 1; Now() < end;) {
        for (Forger& forger : forgers) forger.Pump();
        peak = std::max(peak, ResidentBytes());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const size_t grown = peak - before;
    const auto held = std::ranges::count_if(forgers, [](const Forger& each) { return !each.IsGone; });
    std::cout << "32 connections that kept commands of 140 bytes waiting past a gap grew the process that holds the "
                 "service by at most "
              << static_cast<double>(grown) / (1 << 20) << " MB in " << sent << " datagrams; " << held
              << " of them are still connected" << std::endl;
    // Each sends the commands of its seven windows, 28 to a datagram.
    EXPECT_GE(sent, 32 * (7 * 4096 - 3) / 28) << "The attack did not send all that it meant to";
    if (FreedMemoryGoesBack) {
        EXPECT_LT(grown, size_t{32} << 20);
    }
}

}
}
