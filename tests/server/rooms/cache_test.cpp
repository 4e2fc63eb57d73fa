// Strangers who fill a room's cache, or keep open the rooms whose caches hold what a player left there: what is
// refused is the account that holds the most, and never an honest member, who caches the creation of every entity.

#include "server/rooms/event_cache.h"
#include "tests/server/rooms/room_fixture.h"

namespace Online {
namespace {

const RaiseEventOptions ToEveryone{ReceiverGroup::All, EventCaching::DoNotCache, {}};
const RaiseEventOptions CachedForSender{ReceiverGroup::Others, EventCaching::AddToRoomCache, {}};
const RaiseEventOptions CachedForRoom{ReceiverGroup::Others, EventCaching::AddToRoomCacheGlobal, {}};

// On the game's clock: none of this is about time.
class Caches : public RoomFixture {
protected:
    // Caches `count` events of `bytes` each, and waits until the service has taken them, or dropped the sender. What
    // the sender heard before is forgotten.
    void Hoard(Witness& sender, size_t count, size_t bytes, const RaiseEventOptions& options = CachedForRoom) {
        sender.Take();
        const std::string text(bytes, 'h');
        for (size_t i = 0; i < count && sender.Client.InRoom(); ++i) {
            sender.Raise(5, text, options, static_cast<int32_t>(i));
            if (i % 8 == 7) Step();
        }
        if (!sender.Client.InRoom()) return;
        const std::string done = Engine::Format("{0}>done", sender.Client.CurrentRoom()->LocalActor());
        sender.Raise(1, "done", ToEveryone);
        Await([&] { return !sender.Client.InRoom() || std::ranges::count(sender.Heard, done) > 0; });
    }

    // How many events of `bytes` surely go into the room's cache before it is full: the service counts each at most
    // what its content may take, and the content holds a few bytes around the text.
    size_t Fits(size_t bytes, size_t limit) const {
        const size_t each = Server::EventCache::FootprintOf(bytes + 12);
        const size_t cached = _service->CachedBytes();
        return cached + each > limit ? 0 : (limit - cached - each) / each + 1;
    }

    // Tops the room's cache up with events of `bytes` until one more would not fit.
    void TopUp(Witness& sender, size_t bytes, size_t limit) {
        for (size_t count = Fits(bytes, limit); count > 0 && sender.Client.InRoom(); count = Fits(bytes, limit)) {
            Hoard(sender, count, bytes);
        }
    }

    Witness& Enter(const std::string& id, const std::string& room = "r") {
        Witness& witness = Connect(id);
        witness.Client.JoinRoom(room);
        Await([&] { return witness.Client.InRoom(); });
        return witness;
    }

    void Leave(Witness& witness) {
        witness.Client.LeaveRoom();
        Await([&] { return witness.Client.State() == ClientState::ConnectedToMasterServer; });
    }

    // What a newcomer to the room is sent from its cache, as "sender>size" for each event.
    std::vector<std::string> CacheSeenBy(const std::string& id, const std::string& room = "r") {
        Witness& late = Enter(id, room);
        for (int step = 0; step < 20; ++step) Step();
        std::vector<std::string> seen;
        for (const std::string& heard : late.Take()) {
            const size_t mark = heard.find('>');
            if (mark != heard.npos) seen.push_back(heard.substr(0, mark + 1) + std::to_string(heard.size() - mark - 1));
        }
        Leave(late);
        return seen;
    }
};
INSTANTIATE_TEST_SUITE_P(, Caches, testing::Values(LinkKind::Memory), [](const auto&) { return "Memory"; });

// Two accounts cache big events for the room, as much as each may, and a third tops the cache up with small ones.
// Whether the two stay or leave, the opener's next entity (a hundred bytes) and a second member's still go in; the
// one dropped, if any, is the account that holds the most.
TEST_P(Caches, AFullCacheCostsTheAccountThatHoldsTheMostAndNeverAnHonestMember) {
    const Server::RoomLimits limits;
    for (const bool strangersLeave : {true, false}) {
        SCOPED_TRACE(strangersLeave ? "the strangers left" : "the strangers stayed");
        _witnesses.clear();
        Start(limits);
        const auto honest = FillRoom(2);
        Witness &opener = *honest[0], &member = *honest[1];
        const std::vector<Witness*> hoarders{&Enter("5001"), &Enter("5002")};
        for (Witness* hoarder : hoarders) {
            Hoard(*hoarder, 29, 30000);
            ASSERT_TRUE(hoarder->Client.InRoom());
            if (strangersLeave) Leave(*hoarder);
        }
        Witness& topper = Enter("5003");
        TopUp(topper, 40, limits.MaxCachedBytes);
        ASSERT_TRUE(topper.Client.InRoom());
        ASSERT_GT(_service->CachedBytes() + Server::EventCache::FootprintOf(100), limits.MaxCachedBytes);
        topper.Raise(1, "last", ToEveryone);
        Await([&] { return std::ranges::count(member.Heard, "5>last") > 0; });
        for (Witness* each : honest) each->Take();

        // Each creates an entity.
        opener.Raise(5, std::string(100, 's'), CachedForSender, int32_t{1});
        member.Raise(5, std::string(100, 's'), CachedForSender, int32_t{2});
        for (Witness* each : honest) each->Raise(1, "done", ToEveryone);
        Await([&] { return !opener.Client.InRoom() || std::ranges::count(opener.Heard, "2>done") > 0; });
        for (int step = 0; step < 5; ++step) Step();
        const auto heard = member.Take();
        std::cout << (strangersLeave ? "Strangers who left" : "Strangers who stay") << ": the opener "
                  << (opener.Client.InRoom() ? "stays" : "is dropped") << ", and the second member hears "
                  << testing::PrintToString(heard) << "\n";
        ASSERT_TRUE(opener.Client.InRoom());
        ASSERT_TRUE(member.Client.InRoom());
        // Of the two that hold the most, one goes, with everything that it cached.
        std::vector<std::string> expected;
        if (!strangersLeave) expected.push_back("leave 3");
        expected.insert(expected.end(), {"1>" + std::string(100, 's'), "1>done", "2>done"});
        EXPECT_EQ(heard, expected);
        EXPECT_TRUE(topper.Client.InRoom());
        EXPECT_EQ(hoarders[1]->Client.InRoom(), !strangersLeave);

        const auto seen = CacheSeenBy("F");
        EXPECT_EQ(std::ranges::count(seen, "1>100"), 1);
        EXPECT_EQ(std::ranges::count(seen, "2>100"), 1);
        EXPECT_EQ(std::ranges::count(seen, "0>30000"), 29) << "one of the two hoards goes";
        EXPECT_LE(_service->CachedBytes(), limits.MaxCachedBytes);
    }
}

// The same through the number of events: the account that holds the most of them goes, whether it left or stays.
TEST_P(Caches, AFullCountOfEventsCostsTheAccountThatHoldsTheMost) {
    Start({.MaxCachedEvents = 60});
    const auto honest = FillRoom(2);
    Witness &opener = *honest[0], &member = *honest[1];
    Hoard(opener, 5, 10, CachedForSender);
    Witness& departed = Enter("5001");
    Hoard(departed, 30, 10);
    Leave(departed);
    Witness& stranger = Enter("5002");
    Hoard(stranger, 25, 10);
    ASSERT_EQ(_service->CachedEventCount(), 60u);

    Hoard(opener, 6, 10, CachedForSender);
    ASSERT_TRUE(opener.Client.InRoom());
    EXPECT_EQ(_service->CachedEventCount(), 11u + 25u) << "what the account that left held goes";
    Hoard(stranger, 24, 10);
    ASSERT_EQ(_service->CachedEventCount(), 60u);
    member.Take();
    Hoard(opener, 7, 10, CachedForSender);
    EXPECT_TRUE(opener.Client.InRoom());
    EXPECT_FALSE(stranger.Client.InRoom());
    ASSERT_FALSE(member.Heard.empty());
    EXPECT_EQ(member.Heard.front(), "leave 4");
    EXPECT_EQ(_service->CachedEventCount(), 18u) << "the one that stays goes with what it cached";
}

// Strangers who come one after another each leave a little less than the master holds, until the cache is full: the
// master, within its share of the cache, is not the one refused.
TEST_P(Caches, StrangersWhoEachLeaveALittleCannotMakeTheMasterTheHeaviest) {
    const Server::RoomLimits limits{.MaxCachedBytes = 256 << 10};
    Start(limits);
    Witness& master = *FillRoom(2)[0];
    Hoard(master, 10, 3000);
    int visitors = 0;
    for (; Fits(500, limits.MaxCachedBytes) > 0; ++visitors) {
        Witness& visitor = Enter(Engine::Format("{0:X}", 0x6000 + visitors));
        Hoard(visitor, std::min<size_t>(29, Fits(500, limits.MaxCachedBytes)), 500);
        ASSERT_TRUE(visitor.Client.InRoom());
        Leave(visitor);
    }
    Witness& stranger = Enter("5001");
    TopUp(stranger, 40, limits.MaxCachedBytes);
    ASSERT_TRUE(stranger.Client.InRoom());
    const size_t before = _service->CachedBytes();

    Hoard(master, 2, 100, CachedForSender);
    std::cout << visitors << " strangers who each left less than the master holds: the master "
              << (master.Client.InRoom() ? "stays" : "is dropped") << "\n";
    ASSERT_TRUE(master.Client.InRoom());
    EXPECT_LT(_service->CachedBytes(), before);
    const auto seen = CacheSeenBy("F");
    EXPECT_EQ(std::ranges::count(seen, "0>3000"), 10);
    EXPECT_EQ(std::ranges::count(seen, "1>100"), 2);
}

// The master of a room of strangers caches the creation of its 60 entities, as the game does, and leaves; the 15
// strangers then cache small events in turn, each as many as its even share of the cache holds (its limit over the
// members in the room), from one address, from addresses of one block, and from blocks of their own, until the cache
// is full and then some. Each is within its share, and so is what the master left: the one who fills the cache
// pays, and a late joiner gets all 60 of the master's.
TEST_P(Caches, StrangersWithinTheirShareLeaveTheWorldOfAMasterWhoLeft) {
    const Server::RoomLimits limits;
    constexpr int Strangers = 15;
    const std::vector<std::pair<const char*, const char*>> strangersAt{
        {"one address", "10.9.0.1"}, {"one block", "10.9.0.{0}"}, {"blocks of their own", "10.{0}.0.1"}};
    for (const auto& [where, address] : strangersAt) {
        SCOPED_TRACE(where);
        _witnesses.clear();
        Start(limits);
        Witness& master = Connect("A1", "1", "10.1.0.1");
        master.Client.CreateRoom("r", {});
        Await([&] { return master.Client.InRoom(); });
        std::vector<Witness*> strangers;
        for (int i = 0; i < Strangers; ++i) {
            strangers.push_back(&Connect(Engine::Format("{0:X}", 0x5000 + i), "1", Engine::Format(address, 100 + i)));
            strangers.back()->Client.JoinRoom("r");
            Await([&] { return strangers.back()->Client.InRoom(); });
        }
        Hoard(master, 60, 200);
        ASSERT_EQ(_service->CachedEventCount(), 60u);
        Leave(master);

        const std::string event(256, 'h');
        const size_t before = _service->CachedBytes();
        Hoard(*strangers[0], 1, event.size());
        const size_t each = _service->CachedBytes() - before;
        const size_t share = limits.MaxCachedBytes / Strangers;
        size_t raised = 1;
        for (size_t round = 1; round < share / each; ++round) {
            for (Witness* stranger : strangers) {
                if (!stranger->Client.InRoom()) continue;
                stranger->Raise(5, event, CachedForRoom, static_cast<int32_t>(round));
                ++raised;
            }
            Step();
        }
        for (int step = 0; step < 20; ++step) Step();
        const auto inRoom = std::ranges::count_if(strangers, [](Witness* each) { return each->Client.InRoom(); });
        const auto masters = std::ranges::count(CacheSeenBy("F"), "0>200");
        std::cout << "Strangers at " << where << " raised " << raised << " events of " << each
                  << " bytes in the cache, each within its share of " << share << ", " << inRoom << " of " << Strangers
                  << " are still in the room, and a late joiner gets " << masters << " of the master's 60\n";
        EXPECT_EQ(masters, 60);
        EXPECT_GE(inRoom, Strangers - 2) << "the filler pays, and only it";
        EXPECT_LE(_service->CachedBytes(), limits.MaxCachedBytes);
    }
}

// Strangers keep open the rooms in which a player played and left what a room keeps of him; when what he left would
// take his account past its share of all caches, it goes, oldest room first, and he plays on in his next room.
TEST_P(Caches, WhatAPlayerLeftInRoomsThatStrangersKeepGoesBeforeHeIsRefused) {
    const Server::RoomLimits limits{.MaxCachedBytesPerAccount = 64 << 10};
    Start(limits);
    for (int room = 1; room <= 3; ++room) {
        Witness& keeper = Connect(Engine::Format("500{0}", room));
        keeper.Client.CreateRoom(Engine::Format("k{0}", room), {});
        Await([&] { return keeper.Client.InRoom(); });
    }
    Witness& player = Connect("B");
    for (int room = 1; room <= 3; ++room) {
        player.Client.JoinRoom(Engine::Format("k{0}", room));
        Await([&] { return player.Client.InRoom(); });
        Hoard(player, 3, 5000);
        ASSERT_TRUE(player.Client.InRoom());
        Leave(player);
    }
    player.Client.CreateRoom("mine", {});
    Await([&] { return player.Client.InRoom(); });
    Hoard(player, 1, 5000, CachedForSender);
    ASSERT_TRUE(player.Client.InRoom());
    EXPECT_EQ(CacheSeenBy("F", "mine"), std::vector<std::string>{"1>5000"});
    EXPECT_EQ(CacheSeenBy("F", "k1"), std::vector<std::string>{});
    EXPECT_EQ(CacheSeenBy("F", "k2"), std::vector<std::string>(3, "0>5000"));
}

// A connection that caches in a room that closes, and then in a new one, is counted with its account's other
// connections there as before: what it cached first went with its room, and what it caches next counts again.
TEST_P(Caches, AnAccountsShareIsCountedAcrossItsConnectionsAfterItsRoomCloses) {
    const Server::RoomLimits limits{.MaxRoomsPerAccount = 4, .MaxCachedBytesPerAccount = 64 << 10};
    Start(limits);
    Witness& first = Connect("A");
    first.Client.CreateRoom("gone", {});
    Await([&] { return first.Client.InRoom(); });
    Hoard(first, 3, 5000);
    Leave(first);
    for (int step = 0; step < 3; ++step) Step();
    ASSERT_EQ(_service->RoomCount(), 0u);

    first.Client.CreateRoom("kept", {});
    Await([&] { return first.Client.InRoom(); });
    Hoard(first, 7, 5000);
    ASSERT_TRUE(first.Client.InRoom());
    Witness& second = Connect("A");
    second.Client.CreateRoom("other", {});
    Await([&] { return second.Client.InRoom(); });
    Hoard(second, 7, 5000);
    // The account's first room holds what it may not let go, since it is there.
    EXPECT_FALSE(second.Client.InRoom());
    EXPECT_TRUE(first.Client.InRoom());
    EXPECT_LE(_service->CachedBytes(), limits.MaxCachedBytesPerAccount);
}

}
}
