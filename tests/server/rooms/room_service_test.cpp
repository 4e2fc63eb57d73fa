#include <unistd.h>

#include <fstream>

#include "platform/base/files.h"
#include "platform/base/random.h"
#include "platform/online/rooms/wire/messages.h"
#include "tests/server/rooms/room_fixture.h"
#include "tests/support/log_capture.h"

namespace Online {
namespace {

class Rooms : public RoomFixture {};
INSTANTIATE_TEST_SUITE_P(, Rooms, testing::Values(LinkKind::Memory, LinkKind::Udp),
                         [](const auto& link) { return link.param == LinkKind::Memory ? "Memory" : "Udp"; });

const RaiseEventOptions ToAll{ReceiverGroup::All, EventCaching::DoNotCache, {}};
const RaiseEventOptions KeptForSender{ReceiverGroup::Others, EventCaching::AddToRoomCache, {}};
const RaiseEventOptions KeptForRoom{ReceiverGroup::Others, EventCaching::AddToRoomCacheGlobal, {}};

RaiseEventOptions Removal(std::vector<int> owners) {
    return {ReceiverGroup::All, EventCaching::RemoveFromRoomCache, std::move(owners)};
}

TEST_P(Rooms, MatchmakingHonoursFilterVersionSizeAndVisibility) {
    Witness& host = Connect("1");
    host.Client.CreateRoom("r", {2, true, true, {{"mode", "a"}}, {"mode"}});
    ExpectHeard(host, {"created", "joined r"});

    Witness& otherVersion = Connect("2", "9");
    otherVersion.Client.JoinRandomRoom();
    ExpectHeard(otherVersion, {"random NoRandomMatch"});
    Witness& twin = Connect("1");
    twin.Client.JoinRoom("r");
    ExpectHeard(twin, {"join AlreadyJoined"});

    // The lobby's answer comes first, but must not land inside the search.
    Witness& guest = Connect("3");
    guest.Client.JoinLobby();
    guest.Client.JoinRandomRoom({{"mode", "b"}});
    ExpectHeard(guest, {"random NoRandomMatch", "lobby"});
    ASSERT_EQ(guest.Rooms.size(), 1u);
    guest.Client.CreateRoom("r", {});
    ExpectHeard(guest, {"create NameTaken"});

    host.Client.SetRoomVisible(false);
    Await([&] { return guest.Rooms.empty(); });
    guest.Client.JoinRandomRoom();
    ExpectHeard(guest, {"random NoRandomMatch"});
    host.Client.SetRoomVisible(true);
    Await([&] { return !guest.Rooms.empty(); });
    guest.Client.JoinRandomRoom({{"mode", "a"}});
    ExpectHeard(guest, {"joined r"});
    EXPECT_EQ(guest.Client.CurrentRoom()->FindPlayer(1)->UserId, "1");

    twin.Client.JoinRoom("r");
    ExpectHeard(twin, {"join RoomFull"});
}

TEST_P(Rooms, EverybodyHearsOneOrderIncludingTheSender) {
    const auto members = FillRoom(3);
    for (int round = 0; round < 20; ++round) {
        for (Witness* member : members) member->Raise(1, std::to_string(round), ToAll);
        if (round % 3 == 0) Step();
    }
    for (Witness* member : members) Await([&] { return member->Heard.size() == 60; });
    EXPECT_EQ(members[0]->Heard, members[1]->Heard);
    EXPECT_EQ(members[0]->Heard, members[2]->Heard);
    EXPECT_NEAR(members[0]->Client.ServerTime(), _now() + 5000, 0.5);
}

TEST_P(Rooms, EventsReachOnlyTheirReceiversAndWaitWhileDispatchIsOff) {
    const auto members = FillRoom(3);
    members[2]->Client.SetMessageQueueRunning(false);
    members[1]->Raise(1, "others", {});
    members[1]->Raise(1, "master", {ReceiverGroup::MasterClient, EventCaching::DoNotCache, {}});
    members[1]->Raise(1, "third", {ReceiverGroup::All, EventCaching::DoNotCache, {3}});
    members[1]->Raise(1, std::string(MaxPayloadSize, 'x'), {ReceiverGroup::All, EventCaching::DoNotCache, {2}});
    members[1]->Raise(1, "all", ToAll);

    ExpectHeard(*members[0], {"2>others", "2>master", "2>all"});
    ExpectHeard(*members[1], {"2>" + std::string(MaxPayloadSize, 'x'), "2>all"});
    EXPECT_TRUE(members[2]->Heard.empty());
    members[2]->Client.SetMessageQueueRunning(true);
    ExpectHeard(*members[2], {"2>others", "2>third", "2>all"});
}

// The events of a frame wait side by side to be sent: one refused for its size must leave nothing among them.
TEST_P(Rooms, EventOverTheRequestLimitIsRefusedAndTheOthersGoOutWhole) {
    const auto members = FillRoom(2);
    members[1]->Raise(1, "before", ToAll);
    const std::string tooLong(Wire::MaxRequestSize, 'x');
    EventTable table;
    table.Set(EventTable::PayloadKey, std::string_view(tooLong));
    EXPECT_THROW(members[1]->Client.RaiseEvent(1, &table, ToAll, true), Engine::InvalidDataError);
    members[1]->Raise(1, "after", ToAll);

    ExpectHeard(*members[0], {"2>before", "2>after"});
    ExpectHeard(*members[1], {"2>before", "2>after"});
}

TEST_P(Rooms, LateJoinerGetsWhatRemovalsAndLeaversLeftInTheCache) {
    const auto members = FillRoom(2);
    Witness &first = *members[0], &second = *members[1];
    second.Raise(5, "goes with its sender", KeptForSender);
    second.Raise(5, "stays", KeptForRoom);
    second.Client.LeaveRoom();
    ExpectHeard(first, {"2>goes with its sender", "2>stays", "leave 2"});

    first.Raise(5, "old", KeptForRoom, int32_t{7});
    first.Raise(5, "text key", KeptForRoom, std::string_view("7"));
    first.Raise(6, "other code", KeptForRoom, int32_t{7});
    first.Raise(5, "other owner", KeptForSender, int32_t{7});
    first.Raise(5, "new", Removal({RoomActor}), uint8_t{7});
    first.Raise(5, "new", KeptForRoom, int32_t{7});
    first.Raise(9, "any code", KeptForSender, int32_t{8});
    first.Raise(0, "", Removal({}), int32_t{8});
    first.Raise(1, "done", ToAll);
    ExpectHeard(first, {"1>done"});

    Witness& late = Connect("F");
    late.Client.JoinRoom("r");
    ExpectHeard(late, {"joined r", "0>stays", "0>text key", "0>other code", "1>other owner", "0>new"});
    EXPECT_EQ(late.Client.CurrentRoom()->LocalActor(), 3);
}

// The master keeps the room's record; any other member changes only what it sent itself.
TEST_P(Rooms, AMemberRemovesOrReplacesOnlyItsOwnCachedEventsAndTheMasterTheRooms) {
    const auto members = FillRoom(3);
    Witness &master = *members[0], &player = *members[1], &hostile = *members[2];
    master.Raise(5, "slot", KeptForRoom, int32_t{1});
    player.Raise(5, "character", KeptForSender, int32_t{2});
    player.Raise(6, "snapshot", KeptForRoom, int32_t{3});
    master.Raise(1, "sent", ToAll);
    Await([&] { return hostile.Heard.size() == 4 && master.Heard.size() == 3; });
    EXPECT_THAT(hostile.Take(), testing::UnorderedElementsAre("1>slot", "2>character", "2>snapshot", "1>sent"));
    master.Take();

    for (const std::vector<int>& owners : {std::vector<int>{}, {1}, {2}, {RoomActor}}) {
        hostile.Raise(0, "", Removal(owners));
        for (const int32_t key : {1, 2, 3}) {
            hostile.Raise(0, "", Removal(owners), key);
            hostile.Raise(5, "forged", Removal(owners), key);
        }
    }
    hostile.Raise(6, "forged", KeptForRoom, int32_t{3});
    master.Raise(0, "", Removal({2}));
    hostile.Raise(1, "done", ToAll);
    ExpectHeard(master, {"3>forged", "3>done"});

    Witness& late = Connect("E");
    late.Client.JoinRoom("r");
    ExpectHeard(late, {"joined r", "0>slot", "2>character", "0>snapshot", "0>forged"});

    // The master changes the room's own, whoever sent them; a sender its own.
    player.Raise(5, "", Removal({RoomActor}), int32_t{1});
    master.Raise(6, "", Removal({RoomActor}), int32_t{3});
    player.Raise(5, "", Removal({}), int32_t{2});
    player.Client.LeaveRoom();
    ExpectHeard(master, {"enter 4", "leave 2"});
    Witness& later = Connect("D");
    later.Client.JoinRoom("r");
    ExpectHeard(later, {"joined r", "0>slot"});
}

TEST_P(Rooms, MasterSwitchComesBeforePlayerLeftAndAnEmptyRoomDies) {
    const auto members = FillRoom(2);
    members[0]->Client.LeaveRoom();
    ExpectHeard(*members[0], {"left", "master server"});
    ExpectHeard(*members[1], {"master 2", "leave 1"});
    EXPECT_TRUE(members[1]->Client.IsMasterClient());

    members[1]->Client.Disconnect();
    ExpectHeard(*members[1], {"left", "disconnected DisconnectByClientLogic"});
    Await([&] { return _service->RoomCount() == 0; });
}

TEST_P(Rooms, SilenceEndsInATimeoutAndTheClientCanConnectAgain) {
    Start({}, 1.5);
    const auto members = FillRoom(2);
    Witness& silent = *members[1];
    silent.Client.SetKeepAliveInBackground(0);
    silent.Client.SetInBackground(true);
    silent.IsFrozen = true;
    ExpectHeard(*members[0], {"leave 2"});

    silent.IsFrozen = false;
    Await([&] { return silent.Client.State() == ClientState::Disconnected; });
    EXPECT_THAT(silent.Take(), testing::ElementsAre("left", testing::EndsWith("Timeout")));
    ASSERT_TRUE(silent.Client.ConnectToRegion("eu"));
    ExpectHeard(silent, {"master server"});

    _isServerFrozen = true;
    ExpectHeard(silent, {"disconnected ClientTimeout"});
}

TEST_P(Rooms, ShutdownUnknownRegionAndUnreachableServerEachHaveTheirCause) {
    Start({}, 1.5);
    Witness& witness = Connect("1");
    _service.reset();
    _link.reset();
    ExpectHeard(witness, {"disconnected DisconnectByServerLogic"});
    witness.Client.ConnectToRegion("moon");
    ExpectHeard(witness, {"disconnected InvalidRegion"});
    const Testing::LogCapture log;
    witness.Client.ConnectToRegion("eu");
    EXPECT_FALSE(witness.Client.ConnectToRegion("eu"));
    ExpectHeard(witness, {"disconnected ExceptionOnConnect"});
    EXPECT_TRUE(log.HasWarning("No room service answers at " + _address + " (UDP): ExceptionOnConnect"));
}

TEST_P(Rooms, BadTokensAreRefused) {
    const std::string good = _tokens.Issue("1", "app", Today + 1);
    for (const std::string& token :
         {Server::RoomTokens::WithRandomKey().Issue("1", "app", Today + 1), _tokens.Issue("1", "app", Today),
          _tokens.Issue("2", "app", Today + 1), _tokens.Issue("1", "other", Today + 1), "9" + good, std::string()}) {
        Witness& witness = Make("1", token);
        witness.Client.ConnectToBestRegion();
        ExpectHeard(witness, {"refused", "disconnected CustomAuthenticationFailed"});
    }
}

TEST_P(Rooms, PeersOverALimitAreDroppedAndTheOthersPlayOn) {
    Start({.MaxConnections = 3, .RequestsPerSecond = 50, .RequestBurst = 100, .MaxCachedEvents = 2});
    const auto members = FillRoom(3);
    // Another connection of an account that holds as much as any other: nobody's place gives way to it.
    Witness& surplus = Make("A3", _tokens.Issue("A3", "app", Today + 1));
    surplus.Client.ConnectToBestRegion();
    ExpectHeard(surplus, {"disconnected MaxCcuReached"});

    for (int i = 0; i < 1000; ++i) members[1]->Raise(1, "flood", Removal({}));
    ExpectHeard(*members[1], {"left", "disconnected DisconnectByOperationLimit"});
    for (int i = 0; i < 3; ++i) members[2]->Raise(1, "hoard", KeptForSender);
    ExpectHeard(*members[0], {"leave 2", "3>hoard", "3>hoard", "leave 3"});
}

// The address checker keeps what was freed for a while, to catch late use of it.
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

// One account, in a room of its own on each connection, fills each cache as far as a room takes.
TEST_P(Rooms, OneAccountsCachesAreCappedAcrossRoomsAndTheirMemoryGoesWithThem) {
    // Large enough to be seen in the process's memory.
    const Server::RoomLimits limits{.MaxRoomsPerAccount = 4,
                                    .BytesPerSecond = 1e9,
                                    .ByteBurst = 1e9,
                                    .MaxCachedBytes = 4 << 20,
                                    .MaxCachedBytesPerAccount = 8 << 20};
    Start(limits);
    const std::string event(60000, 'x');
    const size_t eventsPerRoom = limits.MaxCachedBytes * 9 / 10 / (event.size() + 1024);
    const size_t before = ResidentBytes();
    std::vector<Witness*> hostiles;
    for (int room = 0; room < 4; ++room) {
        Witness& hostile = *hostiles.emplace_back(&Connect("A"));
        hostile.Client.CreateRoom(Engine::Format("r{0}", room), {});
        ExpectHeard(hostile, {"created", Engine::Format("joined r{0}", room)});
        // Until the service drops it.
        for (size_t i = 0; i < eventsPerRoom && hostile.Client.InRoom(); ++i) {
            EventTable table;
            table.Set(EventTable::PayloadKey, std::string_view(event));
            table.Set(4, int32_t(i));
            hostile.Client.RaiseEvent(5, &table, KeptForRoom, true);
            if (i % 8 == 0) Step();
        }
        EventTable done;
        done.Set(EventTable::PayloadKey, std::string_view("done"));
        hostile.Client.RaiseEvent(1, &done, ToAll, true);
        Await([&] { return !hostile.Client.InRoom() || !hostile.Heard.empty(); });
    }
    const size_t held = _service->CachedBytes();
    EXPECT_LE(held, limits.MaxCachedBytesPerAccount);
    EXPECT_GT(held, limits.MaxCachedBytesPerAccount / 2);
    EXPECT_GT(_service->RoomCount(), 0u);

    for (Witness* hostile : hostiles) hostile->Client.Disconnect();
    Await([&] { return _service->RoomCount() == 0; });
    EXPECT_EQ(_service->CachedBytes(), 0u);
    if (FreedMemoryGoesBack) {
        EXPECT_LT(ResidentBytes(), before + held / 2);
    }
}

// Each entry sends the cache again, which a client that takes nothing would leave piled up in the service.
TEST_P(Rooms, EnteringARoomWithAFullCacheAgainAndAgainEndsInADrop) {
    Start({.BytesPerSecond = 1e9, .ByteBurst = 1e9});
    Witness& host = *FillRoom(1)[0];
    const std::string event(60000, 'x');
    for (int32_t i = 0; i < 15; ++i) host.Raise(5, event, KeptForRoom, i);
    host.Raise(1, "done", ToAll);
    ExpectHeard(host, {"1>done"});

    Witness& visitor = Connect("B");
    for (int entry = 0; entry < 12 && visitor.Client.IsConnected(); ++entry) {
        visitor.Client.JoinRoom("r");
        Await([&] { return visitor.Client.InRoom() || !visitor.Client.IsConnected(); });
        if (visitor.Client.InRoom()) visitor.Client.LeaveRoom();
        Await([&] {
            return visitor.Client.State() == ClientState::ConnectedToMasterServer || !visitor.Client.IsConnected();
        });
    }
    Await([&] { return !visitor.Client.IsConnected(); });
    EXPECT_THAT(visitor.Take(), testing::Contains("disconnected DisconnectByOperationLimit"));
    EXPECT_EQ(_service->ConnectionCount(), 1u);
}

TEST_P(Rooms, DamagedPacketsCostOnlyTheirSenderTheConnection) {
    const Testing::LogCapture log;
    Witness& bystander = *FillRoom(1)[0];
    MessagePack::Buffer buffer;
    EventTable table;
    table.Set(4, std::string_view("key"));
    Wire::Encode(buffer, Wire::RaiseEvent{1, true, Removal({7, 300})});
    Wire::AppendContent(buffer, &table);
    const std::vector<uint8_t> valid = buffer.ToVector();

    Engine::Random random(1);
    for (size_t attempt = 0; attempt < 60; ++attempt) {
        std::vector<uint8_t> packet = valid;
        if (attempt < valid.size()) packet.resize(attempt);
        for (size_t i = attempt % 4; attempt >= valid.size() && i < packet.size(); ++i)
            packet[i] = uint8_t(random.Next());

        const auto link = _dial(_address);
        const auto awaitLink = [&](LinkEvent::Kind kind) {
            Await([&] {
                const auto event = link->Poll();
                return event && event->Type == kind;
            });
        };
        awaitLink(LinkEvent::Kind::Connected);
        const Wire::Hello hello{Wire::ProtocolVersion, "app", "1", "B", _tokens.Issue("B", "app", Today + 1), ""};
        link->Send(ServerPeer, Wire::Encode(buffer, hello), true);
        link->Send(ServerPeer, Wire::Encode(buffer, Wire::JoinRoom{"r"}), true);
        link->Send(ServerPeer, packet, true);
        // Random bytes can spell a valid request; a second greeting ends those attempts too.
        if (attempt >= valid.size()) link->Send(ServerPeer, Wire::Encode(buffer, hello), true);
        awaitLink(LinkEvent::Kind::Closed);
    }

    EXPECT_TRUE(log.HasWarning("malformed packet"));
    bystander.Raise(1, "still here", ToAll);
    Await([&] { return bystander.Heard.back() == "1>still here"; });
    EXPECT_EQ(_service->ConnectionCount(), 1u);
}

class BusyRooms : public RoomFixture {};
INSTANTIATE_TEST_SUITE_P(, BusyRooms, testing::Values(LinkKind::Memory), [](const auto&) { return "Memory"; });

TEST_P(BusyRooms, ServiceBehindSendsInBoundedRoundsAndDropsOnlyUnreliableRelays) {
    Start({.SecondsPerRound = 0.006});
    const auto members = FillRoom(2);
    Witness &sender = *members[0], &receiver = *members[1];
    const auto raise = [&](const std::string& text, bool reliable, const RaiseEventOptions& options = {}) {
        EventTable table;
        table.Set(EventTable::PayloadKey, std::string_view(text));
        ASSERT_TRUE(sender.Client.RaiseEvent(1, &table, options, reliable));
    };
    std::vector<std::string> reliables, all;
    for (int i = 0; i < 300; ++i) {
        for (const bool reliable : {true, false}) {
            all.push_back(Engine::Format("1>{0}{1}", reliable ? "r" : "u", i));
            if (reliable) reliables.push_back(all.back());
            raise(all.back().substr(2), reliable);
        }
        if (i == 150) raise("kept", false, KeptForRoom);
    }
    sender.Client.Pump();

    _secondsPerReading = 0.001;
    EXPECT_TRUE(_service->Service());
    receiver.Client.Pump();
    const size_t firstRound = receiver.Heard.size();
    EXPECT_GT(firstRound, 0u);
    EXPECT_LT(firstRound, all.size() / 4);
    Await([&] { return !receiver.Heard.empty() && receiver.Heard.back() == reliables.back(); });
    EXPECT_FALSE(_service->Service());

    // What was heard is what was sent, in its order, with only unreliable events left out.
    std::vector<std::string> heardReliables;
    auto sent = all.begin();
    for (const std::string& heard : receiver.Heard) {
        sent = std::find(sent, all.end(), heard);
        ASSERT_NE(sent, all.end()) << heard << " out of order";
        if (heard.find(">r") != std::string::npos) heardReliables.push_back(heard);
    }
    EXPECT_EQ(heardReliables, reliables);
    EXPECT_LT(receiver.Heard.size(), all.size());

    _secondsPerReading = 0;
    receiver.Take();
    raise("on time", false);
    ExpectHeard(receiver, {"1>on time"});
    Witness& late = Connect("F");
    late.Client.JoinRoom("r");
    ExpectHeard(late, {"joined r", "0>kept"});
}

// A request that waited for its room's turn and turns out malformed costs its sender the connection, and what the
// sender had waiting behind it goes with it: nothing of it is relayed after the sender was let go.
TEST_P(BusyRooms, AWaitingRequestThatIsMalformedEndsItsSendersOtherRequests) {
    const Testing::LogCapture log;
    Start({.RelayBytesPerSecondPerRoom = 2000, .RelayBurstPerRoom = 1000});
    Witness& receiver = *FillRoom(1)[0];
    MessagePack::Buffer buffer;
    const auto link = _dial(_address);
    bool isClosed = false;
    const auto poll = [&] {
        while (const auto event = link->Poll()) isClosed = isClosed || event->Type == LinkEvent::Kind::Closed;
    };
    Await([&] {
        const auto event = link->Poll();
        return event && event->Type == LinkEvent::Kind::Connected;
    });
    const Wire::Hello hello{Wire::ProtocolVersion, "app", "1", "B", _tokens.Issue("B", "app", Today + 1), ""};
    link->Send(ServerPeer, Wire::Encode(buffer, hello), true);
    link->Send(ServerPeer, Wire::Encode(buffer, Wire::JoinRoom{"r"}), true);
    Await([&] {
        poll();
        return !receiver.Heard.empty();
    });
    EXPECT_EQ(receiver.Take(), std::vector<std::string>{"enter 2"});

    const auto raise = [&](const std::string& text) {
        EventTable table;
        table.Set(EventTable::PayloadKey, std::string_view(text));
        Wire::Encode(buffer, Wire::RaiseEvent{1, true, ToAll});
        Wire::AppendContent(buffer, &table);
        return buffer.ToVector();
    };
    for (int i = 0; i < 60; ++i) link->Send(ServerPeer, raise(Engine::Format("before {0}", i)), true);
    std::vector<uint8_t> malformed = raise("malformed");
    malformed.resize(malformed.size() - 4);
    link->Send(ServerPeer, malformed, true);
    for (int i = 0; i < 60; ++i) link->Send(ServerPeer, raise(Engine::Format("after {0}", i)), true);
    link->Flush();
    Await([&] {
        poll();
        return isClosed;
    });
    for (int step = 0; step < 100; ++step) Step();

    EXPECT_TRUE(log.HasWarning("malformed packet"));
    const std::vector<std::string> heard = receiver.Take();
    EXPECT_THAT(heard, testing::Contains("2>before 59"));
    EXPECT_THAT(heard, testing::Contains("leave 2"));
    for (const std::string& line : heard) EXPECT_EQ(line.find("after"), std::string::npos) << line;
    EXPECT_EQ(_service->ConnectionCount(), 1u);
}

TEST_P(BusyRooms, ServiceAtWorkAllTheTimeRefusesNewRoomsButServesTheOldOnes) {
    const Testing::LogCapture log;
    // Of the three readings of the clock in a quiet round, two are at work.
    Start({.MostBusyShareForNewRooms = 0.5});
    Witness& host = *FillRoom(1)[0];
    Witness& guest = Connect("B");
    Witness& founder = Connect("C");

    _secondsPerReading = 0.1;
    for (int step = 0; step < 20; ++step) Step();
    founder.Client.CreateRoom("s", {});
    ExpectHeard(founder, {"create ServerFull"});
    EXPECT_TRUE(log.HasWarning("refused a new room"));
    guest.Client.JoinRoom("r");
    ExpectHeard(guest, {"joined r"});
    ExpectHeard(host, {"enter 2"});

    _secondsPerReading = 0;
    for (int step = 0; step < 250; ++step) Step();
    founder.Client.CreateRoom("s", {});
    ExpectHeard(founder, {"created", "joined s"});
}

// A stranger may ask for rooms as fast as it can while the service is busy; each refusal must not be a line.
TEST_P(BusyRooms, RoomsRefusedWhileBusyWriteAFewLinesAndTheirCount) {
    const Testing::LogCapture log;
    Start({.Warnings = {.Burst = 3, .LinesPerMinute = 0, .SummarySeconds = 1}, .MostBusyShareForNewRooms = 0.5});
    FillRoom(1);
    Witness& stranger = Connect("B");
    _secondsPerReading = 0.1;
    for (int step = 0; step < 20; ++step) Step();
    constexpr int Asked = 100;
    for (int i = 0; i < Asked; ++i) {
        stranger.Client.CreateRoom("s" + std::to_string(i), {});
        ExpectHeard(stranger, {"create ServerFull"});
    }

    const auto written = [&] {
        std::pair<int, int> lines{0, 0};
        for (const std::string& line : log.Warnings) {
            int more = 0;
            lines.first += line.find("refused a new room") != line.npos;
            if (std::sscanf(line.c_str(), "New rooms that the busy room service refused: %d more", &more) == 1)
                lines.second += more;
        }
        return lines;
    };
    Await([&] { return written().first + written().second == Asked; });
    EXPECT_EQ(written().first, 3);
    _secondsPerReading = 0;
}

class Relay : public RoomFixture {};
INSTANTIATE_TEST_SUITE_P(, Relay, testing::Values(LinkKind::Memory), [](const auto&) { return "Memory"; });

// A sender is judged by what it sends, and a receiver by whether it takes what it is sent within the link's time-out:
// what the link says waits for one member costs that member alone, and never those who send to it.
TEST_P(Relay, AReceiverThatDoesNotTakeWhatItIsSentIsTheOneThatGoes) {
    struct Case {
        std::string Name;
        Backlog Waiting;
        bool IsDropped;
        bool HearsUnreliable = true;
    };
    const Case cases[] = {
        {"nothing waits", {}, false},
        {"4 MB of its senders' that it takes within 9 s", {4 << 20, 9}, false, false},
        // Its room of three may send it 27 MB in the link's time-out, besides 14 MB of caches.
        {"nearly what its room could have sent it within the time-out", {40 << 20, 9}, false, false},
        {"a little that waited the link's time-out", {1000, DefaultTimeoutSeconds}, true},
        {"more than its room could have sent it within the time-out", {64 << 20, 1}, true, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Name);
        _witnesses.clear();
        Start({});
        Witness& sender = Connect("A1", "1", "10.0.0.1");
        Witness& honest = Connect("A2", "1", "10.0.0.2");
        Witness& receiver = Connect("A3", "1", "10.0.0.3");
        sender.Client.CreateRoom("r", {});
        Await([&] { return sender.Client.InRoom(); });
        for (Witness* joiner : {&honest, &receiver}) {
            joiner->Client.JoinRoom("r");
            Await([&] { return joiner->Client.InRoom(); });
        }
        Await([&] { return sender.Client.CurrentRoom()->PlayerCount() == 3; });
        for (Witness* member : {&sender, &honest, &receiver}) member->Take();

        _network->SetBacklog("10.0.0.3", each.Waiting);
        for (const bool reliable : {true, false}) {
            EventTable table;
            table.Set(EventTable::PayloadKey, std::string_view(reliable ? "reliable" : "unreliable"));
            ASSERT_TRUE(sender.Client.RaiseEvent(1, &table, {}, reliable));
        }
        for (const double end = _virtualTime + 1; _virtualTime < end;) Step();

        const std::vector<std::string> left =
            each.IsDropped ? std::vector<std::string>{"leave 3"} : std::vector<std::string>{};
        EXPECT_EQ(sender.Take(), left);
        std::vector<std::string> heard{"1>reliable", "1>unreliable"};
        heard.insert(heard.end(), left.begin(), left.end());
        EXPECT_EQ(honest.Take(), heard);
        heard = {"1>reliable"};
        if (each.HearsUnreliable) heard.push_back("1>unreliable");
        if (each.IsDropped) heard.insert(heard.end(), {"left", "disconnected DisconnectByOperationLimit"});
        EXPECT_EQ(receiver.Take(), heard);
    }
}

// A connection outside rooms is sent the answers to what it asks and the lists of rooms, and may ask the time as often
// as its allowance lets it; where it does not take them, they wait in the link as a member's would. It is judged as a
// member is: once something has waited for it the link's time-out, it goes. Were it judged only by what waits for all
// connections together (RoomLimits::MaxBytesWaitingInTheLink), one connection that asks the time 6,000 times a second,
// each answer counted at some 280 bytes, would fill that in about 150 s.
TEST_P(Relay, AConnectionOutsideRoomsThatDoesNotTakeWhatItIsSentGoesAsAMemberWould) {
    struct Case {
        std::string Name;
        Backlog Waiting;
        bool IsDropped;
    };
    const Case cases[] = {
        {"what it takes within 9 s", {4 << 20, 9}, false},
        {"a little that waited the link's time-out", {1000, DefaultTimeoutSeconds}, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Name);
        _witnesses.clear();
        Start({});
        Witness& receiver = Connect("A3", "1", "10.0.0.3");
        receiver.Client.JoinLobby();
        Await([&] { return !receiver.Heard.empty(); });
        receiver.Take();
        _network->SetBacklog("10.0.0.3", each.Waiting);
        for (const double end = _virtualTime + 1; _virtualTime < end;) Step();
        const std::vector<std::string> heard = each.IsDropped
                                                   ? std::vector<std::string>{"disconnected DisconnectByOperationLimit"}
                                                   : std::vector<std::string>{};
        EXPECT_EQ(receiver.Take(), heard);
    }
}

// What a receiver sends back to say that it took something waits behind whatever else arrived: while strangers keep
// the service from taking all of it, the time that the receiver seems behind is the service's, and only the rest of it
// counts against the receiver.
TEST_P(Relay, TheTimeInWhichTheServiceWasBehindCountsAgainstNoReceiver) {
    struct Case {
        std::string Name;
        double SecondsBehindFlooded;  // Of the last seconds before the receiver is found behind.
        double SecondsBehind;
        bool IsDropped;
    };
    const Case cases[] = {
        {"the time-out, in all of which the service was behind", 11, DefaultTimeoutSeconds, false},
        {"the time-out and 3 s more, in 2 s of which the service was behind", 2, DefaultTimeoutSeconds + 3, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Name);
        _witnesses.clear();
        Start({});
        Witness& sender = Connect("A1", "1", "10.0.0.1");
        Witness& receiver = Connect("A3", "1", "10.0.0.3");
        sender.Client.CreateRoom("r", {});
        Await([&] { return sender.Client.InRoom(); });
        receiver.Client.JoinRoom("r");
        Await([&] { return receiver.Client.InRoom(); });
        std::vector<Witness*> flooders;
        for (int number = 1; number <= 4; ++number) {
            Witness& flooder = Connect(Engine::Format("F{0}", number), "1", Engine::Format("10.0.1.{0}", number));
            flooder.Client.CreateRoom(Engine::Format("f{0}", number), {});
            Await([&] { return flooder.Client.InRoom(); });
            flooders.push_back(&flooder);
        }

        // Each round takes in what 128 requests cost, and more arrive: the service is behind in taking them, and
        // not busy enough to lose anybody for it. Twice a second it catches up, as in a flood's lulls, and hears
        // that everybody is still there.
        _secondsPerReading = 0.0005;
        const auto flood = [&](double seconds) {
            for (int step = 1; step <= seconds * 100; ++step) {
                for (Witness* flooder : flooders) {
                    for (int i = 0; i < 40; ++i) {
                        flooder->Raise(1, "flood", {ReceiverGroup::All, EventCaching::DoNotCache, {}});
                    }
                    flooder->Take();
                }
                Step();
                if (step % 50 == 0) {
                    for (int round = 0; round < 1000 && _service->Service();) ++round;
                }
            }
        };
        flood(each.SecondsBehindFlooded);
        _network->SetBacklog("10.0.0.3", {1000, each.SecondsBehind});
        flood(1);

        EXPECT_EQ(receiver.Client.IsConnected(), !each.IsDropped);
        EXPECT_TRUE(sender.Client.IsConnected());
        for (Witness* flooder : flooders) EXPECT_TRUE(flooder->Client.IsConnected());
        _secondsPerReading = 0;
    }
}

// Within the time-out, receivers that take nothing may each be made to hold what their rooms send them; together they
// hold no more than the link's bound, and what goes over it costs the block that holds the most, never an honest
// member elsewhere who is further behind.
TEST_P(Relay, WhatWaitsForAllReceiversPastItsBoundCostsTheBlockThatHoldsTheMost) {
    Server::RoomLimits limits;
    limits.MaxBytesWaitingInTheLink = 10 << 20;
    Start(limits);
    Witness& opener = Connect("A1", "1", "10.0.2.1");
    Witness& honest = Connect("A2", "1", "10.0.3.1");
    std::vector<Witness*> strangers;
    for (int number = 1; number <= 3; ++number) {
        strangers.push_back(&Connect(Engine::Format("F{0}", number), "1", Engine::Format("10.0.1.{0}", number)));
    }
    opener.Client.CreateRoom("r", {});
    Await([&] { return opener.Client.InRoom(); });
    for (Witness* joiner : strangers) joiner->Client.JoinRoom("r");
    honest.Client.JoinRoom("r");
    Await([&] { return opener.Client.CurrentRoom()->PlayerCount() == 5; });

    // 16 MB in all, 12 MB of it for one block's three; the honest members have waited longer.
    for (int number = 1; number <= 3; ++number) {
        _network->SetBacklog(Engine::Format("10.0.1.{0}", number), {4 << 20, 2});
    }
    for (const std::string from : {"10.0.2.1", "10.0.3.1"}) _network->SetBacklog(from, {2 << 20, 5});
    for (const double end = _virtualTime + 1; _virtualTime < end;) Step();

    const auto isGone = [](const Witness* each) { return each->Client.State() == ClientState::Disconnected; };
    EXPECT_EQ(std::ranges::count_if(strangers, isGone), 2);
    EXPECT_FALSE(isGone(&opener));
    EXPECT_FALSE(isGone(&honest));
    EXPECT_EQ(opener.Client.CurrentRoom()->PlayerCount(), 3);
}

TEST(RoomTokenKey, IsKeptForItsOwnerAloneAndUsedAgain) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(Engine::Profile::Folder()) / "server";
    const std::string token = Server::RoomTokens::LoadOrCreate(folder).Issue("1", "app", 2);
    EXPECT_TRUE(Server::RoomTokens::LoadOrCreate(folder).Verify(token, "1", "app", 1));
    EXPECT_EQ(fs::status(folder / "room_token.key").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

}
}
