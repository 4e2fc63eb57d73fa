// One room floods itself while another plays and newcomers arrive: over UDP on loopback and the real clock, with the
// service on a thread of its own, as the server runs it. ROOM_FLOOD_SECONDS makes each flood last longer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <iostream>
#include <list>
#include <thread>

#include "platform/base/format.h"
#include "platform/online/rooms/link/udp_link.h"
#include "platform/online/rooms/room_client.h"
#include "server/rooms/room_hosts.h"

namespace Online {
namespace {

constexpr uint8_t EchoCode = 1, FloodCode = 2;
const std::string AppId = "app";

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

double FloodSeconds() {
    const char* text = std::getenv("ROOM_FLOOD_SECONDS");
    return text ? std::stod(text) : 3;
}

class ServiceThread {
public:
    explicit ServiceThread(const Server::RoomTokens& tokens, Server::RoomLimits limits = {})
        : _service("127.0.0.1", 0, tokens, limits) {
        _thread = std::jthread([this](std::stop_token stop) {
            while (!stop.stop_requested()) _service.ServeOnce();
        });
    }

    uint16_t Port() const { return _service.Port(); }

private:
    Server::ServedRoomService _service;
    std::jthread _thread;  // Last, so that it stops before the service goes.
};

// A client that notes when it is welcomed, and how long its own echoes take.
class Player final : public IConnectionCallbacks, public IMatchmakingCallbacks, public IEventCallback {
public:
    Player(uint16_t port, const Server::RoomTokens& tokens, int number)
        : Client({AppId, {{"here", "eu", Engine::Format("127.0.0.1:{0}", port)}}}, MakeUdpDialer(), &Now) {
        const std::string id = Engine::Format("{0:X}", number);
        const auto expiry = std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch() + std::chrono::hours(1))
                                .count();
        Client.SetAuthValues({{"username", id}, {"token", tokens.Issue(id, AppId, expiry)}});
        Client.AddCallbackTarget(*this);
        Client.ConnectToBestRegion();
    }

    void OnConnectedToMaster() override { WelcomedAt = Now(); }
    void OnJoinedRoom() override { JoinedAt = Now(); }
    void OnDisconnected(DisconnectCause) override { IsGone = true; }
    void OnEvent(const RoomEvent& event) override {
        const auto* text = std::get_if<std::string_view>(&event.Content);
        if (event.Code != EchoCode || !text || text->size() < sizeof(double)) return;
        double sent = 0;
        std::memcpy(&sent, text->data(), sizeof sent);
        EchoMs.push_back((Now() - sent) * 1000);
    }

    void Echo() {
        const double now = Now();
        Client.RaiseEvent(EchoCode, std::string_view(reinterpret_cast<const char*>(&now), sizeof now),
                          {ReceiverGroup::All, EventCaching::DoNotCache, {}}, true);
    }

    RoomClient Client;
    const double CreatedAt = Now();
    double WelcomedAt = 0, JoinedAt = 0;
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
TEST(RoomFlood, AFloodingRoomSlowsNeitherAnotherRoomsEchoNorNewcomers) {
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
            }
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
        EXPECT_GT(echoes.size(), echoesSent * 9 / 10);
        EXPECT_LT(Percentile(echoes, 0.99), 250);
        EXPECT_LE(newcomers.size(), 1u);
    }
}

}
}
