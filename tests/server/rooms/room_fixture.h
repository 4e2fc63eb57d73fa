// A room service with clients that write down everything they are told, over either link.
#pragma once

#include <gmock/gmock.h>

#include <chrono>
#include <list>
#include <thread>

#include "platform/base/format.h"
#include "platform/online/rooms/room_client.h"
#include "server/rooms/room_hosts.h"

namespace Online {

// Runs a room service and its clients side by side on the test's thread, over a link in memory or
// UDP on the loopback network. A Witness turns most callbacks into lines of text in Heard, which
// tests compare whole and in order. In RoomFixture, Step moves the virtual clock, gives the
// service a round and then pumps the clients; Await repeats it until a condition holds, and
// ExpectHeard, Connect and FillRoom build on that. Start may be called again for other limits,
// before the clients that are to use them are made.
class Witness : public IConnectionCallbacks,
                public ILobbyCallbacks,
                public IMatchmakingCallbacks,
                public IInRoomCallbacks,
                public IEventCallback {
public:
    Witness(RoomServerSettings settings, Dialer dial, TimeSource now)
        : Client(std::move(settings), std::move(dial), std::move(now)) {
        Client.AddCallbackTarget(*this);
    }

    void OnConnectedToMaster() override { Note("master server"); }
    void OnDisconnected(DisconnectCause cause) override { Note("disconnected {0}", cause); }
    void OnCustomAuthenticationFailed(const std::string&) override { Note("refused"); }
    void OnJoinedLobby() override { Note("lobby"); }
    // Leaves no line in Heard, so a test that waits for a change in the list has to look at Rooms.
    void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override { Rooms = rooms; }
    void OnCreatedRoom() override { Note("created"); }
    void OnCreateRoomFailed(MatchFailure why) override { Note("create {0}", why); }
    void OnJoinedRoom() override { Note("joined {0}", Client.CurrentRoom()->Name()); }
    void OnJoinRoomFailed(MatchFailure why) override { Note("join {0}", why); }
    void OnJoinRandomFailed(MatchFailure why) override { Note("random {0}", why); }
    void OnLeftRoom() override { Note("left"); }
    void OnPlayerEnteredRoom(const RoomPlayer& player) override { Note("enter {0}", player.ActorNumber); }
    void OnPlayerLeftRoom(const RoomPlayer& player) override { Note("leave {0}", player.ActorNumber); }
    void OnMasterClientSwitched(const RoomPlayer& player) override { Note("master {0}", player.ActorNumber); }
    // Takes for granted a table with text under PayloadKey, as Raise sends it. "all" from actor 2
    // becomes "2>all"; an event kept for the room comes out of the cache as "0>...".
    void OnEvent(const RoomEvent& event) override {
        const EventValue* payload = std::get<const EventTable*>(event.Content)->Find(EventTable::PayloadKey);
        Note("{0}>{1}", event.Sender, std::get<std::string_view>(*payload));
    }

    void Raise(uint8_t code, std::string_view text, const RaiseEventOptions& options,
               std::optional<EventValue> key = {}) {
        EventTable table;
        table.Set(EventTable::PayloadKey, text);
        if (key) table.Set(4, *key);
        EXPECT_TRUE(Client.RaiseEvent(code, &table, options, true));
    }

    std::vector<std::string> Take() { return std::exchange(Heard, {}); }

    RoomClient Client;
    std::vector<std::string> Heard;
    std::vector<RoomInfo> Rooms;
    // Step skips the client's Pump while this is set, so it falls silent without disconnecting.
    bool IsFrozen = false;

private:
    void Note(std::string_view text, const auto&... arguments) { Heard.push_back(Engine::Format(text, arguments...)); }
};

enum class LinkKind { Memory, Udp };

class RoomFixture : public testing::TestWithParam<LinkKind> {
protected:
    static constexpr int64_t Today = 1000;

    void SetUp() override { Start({}); }

    void Start(Server::RoomLimits limits, double timeout = DefaultTimeoutSeconds) {
        // The service works on a reference to the link, so it must go first, and the link goes
        // before the network that made it is replaced.
        _service.reset();
        _link.reset();
        _timeout = timeout;
        if (GetParam() == LinkKind::Memory) {
            _network.emplace(_now, timeout);
            _link = _network->Listen();
            _dial = _network->MakeDialer();
        } else {
            // Port 0 lets the system pick a free one, which is read back for the address before
            // the listener becomes a plain ILink.
            auto listener = ListenOnUdp("127.0.0.1", 0, limits.Admission(), timeout);
            _address = Engine::Format("127.0.0.1:{0}", listener->Port());
            _link = std::move(listener);
            _dial = MakeUdpDialer(timeout);
        }
        // The server's clock is far from the clients'.
        const Server::RoomServiceClocks clocks{[this] {
                                                   // Moves time on before reading it, so the service
                                                   // seems slow: at 0.001 s per reading, a round of
                                                   // 0.006 s is over after about six readings. Over
                                                   // UDP, _now ignores _virtualTime and this changes
                                                   // nothing.
                                                   _virtualTime += _secondsPerReading;
                                                   return _now() + 5000;
                                               },
                                               [] { return Today; }};
        _service.emplace(*_link, _tokens, clocks, limits);
    }

    void Step() {
        if (GetParam() == LinkKind::Udp) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        _virtualTime += 0.01;
        if (_service && !_isServerFrozen) _service->Service();
        for (Witness& witness : _witnesses) {
            if (!witness.IsFrozen) witness.Client.Pump();
        }
    }

    // Looks before the first step, so a condition that already holds costs no time. The 20 s are
    // counted on _now: at most about 2,000 steps of 0.01 s in memory, real seconds over UDP.
    void Await(const std::function<bool()>& done) {
        for (const double end = _now() + 20; !done();) {
            if (_now() > end) throw Engine::Error("What the test waits for did not happen");
            Step();
        }
    }

    // Waits for the number of lines, not their content, then compares all that was heard: a
    // surplus line from the same step fails here, a later one stays for the next call.
    void ExpectHeard(Witness& witness, const std::vector<std::string>& lines) {
        Await([&] { return witness.Heard.size() >= lines.size(); });
        EXPECT_EQ(witness.Take(), lines);
    }

    // Connections that come from that IPv4 address: over UDP, one of the loopback network.
    Dialer DialFrom(const std::string& address) const {
        return GetParam() == LinkKind::Memory ? _network->MakeDialer(address) : MakeUdpDialer(_timeout, address);
    }

    // Does not connect yet, so a test can pass a token that will be refused.
    Witness& Make(const std::string& id, const std::string& token, const std::string& from = {}) {
        Witness& witness = _witnesses.emplace_back(RoomServerSettings{"app", {{"here", "eu", _address}}},
                                                   from.empty() ? _dial : DialFrom(from), _now);
        witness.Client.SetAuthValues({{"username", id}, {"token", token}});
        return witness;
    }

    Witness& Connect(const std::string& id, const std::string& version = "1", const std::string& from = {}) {
        Witness& witness = Make(id, _tokens.Issue(id, "app", Today + 1), from);
        witness.Client.SetGameVersion(version);
        EXPECT_TRUE(witness.Client.ConnectToBestRegion());
        ExpectHeard(witness, {"master server"});
        return witness;
    }

    // Clients in the room "r", as actors 1 to `count`, that have heard nothing yet.
    std::vector<Witness*> FillRoom(int count) {
        std::vector<Witness*> members;
        for (int actor = 1; actor <= count; ++actor) {
            Witness& member = *members.emplace_back(&Connect(Engine::Format("A{0}", actor)));
            actor == 1 ? member.Client.CreateRoom("r", {}) : member.Client.JoinRoom("r");
            for (Witness* each : members) {
                // Everybody must see the newcomer before the next one joins; this is what makes
                // actor numbers follow the order of the loop.
                Await([&] { return each->Client.InRoom() && each->Client.CurrentRoom()->PlayerCount() == actor; });
            }
        }
        for (Witness* member : members) member->Take();
        return members;
    }

    double _virtualTime = 0;
    // On the virtual clock, the service's work takes this long each time that it reads the clock.
    double _secondsPerReading = 0;
    TimeSource _now = [this] {
        const std::chrono::duration<double> real = std::chrono::steady_clock::now().time_since_epoch();
        return GetParam() == LinkKind::Memory ? _virtualTime : real.count();
    };
    // One key for the whole test, so tokens stay valid when Start replaces the service.
    Server::RoomTokens _tokens = Server::RoomTokens::WithRandomKey();
    std::string _address;
    double _timeout = DefaultTimeoutSeconds;
    std::optional<MemoryNetwork> _network;
    Dialer _dial;
    std::unique_ptr<ILink> _link;
    std::optional<Server::RoomService> _service;
    bool _isServerFrozen = false;
    // A list, because Make and Connect hand out references that must survive later additions.
    // Declared last, the clients are destroyed before the service, the link and the clock they
    // use.
    std::list<Witness> _witnesses;
};

}
