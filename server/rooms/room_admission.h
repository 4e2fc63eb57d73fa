// What the room service lets each connection, address, block and account have of it: its tables (connections, those
// waiting to authenticate, rooms), how each account stands at each address, the work that each asks of the service,
// what each account's events take in the rooms' caches; and, from what the link measures, what waits there for each.
// It answers with verdicts and keeps its own books; the service carries the verdicts out (drops, rooms that give way,
// events let go) and tells it what happened. One thread drives it, as it does the service.
#pragma once

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/admission.h"
#include "platform/base/pace.h"
#include "platform/online/rooms/link/link.h"

namespace Server {

struct RoomLimits;
class Room;

class RoomAdmission {
public:
    using Place = Engine::Admission::Place;
    using Verdict = Engine::Admission::Verdict;

    // What the connections of one address group, or of one block, asked of the service, as the busy limits weigh it.
    struct Load {
        int Connections = 0;
        double Work = 0;  // In the second being measured.
        double LastWork = 0;
    };

    struct RoomSeat;
    // The rooms whose caches hold events of an account, by their places: the oldest first.
    using CacheHoldings = std::map<Place, const RoomSeat*>;

    // One connection as the unit knows it, from its link's first word to its drop.
    struct Connection {
        Online::PeerId Id;
        std::string Address;       // Its group; empty for a connection of this process.
        std::string Block;         // Its group's block; empty with it.
        std::string Account = {};  // Empty until authenticated.
        double WaitingSince = 0;   // When it was let wait to authenticate.
        Load* AtAddress = nullptr;
        Load* InBlock = nullptr;
        double Work = 0, LastWork = 0;  // As its address's.
        RoomSeat* Seat = nullptr;       // Of the room that it is in.
        // Until when it plays a match, as far as the events that it raised in rooms earned it (see Raised), and until
        // when its account's first lobby at its address lasts, once it has raised an event (NaN before).
        double PlaysUntil = -std::numeric_limits<double>::infinity();
        double LobbyUntil = std::numeric_limits<double>::quiet_NaN();
        // Its account's entry of the rooms that hold its events, once it has cached; the unit resets it as the entry
        // goes.
        CacheHoldings* CachesHolding = nullptr;
    };

    // `limits` are the service's, which outlive the unit.
    explicit RoomAdmission(const RoomLimits& limits);

    // A new connection, counted at its address and block from now until it is forgotten.
    Connection& Connect(Online::PeerId id, std::string addressGroup);
    // Whether a connection that has just connected may wait to authenticate, as the account whose sign-in its link
    // named (empty for none), and whose places among those waiting give way to it. Where it may, it waits from now,
    // and those named no longer do.
    Verdict AdmitStranger(Connection& connection, const std::string& signedInAs, double now);
    // Whether the connection may take a place among the authenticated as the account, and whose places give way to it.
    // Where it may, it holds the place from now, and those named no longer do; their accounts are remembered at their
    // addresses. Where it may not, a remembered account stays remembered for no longer than before. A connection in
    // play gives way only where that evens the shares (Engine::Admission::IsInPlay).
    Verdict Authenticate(Connection& connection, const std::string& account, double now);
    // What the connection asks of the service: one call for each datagram or request, as it reaches the service or the
    // door, in the measure of WorkOf.
    void CountWork(Connection& connection, double work) {
        connection.Work += work;
        connection.AtAddress->Work += work;
        connection.InBlock->Work += work;
    }
    // What the connection was refused for before its welcome (a refused token, another protocol, a request malformed
    // or out of turn, too many requests) is charged to its address and its block. Where either is past its pace,
    // names the connection's address, with how long the link is to shut it out: until one more refusal is earned back
    // at both. Nothing for one already welcomed, or of this process.
    using ShutOuts = std::vector<std::pair<std::string, double>>;
    ShutOuts Refused(const Connection& connection, double now);
    // The connection, not welcomed yet, was refused a place (MaxCcuReached) as `account`, or as none where that is
    // empty: charged as Refused charges it, and to the account, whose refusals for want of a place have a pace of their
    // own (RoomLimits::RefusalBurstPerAccount), counted only while within it: past it, the account does not pass a
    // shut door (AdmitAtTheShutDoor) until one more is earned back.
    ShutOuts RefusedAPlace(const Connection& connection, const std::string& account, double now);
    // A request from the address group knocked at the door that the link shuts to it: whether it passes for the
    // sign-in that it names, that of `account` (empty where none holds), while the account's refusals for want of a
    // place are within their pace. One that does not pass is charged as a refusal, though its address and block then
    // owe no more than one burst of their pace beyond it, so that a stranger who keeps at it keeps his own door shut a
    // while longer, and no more. Either way, the check counts `work` as a connection's that went without a welcome.
    struct DoorVerdict {
        bool Passes = false;
        ShutOuts ShutOut = {};
    };
    DoorVerdict AdmitAtTheShutDoor(const std::string& addressGroup, const std::string& account, double work,
                                   double now);
    // A datagram's or a request's work: one, and one more for each KB in it.
    static double WorkOf(size_t bytes) { return 1 + static_cast<double>(bytes) / 1024; }
    // The connection holds nothing from now, and its record goes; what it asked without a welcome goes from its
    // address's and its block's work.
    void Forget(Online::PeerId id);

    size_t StrangerCount() const { return _waiting.PlaceCount(); }
    // The connections that have waited to authenticate for longer than they may (RoomLimits::SecondsToAuthenticate).
    // Changes nothing.
    std::vector<Online::PeerId> VerdictForStrangersPastTheirTime(double now) const;

    // A room's place in the table of rooms, held by the connection that opened it, from its opening until it closes.
    struct RoomSeat {
        Engine::Admission::Place Place = 0;
        const Server::Room* Room = nullptr;
        double LastRaisedAt = 0;  // When a member last raised an event, or it opened.
        double Rank = 0;          // In the table of rooms, as last reckoned.
        // Where each account that cached in it last did so from, for when it has left.
        std::map<std::string, Engine::Claimant, std::less<>> CacheHolders = {};
        std::optional<Online::PeerId> LastCacheHolder = {};  // The connection that wrote one of them last.
        std::vector<const Connection*> Members = {};
    };
    // Why a connection may not open a room now, in the order asked: its account is in as many rooms as it may, the
    // table of rooms has no place for it, the service is busy, or its account opens rooms too often.
    enum class Opening : uint8_t { Allowed, AccountHasItsRooms, NoPlace, Busy, TooOften };
    struct OpeningVerdict {
        Opening Answer = Opening::Allowed;
        Verdict Rooms = {};  // Where it is allowed: whose rooms give way to it.
        explicit operator bool() const { return Answer == Opening::Allowed; }
    };
    // Whether `opener` may open a room now, and whose rooms give way to it. Where the table of rooms refuses it, an
    // account remembered there stays so for no longer than before; where rooms must give way, the rooms are ranked anew
    // by their quiet first. Else changes nothing. A room in play gives way only where that evens the shares.
    OpeningVerdict AskToOpen(const Connection& opener, double now);
    // The room that gives way to a newcomer's, where it still holds its place: its opener's account is remembered
    // there, and the place is free from now. False where it held none.
    bool RoomGivesWay(Place room, double now);
    // The room holds its place from now, for the opener, until it is emptied or closed; the opening counts against
    // its account's pace. The room outlives its seat.
    RoomSeat& Opened(const Connection& opener, const Room& room, double now);
    // A member raised an event in its room; it plays a match a little longer (RoomLimits::EventsPerSecondInPlay).
    void Raised(Connection& member, double now);
    // Its last member left: its place is free.
    void Emptied(Place room) { _roomSeats.Table.Remove(room); }
    // It is gone, and its seat with it, also from the rooms that hold each account's events.
    void Closed(Place room);
    // The connection is in the room from now, until it leaves.
    void Entered(Connection& connection, RoomSeat& seat);
    void Left(Connection& connection);

    // What a busy service sheds: the connections to drop, and for each address that loses some, how many it keeps.
    struct Shedding {
        std::vector<Online::PeerId> Drop;
        std::vector<std::pair<std::string, int>> Kept;
    };
    // A room's cache. Each account's share of a full cache is the even share of those in the room (its limit over the
    // members), and of an account that has left, the even share of the members and of those who left events in it.
    // What an account holds beyond its share is its place in the cache's table, which makes room by the one rule of
    // Engine::Admission, this process's places weighed like any other's. So an account that is within its share,
    // present or gone, never gives way, whatever the others filled the cache with: a departed master's world stays,
    // and the one who fills the cache pays. Of two that hold as much beyond their shares, the one that holds more in
    // all goes first.
    //
    // The connection is about to cache in the room: where it caches from is kept for when it has left, and the room
    // is among those that hold its account's events.
    void Caches(RoomSeat& seat, const Room& room, Connection& sender);
    // Whether `added` more of the sender's, as the cache counts it, fits in the room's cache; where it does not, whose
    // events go first, after which the cache is weighed again; where nobody's may go, the sender is refused.
    struct CacheVerdict {
        bool Fits = false;
        std::string GivesWay = {};  // Empty where the sender is refused.
    };
    CacheVerdict CacheVerdictFor(const RoomSeat& seat, const Room& room, const Connection& sender, size_t added) const;
    // Whether `added` more of the sender's, as the cache counts it, fits in what its account's events may take in the
    // caches of all rooms together (RoomLimits::MaxCachedBytesPerAccount), and where it does not, the rooms that the
    // account has left whose caches let its events go first, the oldest rooms first: strangers who keep open the rooms
    // that a player played in cannot make what he left there cost him his next room. Where even that is not enough,
    // they go all the same, and the sender is refused. Changes nothing; it is asked before the room's own cache is
    // weighed.
    struct AccountCacheVerdict {
        bool Fits = false;
        std::vector<Place> LetGo = {};  // Rooms, by their places.
    };
    AccountCacheVerdict AccountCacheVerdictFor(const Connection& sender, size_t added) const;
    // The account's events left the room's cache.
    void EvictedFromCache(RoomSeat& seat, const std::string& account);

    // What waits in the link for a connection, as the link measures it.
    struct Waiting {
        size_t Bytes = 0;
        double Seconds = 0;  // For how long the oldest of it has waited.
        // Of that time, how long the service was behind in taking what arrived, a receiver's receipts among it.
        double SecondsTheServiceWasBehind = 0;
    };
    using MeasureWaiting = std::function<Waiting(Online::PeerId)>;
    // The receivers to drop, the members of rooms first, in the order of their rooms and of their entries: those that
    // have not taken what they were sent within the link's time-out, less the time in which the service was behind
    // (that time is the service's, not the receiver's), in a room or outside rooms, and the members for whom more
    // waits than their rooms' allowance and the caches' could have sent them in that time (see
    // RoomLimits::MaxWaitingBytesPerSenderBeforeUnreliable). Changes nothing.
    std::vector<Online::PeerId> VerdictForReceiversBehind(const MeasureWaiting& measure, double timeoutSeconds) const;
    // Where more waits in the link for all connections together than it may hold
    // (RoomLimits::MaxBytesWaitingInTheLink), those whose waiting bytes give way, by the one rule of Engine::Admission:
    // of the block, the address and the account that hold the most, the longest behind first; never this process's own.
    // Changes nothing.
    std::vector<Online::PeerId> VerdictForTheLinksBound(const MeasureWaiting& measure) const;

    // At the end of each second measured, with the share of it that the service spent at work: what each asked in it
    // is the last second's, and a new one begins. Where the service was busy, what the addresses that made it so asked
    // beyond their share in those seconds is shed; the connections named count as gone from what is left.
    Shedding EndSecond(double busyShare, double seconds);
    // Of the last whole second.
    double BusyShare() const { return _busyShare; }
    // Whether the busy service may open a new room for the connection: while what the shedding leaves keeps it busy,
    // nobody's, and else only those of the blocks and addresses within their even shares.
    bool MayOpenWhileBusy(const Connection& connection) const;
    // Forgets the standings of accounts that hold nothing and are remembered nowhere, as far as they are kept.
    void ForgetStandings(double now);
    // Forgets the paces of openings and of refusals that are all earned back.
    void ForgetPaces(double now);

private:
    // A table of places that fills and knows accounts, and how each account stands at each address, for the order in
    // which its places there give way.
    struct Seats {
        struct Standing {
            double Since = 0;            // When it first held a place there, as far as it is kept.
            int GaveWay = 0;             // How often one of its places there gave way.
            double RememberedUntil = 0;  // While it counts there as holding the places that gave way.
            double KeptUntil = 0;        // After it holds nothing there.
            // When it first raised an event there (NaN before), from which its first lobby there lasts.
            double FirstRaisedAt = std::numeric_limits<double>::quiet_NaN();
        };
        Engine::Admission Table;
        std::map<std::pair<std::string, std::string>, Standing> Standings;  // By address group and account.
    };

    // The connections that would be shed so that each block and each address asks no more than that, and what all
    // would ask after that.
    std::pair<std::vector<Online::PeerId>, double> ShedDownTo(double perBlock, double perAddress) const;
    // The largest share that, given to each of those that ask for more, keeps their work within the target.
    static double EvenShare(const std::map<std::string, Load, std::less<>>& loads, double target);

    // Which of the places of those that hold as much gives way first, the highest: an account's places at an address
    // that gave way the most often, then, of those, what has held its place there the longest (for a room, whose
    // members have raised nothing for the longest).
    static double Rank(int gaveWay, double since) { return gaveWay * 1e12 - since; }
    // An account remembered where its places gave way is forgotten there once its time is up, before it is weighed.
    static void Recall(Seats& seats, const Engine::Claimant& who, double now);
    // The rank in `seats` of a new place of `who`.
    double RankIn(Seats& seats, const Engine::Claimant& who, double now);
    // Before the place is removed: its account is remembered at its address.
    void GiveWayIn(Seats& seats, Place place, double now);
    void ForgetStandings(Seats& seats, double now);
    // Ranks each room anew in the table of rooms by how long its members have raised nothing, before room is made.
    void RankRoomsByQuiet();
    double RoomRank(const RoomSeat& seat, const Engine::Claimant& opener) const;
    // Whether it plays a match (see RoomLimits::EventsPerSecondInPlay): while it has earned more than a second ahead,
    // so that an event now and then plays none, or its account's first lobby at its address lasts. A room, while a
    // member in it does.
    static bool IsInPlay(const Connection& connection, double now) {
        return connection.PlaysUntil > now + 1 || connection.LobbyUntil > now;
    }
    static bool IsInPlay(const RoomSeat& seat, double now);
    // The rooms that connections of the account are in.
    size_t RoomCountOf(const std::string& account) const;
    // What may wait in the link for a member of the room, by what the room and the caches may send it within the
    // link's time-out.
    size_t MostWaitingFor(const RoomSeat& seat, double timeoutSeconds) const;

    const RoomLimits& _limits;
    std::map<Online::PeerId, Connection> _connectionsById;
    std::multimap<std::string, const Connection*, std::less<>> _byAccount;  // The authenticated.
    std::map<std::string, Load, std::less<>> _addressLoads;
    std::map<std::string, Load, std::less<>> _blockLoads;
    // The connections that have not authenticated yet, ranked by age; the authenticated ones; the rooms open, held by
    // the connections that opened them.
    Engine::Admission _waiting;
    Seats _connections;
    Seats _roomSeats;
    std::map<Place, RoomSeat> _rooms;
    // By account, of every account that has cached in a room still open.
    std::map<std::string, CacheHoldings, std::less<>> _cachesHolding;
    Place _lastRoomPlace = 0;
    // What connections that went without a welcome asked, in the second being measured and in the last.
    double _unwelcomedWork = 0;
    double _lastUnwelcomedWork = 0;
    // Charges a refusal to the address group and its block, at the door no further than a burst beyond the pace.
    ShutOuts Charge(const std::string& address, double now, bool isAtTheDoor = false);

    // The address groups and blocks whose connections were refused lately, by group or block.
    std::map<std::string, Engine::Pace, std::less<>> _refusalPaces;
    // The accounts refused a place lately.
    std::map<std::string, Engine::Pace, std::less<>> _placeRefusalPaces;
    // The accounts that opened rooms lately. One whose allowance has grown back whole is forgotten.
    std::map<std::string, Engine::Pace, std::less<>> _openingPaces;
    double _busyShare = 0;
    // While busy: the even share of work of an address and of a block, and whether what the shedding leaves keeps
    // the service busy.
    double _evenShare = 0;
    double _blockEvenShare = 0;
    bool _staysBusy = false;
};

}
