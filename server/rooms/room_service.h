// The room service: authenticates peers, matches them into rooms and relays their events. It knows nothing of the game
// and is the same code over either link. One thread drives it.
#pragma once

#include <deque>
#include <limits>
#include <list>

#include "platform/base/admission.h"
#include "platform/base/log_throttle.h"
#include "platform/base/pace.h"
#include "platform/online/rooms/link/udp_link.h"
#include "server/matches/hosted_matches.h"
#include "server/rooms/room.h"
#include "server/rooms/room_admission.h"
#include "server/token/room_tokens.h"

namespace Server {

// A peer that goes over a limit is dropped; everybody else plays on.
struct RoomLimits {
    // Connections that have authenticated. Every table of the service that fills (these connections, those waiting to
    // authenticate, the rooms, a room's cache) is kept by the admission unit (RoomAdmission), and makes room by the one
    // rule of Engine::Admission (platform/base/admission.h). As many again may wait to authenticate, a restart's crowd
    // coming back at once; when they are all taken, a new connection takes the place of the oldest of the block that
    // holds the most of them.
    int MaxConnections = 1024;
    size_t MaxRooms = 256;
    // A player may play on a few devices at once, and comes back before the service notices that the old connection
    // went. Rooms are those in which the account has a connection, counted when it opens one.
    int MaxConnectionsPerAccount = 4;
    int MaxRoomsPerAccount = 2;
    // Rooms that connections from one address (as Engine::AddressGroup counts it) opened, for as long as they stay
    // open: so that strangers with many accounts at a few addresses leave most rooms to everybody else, however
    // they come and go. A household, or a school behind one address, plays in a few rooms. The process itself has no
    // such limit.
    int MaxRoomsPerAddress = 16;
    // So for the rooms that connections from one block of addresses opened (as Engine::AddressBlock counts it: an
    // IPv4 /24, an IPv6 /48): a stranger who holds many addresses holds them in a few blocks, and a whole block opens
    // four addresses' worth, a quarter of the rooms. A carrier's NAT or a campus puts its players behind a few
    // addresses of one block, and they play in far fewer rooms than that.
    int MaxRoomsPerBlock = 64;
    // Where its address, its block or the whole service holds all the rooms that it may, a newcomer's room takes the
    // place of another by that rule: so a block's only room never gives way while another block holds more, and
    // strangers who keep their rooms alive with an event now and then keep none of them for that. Of those that hold
    // as much, the room of an account whose rooms there gave way before goes first, then the one whose members have
    // raised no event for the longest. Its members leave it, hear that they did, and keep their connections.
    // Rooms that one account may open, earned over time: a player who opens a room, leaves it at once and tries
    // again opens a few in a minute, and a stranger could otherwise open and close thousands a second.
    double RoomOpeningsPerSecondPerAccount = 1.0 / 3;
    double RoomOpeningBurst = 20;
    // Over UDP: handshakes under way, with the connections that the service closed and whose other end has not
    // acknowledged it yet (past this, the oldest is let go for a new request); and how long one may take.
    int MaxHalfOpenConnections = 256;
    double SecondsToConnect = 5;
    // Authenticated connections from one address (as Engine::AddressGroup counts it), and from one block of addresses
    // (as Engine::AddressBlock counts it: a stranger may hold many addresses of one block, so it holds a few
    // addresses' worth). A school, a cafe or a carrier's address may have a few dozen players behind it. Past either, a
    // connection that authenticates takes the place of another by that rule, or is refused: so a stranger's accounts
    // make room for the players who share his address, however few connections each holds.
    int MaxConnectionsPerAddress = 32;
    int MaxConnectionsPerBlock = 128;
    // An account whose connection gave way at an address counts there for this long as holding it still, so that a
    // stranger who comes back at once does not take in turn the place that his gave way to; its tries while it is
    // refused do not make that last longer, so that a player who keeps trying, as the game's client does, comes back
    // once it is up. How often its places there gave way is kept for
    // the longer time, for as long as it holds none there: its places go first of those that hold as much (see
    // RoomAdmission::Rank).
    double SecondsAPlaceThatGaveWayCounts = 120;
    double SecondsAStandingIsKept = 3600;
    // A connection plays a match while it raises events in its room faster than this: each event that it raises earns
    // it 1 / EventsPerSecondInPlay s in play, up to SecondsAMatchIsInPlay ahead, and it is in play while it has more
    // than a second of that ahead, which it keeps as it leaves the room. A room is in play while a member in it is.
    // While its match runs, a client of the game raises some hundred events a second for each character that it moves
    // (the master also those of the bots), so that a second of play fills what it may earn, which lasts it through a
    // death, a quiet moment and the menu between two matches; in the lobby before a match it raises a few. A place in
    // play gives way only where that evens the shares, and never to even the addresses of a block (see
    // Engine::Admission): a player with one connection at an address, in a match, with other players or alone with the
    // game's bots, never gives way to an account that holds none there, nor a match's room to one that opened none.
    double EventsPerSecondInPlay = 4;
    double SecondsAMatchIsInPlay = 30;
    // In the lobby before a match its client raises too few events to earn a place in play: some 10 to 25 in 25 s,
    // up to 10 s apart. So an account's connections at an address are in play, too, for this long after its first
    // event there, whatever they raise: a player's first lobby there. An account has it once at each address, for as
    // long as its standing there is kept (SecondsAStandingIsKept), so that a stranger's fresh accounts have a minute
    // each and no more, and his accounts that came back do not.
    double SecondsAFirstLobbyIsInPlay = 60;
    // Connections from one address, and from one block, that have not authenticated yet: a new one takes the place of
    // the oldest there, or of the oldest of the heaviest address of its block. One whose link named a sign-in with its
    // handshake waits as that account's (as many as MaxConnectionsPerAccount), and gives way only where its account
    // holds the most there: so that a stranger's connections that never greet the service, from a player's own
    // address, make room from each other and not from the player, however late his greeting comes. A player
    // authenticates within a round trip of connecting, and a class that starts the game at once, or comes back
    // together after a restart, connects over some tens of them.
    int MaxStrangersPerAddress = 16;
    int MaxStrangersPerBlock = 64;
    // Over UDP: handshakes under way, and closings that the other end has not acknowledged, from one address and from
    // one block, besides the connections above. A new request takes the place of the oldest there.
    int MaxHalfOpenPerAddress = 16;
    int MaxHalfOpenPerBlock = 64;
    // Over UDP: new requests to connect, each with the proof of its address, from one address and from one block. Each
    // begins a handshake, which costs the link about what a dozen datagrams that it reads do (some 17 µs of its thread
    // on the release build, with these places), so that one socket could otherwise keep the link busy whole. Past
    // either, a request is refused at the door for the cost of a glance. An address may ask 2,000 a second, some 3 %
    // of the link's thread: twice the silent connections a second at a player's own address beside which he must keep
    // his place. A block may ask four addresses' worth, as for its rooms, above what a flood of unfinished handshakes
    // from a block and a player there who connects again and again ask together. A player's request takes one, two
    // at a shut door, and one more only where his library sends it again after it was lost.
    double NewRequestsPerSecondPerAddress = 2000;
    double NewRequestBurstPerAddress = 256;
    double NewRequestsPerSecondPerBlock = 8000;
    double NewRequestBurstPerBlock = 1024;
    // An address that asks no more than this is refused only for its own requests, never for its block's: a class
    // of 12 behind one address that comes back together, five times over, and then one of them every few seconds, so
    // that a stranger at a few addresses of a block keeps none of its other addresses' players out.
    double ModestRequestsPerSecond = 8;
    double ModestRequestBurst = 64;
    // A client that runs fifteen bots sends about 2000 a second, and catches up in a burst after a long frame.
    double RequestsPerSecond = 6000;
    double RequestBurst = 30000;
    // Of what one connection sends. A player of a full room sends about 4 KB a second, a master with fifteen bots some
    // ten times that, and a scene that loads holds back a few seconds of it.
    double BytesPerSecond = 256 << 10;
    double ByteBurst = 1 << 20;
    // What the caches of the rooms that one connection enters may send it. A room of the game holds up to 240 KB.
    double CacheBytesPerSecond = 1 << 20;
    double CacheBurst = 4 << 20;
    // What of one connection waits for its room's turn.
    size_t MaxWaitingBytesPerConnection = 2 << 20;
    // Per room, as are the bytes. A full room of the game holds some 350 events in 240 KB, counted as the cache counts
    // them. A full cache makes room from the account that holds the most beyond its share, what it left there
    // included: a member's share is the limit over the members in the room (1,250 events and 128 KB in a room of
    // sixteen), and an account's that left, the limit over the members and those who left events there.
    size_t MaxCachedEvents = 20000;
    size_t MaxCachedBytes = 2 << 20;
    // What the events that one account sent may take in the caches of all rooms together, also after it left them;
    // past it, what it left in rooms that it has left goes first. A master of a full room holds some 30 KB.
    size_t MaxCachedBytesPerAccount = 1 << 20;
    double SecondsToAuthenticate = 30;
    // How often each kind of warning that strangers can cause is written: dropped peers, refused rooms. Strangers can
    // make the service drop thousands of peers a second, which would otherwise fill the log; the rest are counted.
    Engine::Log::ThrottleRate Warnings;
    // A round of work sends what it has relayed after this long at most, even when more waits, so that the clients
    // keep hearing the service while it is behind. On the game's clock, which stands still within a frame, a count of
    // events bounds the round instead.
    double SecondsPerRound = 0.004;
    // In each turn of a round, every room with events waiting relays this many bytes to its members, counted once for
    // each receiver, its members taking turns event by event: a room that floods itself waits for its own events, and
    // the others go on as before.
    double RelayBytesPerTurn = 64 << 10;
    // What one room may relay, counted as above; a room within it is served as its requests come. A full room of the
    // game relays about 1 MB a second. Beyond this, its members' requests wait, until those who send the most are
    // dropped for what waits of theirs. Each member has an even share of it of its own, in which its requests are
    // relayed as they come whatever the others send: a member of a full room sends at most a tenth of its share.
    double RelayBytesPerSecondPerRoom = 8 << 20;
    double RelayBurstPerRoom = 2 << 20;
    // A sender is judged by what it sends, against the allowances above, whatever its receivers take; a receiver by
    // whether it takes what its room sends it within the link's time-out, whatever its senders send, and not counting
    // the time in which the service was behind in taking what arrived, its receipts among it. A member for whom
    // something has waited in the link that long, unsent or unacknowledged, is dropped, however much of the rest it
    // takes; so is one for whom more waits than its room's allowance and the caches' could have sent it in that time.
    // An honest player's link takes what it is sent within a round trip, and one that holds everything for a while
    // ends at the link's time-out anyway. Only an unreliable event is not relayed to a receiver for whom this much of
    // its sender's waits already, since the next one replaces it.
    size_t MaxWaitingBytesPerSenderBeforeUnreliable = 64 << 10;
    // What may wait in the link for all receivers together. Past it, those who hold the most of it go, by block,
    // address and account, the longest behind first. Within the time-out a receiver may be made to hold what its
    // room's other members send it in that time (up to 3.5 MB of each, by the allowances above, and 10 MB in all in a
    // room of four), so that a stranger whose 128 connections of one block send to each other and take nothing could
    // make the link hold some 1.3 GB. A match of the game sends each member some 64 KB a second.
    size_t MaxBytesWaitingInTheLink = 256 << 20;
    // Past this share of the last second spent at work, the service is busy: reliable events beyond what it can relay
    // only pile up, until every room fails together. The cost falls on the blocks and addresses whose requests made
    // it so. What each address, and each block, asked of it in that second is weighed (a request, and one more for
    // each KB in it), and for each the even share found that would keep the service at `BusyShareAfterShedding` (what
    // those that ask less leave to those that ask more). A block that asked for more loses its connections that asked
    // the most, down to its share or to `WorkThatABlockKeeps` a second, whichever is more; then so does an address,
    // down to its share or to `WorkThatAnAddressKeeps` (as much as one connection may always send, or three masters of
    // full rooms with their bots). Where that would leave the service busy still, as when strangers at many addresses
    // each ask for just that much, they go down to `WorkThatABlockAlwaysKeeps` and `WorkThatAnAddressAlwaysKeeps`
    // (what a master with fifteen bots sends) instead. A block keeps four addresses' worth, since a stranger who
    // holds a block holds its 256 addresses, and a carrier's NAT or a campus puts many players behind a few of them.
    // The process itself loses none. New rooms are refused to the blocks and addresses over their even share, and
    // to everybody while what is left would keep the service busy still, as when a crowd of players who each ask
    // little fills it.
    double MostBusyShareForNewRooms = 0.9;
    double BusyShareAfterShedding = 0.5;
    double WorkThatAnAddressKeeps = 6000;
    double WorkThatAnAddressAlwaysKeeps = 2000;
    double WorkThatABlockKeeps = 24000;
    double WorkThatABlockAlwaysKeeps = 8000;
    // For this long after it lost connections so, the link lets an address connect no more than it kept
    // (ILink::HoldBack): else the strangers' clients come straight back, and the service is busy again before it has
    // measured a second. The other addresses of its block connect as before, and are shed in their turn where they
    // ask too much; a player at that address who was dropped with the strangers gets in again after it.
    double SecondsAShedAddressIsHeldBack = 30;
    // What the service refuses a connection for before it is welcomed (a made-up or expired token, another protocol,
    // a request malformed or out of turn) is charged to its address and to its block. Past either pace, the link
    // refuses the new requests of that address before the handshake (ILink::ShutOut) until one more refusal is earned
    // back at both, and the connections welcomed there play on, and the block's other addresses connect as before: a
    // stranger who sends made-up hellos as fast as he can is refused one a second at an address, and four in a block. A
    // school whose players' tokens all expired at once is refused once for each of them, as many as the address may
    // hold, twice over; players who reconnect after a drop are welcomed, and cost nothing. What connections that go
    // without a welcome asked counts against none of those at their address or block, where a busy service sheds.
    // A request whose link named a sign-in whose token holds passes the shut door (ILink::CheckAtTheDoor): a player
    // who shares the address of a stranger who keeps it shut comes in, new or after a drop, as before; one that names
    // a made-up sign-in is refused there, and charged, though an address and a block then owe no more than one burst
    // beyond the pace. A connection refused for want of a place (MaxCcuReached) is charged here too, and to its
    // account at a pace of its own: past `RefusalBurstPerAccount`, an account passes a shut door no more often than
    // `RefusalsPerSecondPerAccount`, so that a stranger's accounts that come straight back each time they are refused
    // cost the service a few connections a second, while a player who tries again, as the game does after its
    // "Connection lost" box, is let through at least that often, and comes in once a place is his.
    double RefusalBurstPerAddress = 64;
    double RefusalsPerSecondPerAddress = 1;
    double RefusalBurstPerBlock = 256;
    double RefusalsPerSecondPerBlock = 4;
    double RefusalBurstPerAccount = 8;
    double RefusalsPerSecondPerAccount = 0.25;

    // What a UDP listener for the service takes.
    Online::UdpAdmission Admission() const;
};

struct RoomServiceClocks {
    Online::TimeSource Seconds;            // What clients get as the server time.
    std::function<int64_t()> UnixSeconds;  // What tokens expire by.
};

class RoomService {
public:
    // Writes down in `matches` every room that it hosts, for the backend that pays their results.
    RoomService(Online::ILink& link, RoomTokens tokens, RoomServiceClocks clocks, RoomLimits limits = {},
                MatchRecord matches = {});
    RoomService(const RoomService&) = delete;
    RoomService& operator=(const RoomService&) = delete;
    ~RoomService();

    // Handles what has arrived and sends the answers: requests outside rooms at once, and those in rooms by turns. True
    // when it stopped at the round's bound with more to do.
    bool Service();

    size_t ConnectionCount() const { return _peers.size(); }
    // Connections that have not authenticated yet.
    size_t StrangerCount() const { return _admission.StrangerCount(); }
    size_t RoomCount() const { return _rooms.size(); }
    size_t CachedEventCount() const;
    size_t CachedBytes() const;
    // Of the last whole second, spent at work.
    double BusyShare() const { return _admission.BusyShare(); }

private:
    // Players meet only those of their own application and game version.
    using Partition = std::pair<std::string, std::string>;

    struct Peer;

    struct HostedRoom {
        Partition Audience;
        Server::Room Room;
        std::vector<Peer*> Members = {};
        size_t NextMember = 0;  // Whose turn it is while it is congested.
        size_t Waiting = 0;     // Requests of its members.
        // Bytes that it may still relay, earned over time.
        Engine::Pace Allowance = {0, std::numeric_limits<double>::infinity(), 0};
        bool HasTaken = false;  // Requests of its members came in this round.
        bool IsBehind = false;  // At the end of the last round, requests of its members waited in the link.
        MatchRecord::MatchId Match = 0;
        RoomAdmission::RoomSeat* Seat = nullptr;  // In the table of rooms, held by the connection that opened it.
    };

    struct Peer {
        Online::PeerId Id;
        // What it may send, in requests and in bytes, and what the caches of the rooms that it enters may send it.
        Engine::Pace RequestPace;
        Engine::Pace BytePace;
        Engine::Pace CachePace;
        std::string Address = {};                       // Its group; empty for a peer in this process.
        std::string Block = {};                         // Its group's block; empty with it.
        RoomAdmission::Connection* Admitted = nullptr;  // As the admission unit knows it.
        std::string UserId = {};                        // Empty until authenticated.
        std::string NickName = {};
        Partition Audience = {};
        bool InLobby = false;
        Server::Room* Room = nullptr;
        HostedRoom* Hosted = nullptr;  // The one of Room.
        int Actor = Online::RoomActor;
        // What it asked for in a room, in order, until its turn.
        std::deque<std::vector<uint8_t>> Requests = {};
        size_t RequestBytes = 0;
        double Credit = 0;  // Bytes that it may relay in its room's turns.
        // Bytes that it may relay at once, whatever its room's turns, earned over time: its even share of its room's
        // allowance.
        Engine::Pace Share = {0, std::numeric_limits<double>::infinity(), 0};
        bool IsBehind = false;  // Its requests waited at the end of the last round.
        // Its room gave way, and it has asked nothing outside rooms since: what it sent to the room before it heard of
        // that is let go.
        bool IsPutOutOfItsRoom = false;
    };

    // Each stops at the bound, and says whether it did.
    bool Take(double until, int& handled);
    bool Relay(double until, int& handled);
    void MeasureBusyShare(double roundStart);
    // Once a second while busy: drops what the unit sheds, and holds its addresses back.
    void Shed(const RoomAdmission::Shedding& shedding);
    // With what its link sent beside its handshake.
    void Accept(Online::PeerId id, Online::Bytes introduction);
    // The account whose sign-in a connection's introduction names, where its token holds; else empty.
    std::string SignedInAs(Online::Bytes introduction) const;
    // Answers the link's question at a door that it shuts to the address group (Online::DoorCheck), charging the
    // address for the check and for what does not pass (RoomAdmission::AdmitAtTheShutDoor).
    bool AdmitAtTheShutDoor(const std::string& addressGroup, Online::Bytes introduction);
    void Receive(Peer& peer, std::vector<uint8_t>& packet);
    // False when the peer is gone.
    bool Serve(Peer& peer, Online::Bytes packet);
    void ServeOutsideRooms(Online::PeerId id);
    // Whether a packet of that many bytes is within what the peer may send; then it is counted.
    bool SpendAllowance(Peer& peer, size_t bytes) const;
    // Of a request of that many bytes in the room: its bytes relayed to each member.
    static double Cost(const HostedRoom& hosted, size_t requestBytes);
    // Takes what the peer's request of that cost spends, where it may be relayed now, out of its share or of its room's
    // allowance: in the member's turn, out of its credit, or as it arrives, while nobody's requests wait. Else false,
    // and nothing is spent.
    bool TakeInTurn(HostedRoom& hosted, Peer& peer, double cost) const;
    bool TakeAtOnce(HostedRoom& hosted, Peer& peer, double cost) const;
    bool TakeOutOfShare(HostedRoom& hosted, double cost) const;
    // Gives each member its even share of the room's allowance, as members come and go; each keeps what it had
    // earned, as far as the new share holds it, and a newcomer's starts empty.
    void ShareOut(HostedRoom& hosted);
    void Handle(Peer& peer, MessagePack::Reader& reader);
    void Authenticate(Peer& peer, const Online::Wire::Hello& hello);
    void JoinLobby(Peer& peer);
    void JoinRandomRoom(Peer& peer, const Online::Wire::JoinRandomRoom& search);
    void CreateRoom(Peer& peer, const Online::Wire::CreateRoom& request);
    // Its members leave it and keep their connections. What they asked for behind it waits for ServePutOut.
    void GiveWay(HostedRoom& hosted);
    // Serves what the members of rooms that gave way asked for, once the rooms that took their places are open.
    void ServePutOut();
    void JoinRoom(Peer& peer, const std::string& name);
    void RaiseEvent(Peer& peer, MessagePack::Reader& reader);
    // Drops the receivers that the unit finds behind (RoomAdmission::VerdictForReceiversBehind), then those that give
    // way where the link holds too much for all of them (RoomAdmission::VerdictForTheLinksBound), from what the link
    // reports waiting for each. What a receiver sends back to say that it took something waits behind whatever else
    // arrived: the time in which the service was behind in taking that is the service's, not the receiver's, and is
    // reported with it. `now` is the service's clock.
    void DropReceiversBehind(double now);
    // Of the time since then, on the service's clock, as far back as it remembers.
    double SecondsTheLinkWasBehindSince(double since) const;
    // What still waits for it is let go, not sent.
    void CloseBehind(Peer& peer, std::string_view why);
    // Each drops the peer when it is the one to be refused, and says whether it may cache.
    bool MakeRoomToCache(Peer& peer, size_t contentBytes);
    // Carries out the unit's verdicts on a full cache (RoomAdmission::CacheVerdictFor): the events of the account named
    // go, and it is dropped where it is in the room; where none is named, the sender is the one refused.
    bool MakeRoomInCache(Peer& peer, size_t added);
    // Carries out the unit's verdict on the caches of all rooms (RoomAdmission::AccountCacheVerdictFor): the rooms
    // named let go of the account's events, and where that is not enough, the sender is dropped.
    bool MakeRoomForAccount(Peer& peer, size_t added);
    void Enter(Peer& peer, HostedRoom& room);
    void Leave(Peer& peer);
    void CloseEmptyRooms();
    void Drop(Peer& peer, Online::DisconnectCause cause, std::string_view why);
    // A drop for what the peer sent: before it was welcomed, it is charged to its address and block as a refusal.
    void Refuse(Peer& peer, Online::DisconnectCause cause, std::string_view why);
    // A drop of a peer not yet welcomed for want of a place, as that account or none: charged as a refusal, and to
    // the account.
    void RefuseAPlace(Peer& peer, const std::string& account, std::string_view why);
    void ShutOut(const RoomAdmission::ShutOuts& shutOuts);
    void Forget(Peer& peer);
    // Drops the connections that the unit finds past their time to authenticate.
    void DropStrangers();
    void PublishRoomLists();
    Online::Wire::RoomList ListRooms(const Partition& audience) const;
    HostedRoom* FindRoom(const Partition& audience, const std::string& name);

    template <class Message>
    void Send(const Peer& peer, const Message& message) {
        _link.Send(peer.Id, Online::Wire::Encode(_packet, message), true);
    }

    Online::ILink& _link;
    RoomTokens _tokens;
    RoomServiceClocks _clocks;
    RoomLimits _limits;
    MatchRecord _matches;
    RoomAdmission _admission{_limits};
    std::map<Online::PeerId, Peer> _peers;
    // Every peer forgotten so far, so that a request that forgot none needs no search for its sender afterwards.
    uint64_t _forgottenPeers = 0;
    // Members of rooms that gave way, whose requests wait until the newcomer's room is open.
    std::deque<Online::PeerId> _putOut;
    bool _isServingPutOut = false;
    std::list<HostedRoom> _rooms;  // Oldest first.
    std::set<Partition> _changedLists;
    double _nextUpkeep = 0;
    double _nextStandingsUpkeep = 0;
    // How long rounds have stopped with more waiting in the link, in all, and that sum at each upkeep.
    struct LinkBehindSample {
        double At;
        double SecondsBehind;
    };
    double _secondsTheLinkWasBehind = 0;
    bool _linkWasBehind = false;
    double _lastRoundStart = 0;
    std::deque<LinkBehindSample> _linkBehindHistory;
    // What allowances are earned by, since reading the clock costs more than a small event.
    double _roundStart = 0;
    bool _isBehind = false;  // The last round stopped at its bound.
    double _busySince = 0;   // When the second being measured began.
    double _busySeconds = 0;
    MessagePack::Buffer _packet;
    std::vector<Online::PeerId> _receivers;
    Online::Wire::RaiseEvent _raised;  // Every event is read into this one.
    // On the clock of the round, which a warning does not read again.
    Engine::Log::Throttle _dropWarnings{"Peers that the room service dropped", _limits.Warnings,
                                        [this] { return _roundStart; }};
    Engine::Log::Throttle _refusalWarnings{"New rooms that the busy room service refused", _limits.Warnings,
                                           [this] { return _roundStart; }};
};

}
