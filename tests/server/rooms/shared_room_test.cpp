// Strangers who join a room of honest players and send it as much as their connections may, and members behind slow or
// stalled lines: over UDP on loopback and the real clock, with the service on a thread of its own, as the server runs
// it. Each figure is set beside the same room's without the strangers, taken in the same run, or bounded by the link's
// time-out. ROOM_FLOOD_SECONDS makes each flood last longer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iostream>
#include <list>
#include <optional>
#include <ranges>
#include <thread>

#include "platform/base/format.h"
#include "platform/online/rooms/link/udp_link.h"
#include "platform/online/rooms/room_client.h"
#include "server/rooms/room_hosts.h"
#include "tests/support/faulty_relay.h"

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
    explicit ServiceThread(const Server::RoomTokens& tokens, Server::RoomLimits limits = {})
        : _service("127.0.0.1", 0, tokens, std::move(limits)) {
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
// And how long each other account stayed in the room, as the service told it.
class Member final : public IConnectionCallbacks,
                     public IMatchmakingCallbacks,
                     public IInRoomCallbacks,
                     public IEventCallback {
public:
    Member(uint16_t port, const Server::RoomTokens& tokens, int number, const std::string& from)
        : Member(Engine::Format("127.0.0.1:{0}", port), tokens, number, from) {}

    // Through `address`, such as a relay's.
    Member(const std::string& address, const Server::RoomTokens& tokens, int number, const std::string& from = {})
        : Client({AppId, {{"here", "eu", address}}}, MakeUdpDialer(DefaultTimeoutSeconds, from), &Now) {
        const std::string id = Engine::Format("{0:X}", number);
        Client.SetAuthValues({{"username", id}, {"token", tokens.Issue(id, AppId, InAnHour())}});
        Client.AddCallbackTarget(*this);
        Client.ConnectToBestRegion();
    }

    void OnConnectedToMaster() override { IsWelcomed = true; }
    void OnDisconnected(DisconnectCause) override {
        GoneAt = Now();
        IsGone = true;
    }
    void OnPlayerEnteredRoom(const RoomPlayer& player) override { EnteredAt[player.UserId] = Now(); }
    void OnPlayerLeftRoom(const RoomPlayer& player) override {
        if (const auto entered = EnteredAt.find(player.UserId); entered != EnteredAt.end()) {
            Stays[player.UserId] = Now() - entered->second;
        }
    }
    void OnEvent(const RoomEvent& event) override {
        const auto* text = std::get_if<std::string_view>(&event.Content);
        if (event.Code == FloodCode) ++FloodHeard;
        if (event.Code != HonestCode || !text || text->size() < sizeof(double)) return;
        double sent = 0;
        std::memcpy(&sent, text->data(), sizeof sent);
        if (sent >= MeasuredFrom) DelaysMs.push_back((Now() - sent) * 1000);
        LatestMs = std::max(LatestMs, (Now() - sent) * 1000);
    }

    void Speak(size_t bytes = 100) {
        std::string event(bytes, 'h');
        const double now = Now();
        std::memcpy(event.data(), &now, sizeof now);
        Client.RaiseEvent(HonestCode, std::string_view(event), {ReceiverGroup::Others, EventCaching::DoNotCache, {}},
                          true);
    }

    RoomClient Client;
    bool IsWelcomed = false;
    std::atomic<bool> IsGone = false;
    double GoneAt = 0;
    double MeasuredFrom = 0;
    std::vector<double> DelaysMs;
    double LatestMs = 0;                             // The longest that an honest event took to reach it.
    std::map<std::string, double> EnteredAt, Stays;  // By account.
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

// What a member sends beyond its share of what its room relays costs that member, and never the others' events: eight
// strangers at one address join a room of eight honest players, each raising 60 KB four times a second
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

// The game's master sends 60 reliable events a second of 500 bytes, 30 KB a second.
constexpr double MasterEventsPerSecond = 60;
constexpr size_t MasterEventBytes = 500;
constexpr size_t StrangerEventBytes = 4000;
const RaiseEventOptions ToOthers{ReceiverGroup::Others, EventCaching::DoNotCache, {}};

// A member behind a slow line of its own, who joins the room again each time that it is dropped.
struct SlowMember {
    std::string Name;
    Testing::LinkFaults Line;
    double ShareTaken = 0;  // Of what the master sends, where its line takes a steady rate.
    std::unique_ptr<Testing::FaultyRelay> Relay = nullptr;
    std::unique_ptr<Member> Joiner = nullptr;
    bool AskedToJoin = false;
    std::vector<std::string> Accounts = {};
    double LatestMs = 0;  // The longest that one of the master's events took to reach it.

    void Tend(uint16_t port, const Server::RoomTokens& tokens, int& accounts, const std::string& room) {
        if (!Relay) Relay = std::make_unique<Testing::FaultyRelay>(port, Line);
        if (!Joiner) {
            Joiner = std::make_unique<Member>(Relay->Address(), tokens, ++accounts);
            Accounts.push_back(Engine::Format("{0:X}", accounts));
        }
        Joiner->Client.Pump();
        if (Joiner->IsWelcomed && !AskedToJoin) AskedToJoin = Joiner->Client.JoinRoom(room);
        if (!Joiner->IsGone) return;
        LatestMs = std::max(LatestMs, Joiner->LatestMs);
        Joiner.reset();
        AskedToJoin = false;
    }
};

// A receiver is judged by whether it takes what the room sends it, and never its senders: members behind slow lines
// (taking 1, 5 or 20 KB a second of the master's 30 KB, and one whose line holds 32 KB and loses what overflows), who
// join again each time that they are dropped, share a room with a master who sends as the game does and three
// honest members. Nobody honest is dropped, and the master's events reach them all; each slow member goes once what
// it was sent has waited the link's time-out (what its own line still holds then reaches it later).
TEST(Served, AMemberThatTakesLittleOfWhatItIsSentCostsOnlyItself) {
    const Server::RoomTokens tokens = Server::RoomTokens::WithRandomKey();
    const ServiceThread service(tokens);
    std::list<Member> honest;
    for (int number = 1; number <= 4; ++number) {
        honest.emplace_back(service.Port(), tokens, 0xA00 + number, Engine::Format("127.0.0.{0}", 20 + number));
    }
    Enter(honest, "slow", true);
    Member& master = honest.front();
    std::list<SlowMember> slow;
    for (const double kilobytes : {1, 5, 20}) {
        slow.push_back({Engine::Format("{0} KB a second", kilobytes),
                        {.BytesPerSecondToPlayers = kilobytes * 1000},
                        kilobytes * 1000 / (MasterEventsPerSecond * MasterEventBytes)});
    }
    slow.push_back({"a line of 20 KB a second that holds 32 KB",
                    {.BytesPerSecondToPlayers = 20000, .QueueBytesToPlayers = 32 << 10}});

    const double start = Now(), end = start + 7 * FloodSeconds();
    for (Member& member : honest) member.MeasuredFrom = start;
    double nextEvent = start;
    size_t spoken = 0;
    int accounts = 0xB00;
    for (double now = start; now < end; now = Now()) {
        for (; nextEvent <= now; nextEvent += 1 / MasterEventsPerSecond, ++spoken) master.Speak(MasterEventBytes);
        for (Member& member : honest) member.Client.Pump();
        for (SlowMember& member : slow) member.Tend(service.Port(), tokens, accounts, "slow");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double settled = Now() + 0.5;
    PumpUntil(honest, [&] { return Now() > settled; });

    // As the service told an honest member: from its entry to its departure, or to the end.
    const Member& witness = *std::next(honest.begin());
    for (const SlowMember& member : slow) {
        std::vector<double> stays;
        double longest = 0;
        for (const std::string& account : member.Accounts) {
            const auto entered = witness.EnteredAt.find(account);
            if (entered == witness.EnteredAt.end()) continue;
            const auto stay = witness.Stays.find(account);
            if (stay != witness.Stays.end()) stays.push_back(stay->second);
            longest = std::max(longest, stay == witness.Stays.end() ? settled - entered->second : stay->second);
        }
        std::cout << "Behind " << member.Name << ", a member was dropped " << stays.size() << " times, after "
                  << Engine::Format("{0:F1}", longest) << " s in the room at the longest, and heard the master's "
                  << "events up to "
                  << Engine::Format("{0:F1}",
                                    std::max(member.LatestMs, member.Joiner ? member.Joiner->LatestMs : 0) / 1000)
                  << " s late" << std::endl;
        // One that takes a share of what it is sent falls behind by the rest of it, and goes when that has waited the
        // link's time-out.
        if (member.ShareTaken > 0) {
            EXPECT_LT(longest, DefaultTimeoutSeconds / (1 - member.ShareTaken) + 2) << member.Name;
        }
    }
    EXPECT_GE(witness.Stays.size(), 1u);
    for (const Member& member : honest) {
        std::cout << "An honest member heard " << member.DelaysMs.size() << " of " << spoken
                  << " of the master's events, after " << Percentile(member.DelaysMs, 0.5) << " ms at the median and "
                  << Percentile(member.DelaysMs, 0.99) << " ms at the 99th percentile"
                  << (member.IsGone ? Engine::Format(", and was dropped after {0:F1} s", member.GoneAt - start) : "")
                  << std::endl;
        EXPECT_FALSE(member.IsGone);
        if (&member != &master) {
            EXPECT_GE(member.DelaysMs.size(), spoken * 99 / 100);
        }
    }
}

// Of an honest member whose link holds every datagram for a while, as in a tunnel, and then lets them through.
struct StallOutcome {
    bool Survives = false;       // It is still in its room 3 s later, and the master with it.
    bool StrangerStays = false;  // The stranger beside it was not dropped for what he sent.
};

// Beside a stranger in the room who sends that many reliable events of 4 KB a second, or alone with the master.
StallOutcome Stall(double stall, double strangerEventsPerSecond) {
    const bool withStranger = strangerEventsPerSecond > 0;
    const Server::RoomTokens tokens = Server::RoomTokens::WithRandomKey();
    const ServiceThread service(tokens);
    Testing::FaultyRelay tunnel(service.Port(), {});
    std::list<Member> members;
    Member& master = members.emplace_back(service.Port(), tokens, 0xA01, "127.0.0.21");
    Member& honest = members.emplace_back(tunnel.Address(), tokens, 0xA02);
    if (withStranger) members.emplace_back(service.Port(), tokens, 0xF01, "127.0.0.77");
    Enter(members, "tunnel", true);
    Member* stranger = withStranger ? &members.back() : nullptr;

    const std::string flood(StrangerEventBytes, 'f');
    const double start = Now(), stallAt = start + 1, end = stallAt + stall + 3;
    double nextEvent = start, nextFlood = start;
    bool isStalled = false;
    for (double now = start; now < end && !honest.IsGone && !master.IsGone; now = Now()) {
        if (!isStalled && now >= stallAt) {
            tunnel.Stall(stall);
            isStalled = true;
        }
        for (; nextEvent <= now; nextEvent += 1 / MasterEventsPerSecond) master.Speak(MasterEventBytes);
        for (; stranger && nextFlood <= now; nextFlood += 1 / strangerEventsPerSecond) {
            stranger->Client.RaiseEvent(FloodCode, std::string_view(flood), ToOthers, true);
        }
        for (Member& member : members) member.Client.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return {!honest.IsGone && !master.IsGone, stranger && !stranger->IsGone};
}

double StallSeconds() {
    const char* text = std::getenv("ROOM_STALL_SECONDS");
    return text ? std::stod(text) : 0;
}

// A stranger's events wait for a stalled member as everybody else's do, and cost it nothing more: it survives every
// stall beside him that it survives without him, where he sends 32 events of 4 KB a second (125 KB/s), or as many as
// his connection's allowance lets through (some 250 KB/s), and he keeps his connection, since he sends within it.
// ROOM_STALL_SECONDS tries that stall instead of 3 s and 7 s, and ROOM_STRANGER_EVENTS_PER_SECOND that many events.
TEST(Served, AStrangerDoesNotTurnAnHonestMembersShortStallIntoADrop) {
    const std::vector<double> stalls = StallSeconds() > 0 ? std::vector{StallSeconds()} : std::vector{3.0, 7.0};
    const char* rate = std::getenv("ROOM_STRANGER_EVENTS_PER_SECOND");
    // Each event costs its content and the few bytes of its request around it.
    const std::vector<double> rates =
        rate ? std::vector{std::stod(rate)}
             : std::vector{32.0, std::floor(Server::RoomLimits{}.BytesPerSecond / (StrangerEventBytes + 100))};
    for (const double stall : stalls) {
        SCOPED_TRACE(Engine::Format("a stall of {0} s", stall));
        const StallOutcome alone = Stall(stall, 0);
        // Well within the link's time-out, it survives without him.
        if (stall < 8) {
            EXPECT_TRUE(alone.Survives);
        }
        for (const double perSecond : rates) {
            SCOPED_TRACE(Engine::Format("{0} events a second", perSecond));
            const StallOutcome beside = Stall(stall, perSecond);
            std::cout << "Of a stall of " << stall << " s, the honest member "
                      << (alone.Survives ? "survived" : "did not survive") << " without the stranger, and "
                      << (beside.Survives ? "survived" : "did not survive") << " beside him, at " << perSecond
                      << " events of 4 KB a second; he " << (beside.StrangerStays ? "kept" : "lost")
                      << " his connection" << std::endl;
            EXPECT_TRUE(beside.Survives || !alone.Survives);
            EXPECT_TRUE(beside.StrangerStays || !beside.Survives);
        }
    }
}

// Receivers who take nothing hold what their rooms send them until the link's time-out, but all of them together no
// more than the link's bound: past it, those of the block that holds the most go before their time-out, and nobody
// else does. In four rooms of one block of strangers, one member sends the three others, who never take anything, 60
// reliable events of 4 KB a second (3 MB a second to them all), beside an honest room whose member's link stalls for
// 5 s meanwhile. The bound is 4 MB here.
TEST(Served, ReceiversWhoTakeNothingHoldNoMoreThanTheLinksBoundTogether) {
    Server::RoomLimits limits;
    limits.MaxBytesWaitingInTheLink = 4 << 20;
    const Server::RoomTokens tokens = Server::RoomTokens::WithRandomKey();
    const ServiceThread service(tokens, limits);
    Testing::FaultyRelay tunnel(service.Port(), {});
    std::list<Member> honest;
    Member& master = honest.emplace_back(service.Port(), tokens, 0xA01, "127.0.0.21");
    honest.emplace_back(tunnel.Address(), tokens, 0xA02);
    Enter(honest, "honest", true);
    std::vector<std::list<Member>> rooms(4);
    for (size_t room = 0; room < rooms.size(); ++room) {
        for (int member = 0; member < 4; ++member) {
            const int number = static_cast<int>(4 * room) + member;
            rooms[room].emplace_back(service.Port(), tokens, 0xF00 + number, Engine::Format("127.0.1.{0}", 1 + number));
        }
        Enter(rooms[room], Engine::Format("strangers {0}", room), true);
    }
    for (std::list<Member>& room : rooms) {
        for (Member& receiver : room | std::views::drop(1)) {
            // Nothing acknowledges what reaches it.
            receiver.Client.SetKeepAliveInBackground(0);
            receiver.Client.SetInBackground(true);
        }
    }

    const std::string flood(StrangerEventBytes, 'f');
    const double start = Now(), end = start + 8;
    double nextEvent = start, nextFlood = start;
    size_t flooded = 0;  // By each sender.
    tunnel.Stall(5);
    for (double now = start; now < end; now = Now()) {
        for (; nextEvent <= now; nextEvent += 1 / MasterEventsPerSecond) master.Speak(MasterEventBytes);
        for (; nextFlood <= now; nextFlood += 1 / MasterEventsPerSecond, ++flooded) {
            for (std::list<Member>& room : rooms) {
                room.front().Client.RaiseEvent(FloodCode, std::string_view(flood), ToOthers, true);
            }
        }
        for (Member& member : honest) member.Client.Pump();
        for (std::list<Member>& room : rooms) room.front().Client.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // As each sender heard its receivers leave.
    std::vector<double> goneAfter;
    for (std::list<Member>& room : rooms) {
        const Member& sender = room.front();
        EXPECT_FALSE(sender.IsGone);
        for (const auto& [account, stay] : sender.Stays)
            goneAfter.push_back(sender.EnteredAt.at(account) + stay - start);
    }
    std::ranges::sort(goneAfter);
    // Each that stays holds every event sent, but for those of the last second, which may not have reached the link.
    const double held = static_cast<double>((flooded - std::min<size_t>(flooded, 60)) * StrangerEventBytes);
    const auto mayStay =
        static_cast<size_t>(static_cast<double>(limits.MaxBytesWaitingInTheLink) / std::max(held, 1.0));
    std::cout << goneAfter.size() << " of 12 receivers who take nothing were dropped within 8 s, the first after "
              << (goneAfter.empty() ? 0 : goneAfter.front()) << " s and the last after "
              << (goneAfter.empty() ? 0 : goneAfter.back()) << " s, where " << mayStay << " might stay within the bound"
              << std::endl;
    EXPECT_GE(goneAfter.size() + mayStay, 12u);
    EXPECT_FALSE(goneAfter.empty());
    for (const Member& member : honest) EXPECT_FALSE(member.IsGone);
}
}
}
