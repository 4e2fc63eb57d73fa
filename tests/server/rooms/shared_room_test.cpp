// Strangers who join a room of honest players and send it as much as their connections may: over UDP on loopback and
// the real clock, with the service on a thread of its own, as the server runs it. Each figure is set beside the same
// room's without the strangers, taken in the same run. ROOM_FLOOD_SECONDS makes each flood last longer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <iostream>
#include <list>
#include <optional>
#include <thread>

#include "platform/base/format.h"
#include "platform/online/rooms/link/udp_link.h"
#include "platform/online/rooms/room_client.h"
#include "server/rooms/room_hosts.h"

namespace Online::SharedRoom {
namespace {

constexpr uint8_t HonestCode = 1, FloodCode = 2;
const std::string AppId = "app";
constexpr int HonestMembers = 8, Strangers = 8;
constexpr double HonestEventsPerSecond = 50;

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

class ServiceThread {
public:
    explicit ServiceThread(const Server::RoomTokens& tokens) : _service("127.0.0.1", 0, tokens) {
        _thread = std::jthread([this](std::stop_token stop) {
            while (!stop.stop_requested()) _service.ServeOnce();
        });
    }

    uint16_t Port() const { return _service.Port(); }

private:
    Server::ServedRoomService _service;
    std::jthread _thread;  // Last, so that it stops before the service goes.
};

// Notes how long each honest event took from its sender to this member.
class Member final : public IConnectionCallbacks, public IMatchmakingCallbacks, public IEventCallback {
public:
    Member(uint16_t port, const Server::RoomTokens& tokens, int number, const std::string& from)
        : Client({AppId, {{"here", "eu", Engine::Format("127.0.0.1:{0}", port)}}},
                 MakeUdpDialer(DefaultTimeoutSeconds, from), &Now) {
        const std::string id = Engine::Format("{0:X}", number);
        Client.SetAuthValues({{"username", id}, {"token", tokens.Issue(id, AppId, InAnHour())}});
        Client.AddCallbackTarget(*this);
        Client.ConnectToBestRegion();
    }

    void OnConnectedToMaster() override { IsWelcomed = true; }
    void OnDisconnected(DisconnectCause) override { IsGone = true; }
    void OnEvent(const RoomEvent& event) override {
        const auto* text = std::get_if<std::string_view>(&event.Content);
        if (event.Code == FloodCode) ++FloodHeard;
        if (event.Code != HonestCode || !text || text->size() < sizeof(double)) return;
        double sent = 0;
        std::memcpy(&sent, text->data(), sizeof sent);
        if (sent >= MeasuredFrom) DelaysMs.push_back((Now() - sent) * 1000);
    }

    void Speak() {
        std::string event(100, 'h');
        const double now = Now();
        std::memcpy(event.data(), &now, sizeof now);
        Client.RaiseEvent(HonestCode, std::string_view(event), {ReceiverGroup::Others, EventCaching::DoNotCache, {}},
                          true);
    }

    RoomClient Client;
    bool IsWelcomed = false;
    std::atomic<bool> IsGone = false;
    double MeasuredFrom = 0;
    std::vector<double> DelaysMs;
    size_t FloodHeard = 0;
};

void PumpUntil(std::list<Member>& members, const std::function<bool()>& done) {
    for (const double end = Now() + 20; !done();) {
        if (Now() > end) throw Engine::Error("What the test waits for did not happen");
        for (Member& member : members) member.Client.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Enter(std::list<Member>& members, const std::string& room, bool opens) {
    for (Member& member : members) {
        PumpUntil(members, [&] { return member.IsWelcomed; });
        const bool creates = opens && &member == &members.front();
        creates ? member.Client.CreateRoom(room, {}) : member.Client.JoinRoom(room);
        PumpUntil(members, [&] { return member.Client.InRoom(); });
    }
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())))];
}

struct Flood {
    std::string Name;
    double EventsPerSecond;  // Of each stranger: within what its connection may send.
    size_t EventBytes;
    bool Reliable = true;
};

struct Figures {
    double MedianMs = 0, P99Ms = 0;
    size_t Heard = 0, Expected = 0;
    int HonestGone = 0, StrangersGone = 0;
};

// Eight honest members raise fifty events a second each, to the others, while the strangers (if any), eight accounts
// at one address of their own, send the room theirs.
Figures Play(const std::optional<Flood>& flood) {
    const Server::RoomTokens tokens = Server::RoomTokens::WithRandomKey();
    const ServiceThread service(tokens);
    std::list<Member> honest;
    for (int number = 1; number <= HonestMembers; ++number) {
        honest.emplace_back(service.Port(), tokens, 0xA00 + number, Engine::Format("127.0.0.{0}", 20 + number));
    }
    Enter(honest, "honest", true);
    std::list<Member> strangers;
    if (flood) {
        for (int number = 1; number <= Strangers; ++number) {
            strangers.emplace_back(service.Port(), tokens, 0xF00 + number, "127.0.0.77");
        }
        Enter(strangers, "honest", false);
    }

    std::atomic<bool> floods = true;
    std::jthread flooding([&] {
        if (!flood) return;
        const std::string event(flood->EventBytes, 'f');
        double due = 0;
        for (double last = Now(); floods;) {
            const double now = Now();
            due += (now - std::exchange(last, now)) * flood->EventsPerSecond;
            for (; due >= 1; --due) {
                for (Member& stranger : strangers) {
                    stranger.Client.RaiseEvent(FloodCode, std::string_view(event),
                                               {ReceiverGroup::Others, EventCaching::DoNotCache, {}}, flood->Reliable);
                }
            }
            for (Member& stranger : strangers) stranger.Client.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });

    // The flood's first second fills what it can fill; what is measured comes after.
    const double start = Now(), measuredFrom = start + (flood ? 1 : 0.2);
    for (Member& member : honest) member.MeasuredFrom = measuredFrom;
    const double end = measuredFrom + FloodSeconds();
    double nextEvent = start;
    size_t spoken = 0;
    for (double now = start; now < end; now = Now()) {
        if (now >= nextEvent) {
            nextEvent += 1 / HonestEventsPerSecond;
            for (Member& member : honest) member.Speak();
            if (now >= measuredFrom) ++spoken;
        }
        for (Member& member : honest) member.Client.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // What is still on its way arrives, or counts as lost.
    const double settled = Now() + 0.5;
    PumpUntil(honest, [&] { return Now() > settled; });
    floods = false;
    flooding.join();

    Figures figures;
    std::vector<double> delays;
    for (const Member& member : honest) {
        delays.insert(delays.end(), member.DelaysMs.begin(), member.DelaysMs.end());
        figures.HonestGone += member.IsGone;
    }
    for (const Member& stranger : strangers) figures.StrangersGone += stranger.IsGone;
    figures.MedianMs = Percentile(delays, 0.5);
    figures.P99Ms = Percentile(delays, 0.99);
    figures.Heard = delays.size();
    figures.Expected = spoken * HonestMembers * (HonestMembers - 1);
    return figures;
}

std::ostream& operator<<(std::ostream& out, const Figures& figures) {
    return out << "honest events took " << figures.MedianMs << " ms at the median and " << figures.P99Ms
               << " ms at the 99th percentile (" << figures.Heard << " of " << figures.Expected << " heard); "
               << figures.HonestGone << " honest members and " << figures.StrangersGone << " strangers were dropped";
}

// What a member sends beyond its share of what waits for each receiver costs that member, and never the others'
// events: eight strangers at one address join a room of eight honest players, each raising 60 KB four times a second
// or 1 KB 240 times a second, as much as one connection may send.
TEST(Served, StrangersInAnHonestRoomDelayNobodyElsesEvents) {
    const Figures alone = Play(std::nullopt);
    std::cout << "Without strangers, " << alone << std::endl;
    for (const Flood& flood : {Flood{"60 KB 4 times a second", 4, 60000}, Flood{"1 KB 240 times a second", 240, 1000},
                               Flood{"60 KB 4 times a second, unreliable", 4, 60000, false}}) {
        SCOPED_TRACE(flood.Name);
        const Figures attacked = Play(flood);
        std::cout << "With strangers sending " << flood.Name << ", " << attacked << std::endl;
        EXPECT_EQ(attacked.HonestGone, 0);
        EXPECT_GE(attacked.Heard, attacked.Expected * 99 / 100);
        EXPECT_LT(attacked.P99Ms, 50 + alone.P99Ms);
    }
}

enum class Sends : uint8_t { Reliable, Unreliable, Names };

// A receiver that takes 64 KB a second, as over a slow line, in a room with an honest player and a stranger who sends
// it 240 KB a second of events, or as much in new names, which the room tells everybody: the stranger fills its
// share of what waits for that receiver and pays for it (reliable events and names cost it its connection, unreliable
// events are not relayed), and neither the receiver nor the honest player is dropped.
TEST(Served, WhatAMemberSendsBeyondWhatAReceiverTakesCostsThatMember) {
    for (const Sends sends : {Sends::Reliable, Sends::Unreliable, Sends::Names}) {
        const std::string name = std::vector{"reliable events", "unreliable events", "names"}[size_t(sends)];
        SCOPED_TRACE(name);
        const Server::RoomTokens tokens = Server::RoomTokens::WithRandomKey();
        const ServiceThread service(tokens);
        std::list<Member> members;
        Member& honest = members.emplace_back(service.Port(), tokens, 0xA01, "127.0.0.21");
        Member& slow = members.emplace_back(service.Port(), tokens, 0xA02, "127.0.0.22");
        Member& stranger = members.emplace_back(service.Port(), tokens, 0xF01, "127.0.0.77");
        Enter(members, "slow", true);
        // Nothing keeps its connection alive between its pumps.
        slow.Client.SetKeepAliveInBackground(0);
        slow.Client.SetInBackground(true);

        const std::string event(60000, 'f');
        const double start = Now(), end = start + 2 * FloodSeconds();
        double nextHonest = start, nextFlood = start, nextSlowPump = start;
        size_t spoken = 0, flooded = 0;
        for (double now = start; now < end; now = Now()) {
            if (now >= nextHonest) {
                nextHonest += 1 / HonestEventsPerSecond;
                honest.Speak();
                ++spoken;
            }
            if (sends == Sends::Names && !stranger.IsGone) {
                for (; nextFlood <= now; nextFlood += 1.0 / 1150) {
                    stranger.Client.SetNickName(Engine::Format("{0} {1}", ++flooded, std::string(190, 's')));
                }
            } else if (now >= nextFlood && !stranger.IsGone) {
                nextFlood += 0.25;
                stranger.Client.RaiseEvent(FloodCode, std::string_view(event),
                                           {ReceiverGroup::Others, EventCaching::DoNotCache, {}},
                                           sends == Sends::Reliable);
                ++flooded;
            }
            honest.Client.Pump();
            stranger.Client.Pump();
            // Each pump acknowledges what came, and the link sends at most 64 KB ahead of what was acknowledged.
            if (now >= nextSlowPump) {
                nextSlowPump += 1;
                slow.Client.Pump();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const double settled = Now() + 1;
        PumpUntil(members, [&] { return Now() > settled; });

        std::cout << "Of " << name << ": the slow receiver heard " << slow.FloodHeard << " of " << flooded
                  << " of the stranger's events and " << slow.DelaysMs.size() << " of " << spoken
                  << " of the honest player's, after " << Percentile(slow.DelaysMs, 0.5) << " ms at the median and "
                  << Percentile(slow.DelaysMs, 0.99) << " ms at the 99th percentile; the stranger was "
                  << (stranger.IsGone ? "" : "not ") << "dropped" << std::endl;
        EXPECT_FALSE(honest.IsGone);
        EXPECT_FALSE(slow.IsGone);
        EXPECT_EQ(slow.DelaysMs.size(), spoken);
        if (sends == Sends::Unreliable) {
            EXPECT_FALSE(stranger.IsGone);
            EXPECT_LT(slow.FloodHeard, flooded * 3 / 4);
        } else {
            EXPECT_TRUE(stranger.IsGone);
        }
    }
}

}
}
