// The admission unit's verdicts on what the service holds for its connections: their time to authenticate, what waits
// in the link for receivers, and what an account's events take in the caches of all rooms. Each question is asked of
// the unit alone, with what the link or the rooms would report.

#include "server/rooms/room_admission.h"

#include <gtest/gtest.h>

#include <list>

#include "platform/online/rooms/link/memory_link.h"
#include "server/rooms/room.h"
#include "server/rooms/room_service.h"

namespace Server {
namespace {

using Online::PeerId;
using Waiting = RoomAdmission::Waiting;

class Verdicts : public testing::Test {
protected:
    // Welcomed at the address (empty for this process) as the account.
    RoomAdmission::Connection& Welcome(PeerId id, const std::string& address, const std::string& account) {
        RoomAdmission::Connection& connection = _unit.Connect(id, address);
        EXPECT_TRUE(_unit.AdmitStranger(connection, {}, 0));
        EXPECT_TRUE(_unit.Authenticate(connection, account, 0));
        return connection;
    }

    Room& Open(RoomAdmission::Connection& opener) {
        Room& room = _rooms.emplace_back(*_link, "r" + std::to_string(_rooms.size() + 1), Online::RoomOptions{});
        _seats[&room] = &_unit.Opened(opener, room, 0);
        return room;
    }

    int Enter(RoomAdmission::Connection& connection, Room& room) {
        _unit.Entered(connection, *_seats.at(&room));
        return room.Enter(connection.Id, connection.Account, connection.Account);
    }

    void Leave(RoomAdmission::Connection& connection, Room& room, int actor) {
        _unit.Left(connection);
        room.Leave(actor);
    }

    // One event of `bytes` that stays in the cache after its sender leaves, as the service lets it in.
    void Cache(RoomAdmission::Connection& sender, Room& room, int actor, size_t bytes) {
        _unit.Caches(*_seats.at(&room), room, sender);
        MessagePack::Buffer content;
        Online::Wire::AppendContent(content, std::string_view(std::string(bytes, 'x')));
        Online::Wire::RaiseEvent event{.EventCode = 1};
        event.Options.Caching = Online::EventCaching::AddToRoomCacheGlobal;
        room.Raise(actor, event, content.ToVector());
    }

    RoomLimits _limits;
    RoomAdmission _unit{_limits};
    Online::MemoryNetwork _network{[] { return 0.0; }};
    std::unique_ptr<Online::ILink> _link = _network.Listen();
    std::list<Room> _rooms;
    std::map<const Room*, RoomAdmission::RoomSeat*> _seats;
};

// A connection may wait 30 s to authenticate; once it has, it no longer waits.
TEST_F(Verdicts, AStrangerGoesOnceItHasWaitedLongerThanItMayToAuthenticate) {
    std::vector<RoomAdmission::Connection*> connections;
    for (const auto& [id, at] : {std::pair<PeerId, double>{1, 0}, {2, 0}, {3, 5}}) {
        connections.push_back(&_unit.Connect(id, "10.0.0.1"));
        EXPECT_TRUE(_unit.AdmitStranger(*connections.back(), {}, at));
    }
    EXPECT_TRUE(_unit.Authenticate(*connections[1], "A2", 1));
    EXPECT_EQ(_unit.VerdictForStrangersPastTheirTime(30), std::vector<PeerId>{});
    EXPECT_EQ(_unit.VerdictForStrangersPastTheirTime(31), std::vector<PeerId>{1});
    EXPECT_EQ(_unit.VerdictForStrangersPastTheirTime(36), (std::vector<PeerId>{1, 3}));
}

// What a receiver's link reports waiting for it, against the link's time-out of 10 s. The time in which the service was
// behind in taking what arrived is the service's, and what waits beyond what its room and the caches could have sent
// it in that time is its own: a room of two may send each member 41 MB, and the caches 14 MB. A connection in the
// lobby is judged by the time-out alone, as what it is sent there is bounded by what it asks.
TEST_F(Verdicts, AReceiverIsBehindByWhatItLeftWaitingItself) {
    constexpr size_t RoomOfTwoSends = 55 << 20;
    struct Case {
        std::string Name;
        Waiting Measured;
        std::vector<PeerId> Behind;
    };
    const Case cases[] = {
        {"takes what it is sent", {64 << 10, 0.1, 0}, {}},
        {"the oldest waited the time-out", {1000, 10, 0}, {2, 3}},
        {"the service was behind for a little of it", {1000, 10, 0.5}, {}},
        {"the service was behind for most of 30 s", {1000, 30, 20.5}, {}},
        {"as much as its room could have sent it", {RoomOfTwoSends, 1, 0}, {}},
        {"more than its room could have sent it", {RoomOfTwoSends + 1, 1, 0}, {2}},
    };
    RoomAdmission::Connection& sender = Welcome(1, "10.0.0.1", "A1");
    RoomAdmission::Connection& receiver = Welcome(2, "10.0.0.2", "A2");
    Welcome(3, "10.0.0.3", "A3");  // In the lobby.
    Room& room = Open(sender);
    Enter(sender, room);
    Enter(receiver, room);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Name);
        const auto measure = [&](PeerId id) { return id == 1 ? Waiting{} : each.Measured; };
        EXPECT_EQ(_unit.VerdictForReceiversBehind(measure, 10), each.Behind);
    }
}

// Past the bound of what waits for everybody together, the block that holds the most of it pays, the longest behind of
// it first, and never this process, however much waits for its own.
TEST_F(Verdicts, PastTheLinksBoundTheHeaviestBlockGivesWayTheLongestBehindFirst) {
    _limits.MaxBytesWaitingInTheLink = 14 << 20;
    const std::map<PeerId, Waiting> measured{
        {1, {4 << 20, 1}}, {2, {4 << 20, 3}}, {3, {4 << 20, 2}},  // One stranger's block.
        {4, {2 << 20, 5}},                                        // A player who waits longer.
        {5, {8 << 20, 9}},                                        // This process.
        {6, {}},
    };
    for (const PeerId id : {1, 2, 3}) Welcome(id, "10.0.1." + std::to_string(id), "F" + std::to_string(id));
    Welcome(4, "10.0.2.1", "P");
    Welcome(5, "", "S");
    Welcome(6, "10.0.3.1", "Q");
    const auto measure = [&](PeerId id) { return measured.at(id); };
    EXPECT_EQ(_unit.VerdictForTheLinksBound(measure), (std::vector<PeerId>{2, 3}));

    _limits.MaxBytesWaitingInTheLink = 22 << 20;
    EXPECT_EQ(_unit.VerdictForTheLinksBound(measure), std::vector<PeerId>{});
}

// A player left events in three rooms that stay open, and still plays in the second on another device. Past what his
// account's events may take in all caches, what he left in the rooms that he has left goes, the oldest first and no
// more than his next event needs; where that is not enough, he is refused.
TEST_F(Verdicts, AnAccountPastItsCachesLetsGoOfWhatItLeftTheOldestRoomsFirst) {
    RoomAdmission::Connection& player = Welcome(1, "10.0.0.1", "P");
    RoomAdmission::Connection& otherDevice = Welcome(2, "10.0.0.2", "P");
    RoomAdmission::Connection& stranger = Welcome(3, "10.0.9.1", "S");
    size_t held = 0;  // In each room, as its cache counts it.
    for (int number = 1; number <= 3; ++number) {
        Room& room = Open(stranger);
        Enter(stranger, room);
        const int actor = Enter(player, room);
        Cache(player, room, actor, 15 << 10);
        held = room.CachedBy("P").Held.Bytes;
        if (number == 2) Enter(otherDevice, room);
        Leave(player, room, actor);
        _unit.Left(stranger);  // He keeps it open.
    }
    Room& next = Open(player);
    Enter(player, next);

    struct Case {
        std::string Name;
        size_t Limit;
        std::vector<RoomAdmission::Place> LetGo;
        bool Fits;
    };
    const Case cases[] = {
        {"within its limit", 4 * held, {}, true},
        {"one room's worth past it", 3 * held, {1}, true},
        {"more than the rooms that it left hold", 3 * held / 2, {1, 3}, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Name);
        _limits.MaxCachedBytesPerAccount = each.Limit;
        const RoomAdmission::AccountCacheVerdict verdict = _unit.AccountCacheVerdictFor(player, held);
        EXPECT_EQ(verdict.LetGo, each.LetGo);
        EXPECT_EQ(verdict.Fits, each.Fits);
    }

    // Once the oldest has let go, the next question weighs what is left.
    _limits.MaxCachedBytesPerAccount = 3 * held;
    _unit.EvictedFromCache(*_seats.at(&_rooms.front()), "P");
    _rooms.front().EvictFromCache("P");
    EXPECT_TRUE(_unit.AccountCacheVerdictFor(player, held).LetGo.empty());
}

}
}
