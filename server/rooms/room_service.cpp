#include "server/rooms/room_service.h"

#include <malloc.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <tuple>

#include "platform/base/address.h"
#include "platform/base/format.h"
#include "platform/base/log.h"

namespace Server {

using namespace Online;

namespace {

constexpr double UpkeepIntervalSeconds = 0.25;
// The standings of accounts at addresses are many more than the places, and what they keep lasts minutes.
constexpr double StandingsUpkeepIntervalSeconds = 5;
// How far back the service remembers when it was behind in taking what arrived; a receiver behind for longer has the
// time before that counted against it in full.
constexpr double LinkBehindHistorySeconds = 60;
constexpr double BusyShareSeconds = 1;
// Under a flood, Service still has to return to its caller, also on a clock that stands still while it works.
constexpr int MaxEventsPerService = 50000;
// Reading the clock costs more than handling a small event.
constexpr int EventsBetweenClockReadings = 32;
// A room that closes with more than this in its cache hands the freed memory back to the system.
constexpr size_t CacheBytesWorthTrimming = 256 << 10;
// What relaying a request costs beyond its bytes, counted in bytes.
constexpr size_t RequestOverheadBytes = 64;
// Of the notice of a newcomer to a room, about, and more than its departure's.
constexpr size_t EntryBytes = 128;

// What a full table's verdict tells the one refused, and the one whose place gave way, by the level that was full.
std::string_view RefusedConnection(Engine::AdmissionLevel full) {
    switch (full) {
        case Engine::AdmissionLevel::Account: return "its account has as many connections as it may";
        case Engine::AdmissionLevel::Address:
            return "its address has its most connections, and no account there holds more than its own";
        case Engine::AdmissionLevel::Block:
            return "its block of addresses has its most connections, and no address or account there holds more than "
                   "its own";
        case Engine::AdmissionLevel::Table: break;
    }
    return "the server is full, and no block of addresses holds more than its own";
}

std::string_view GaveWayConnection(Engine::AdmissionLevel full) {
    switch (full) {
        case Engine::AdmissionLevel::Address:
            return "its address has its most connections, and its account held the most of them";
        case Engine::AdmissionLevel::Block:
            return "its block of addresses has its most connections, and its address held the most of them";
        default: break;
    }
    return "the server is full, and its block of addresses held the most of it";
}

std::string_view GaveWayWaiting(Engine::AdmissionLevel full) {
    switch (full) {
        case Engine::AdmissionLevel::Address:
            return "its address has its most connections that have not authenticated, and it was the oldest of the "
                   "account there, or of those that named none, that held the most of them";
        case Engine::AdmissionLevel::Block:
            return "its block of addresses has its most connections that have not authenticated, and its address held "
                   "the most of them";
        default: break;
    }
    return "the server has its most connections waiting to authenticate, and its block of addresses held the most of "
           "them";
}

bool IsPlayerId(std::string_view text) {
    uint64_t number = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), number, 16);
    return fault == std::errc() && end == text.data() + text.size();
}

}

RoomService::RoomService(ILink& link, RoomTokens tokens, RoomServiceClocks clocks, RoomLimits limits,
                         MatchRecord matches)
    : _link(link),
      _tokens(std::move(tokens)),
      _clocks(std::move(clocks)),
      _limits(limits),
      _matches(std::move(matches)) {
    _link.CheckAtTheDoor([this](const std::string& addressGroup, Bytes introduction) {
        return AdmitAtTheShutDoor(addressGroup, introduction);
    });
}

RoomService::~RoomService() { _link.CheckAtTheDoor({}); }

bool RoomService::Service() {
    const double roundStart = _roundStart = _clocks.Seconds();
    const double roundEnd = roundStart + _limits.SecondsPerRound;
    int handled = 0;
    // The first half of a round takes in what arrived, and relays at once what rooms within their share send; so that
    // the link falls behind no sooner than the rooms.
    const bool linkIsBehind = Take(roundStart + _limits.SecondsPerRound / 2, handled);
    const bool roomsAreBehind = Relay(roundEnd, handled);
    // While the link is behind, so is every room that it brought requests to; and a member whose requests wait is
    // behind itself, but not the others.
    for (HostedRoom& hosted : _rooms) {
        hosted.IsBehind = linkIsBehind && hosted.HasTaken;
        hosted.HasTaken = false;
        for (Peer* member : hosted.Members) member->IsBehind = !member->Requests.empty();
    }
    const bool stopsAtBound = linkIsBehind || roomsAreBehind;
    CloseEmptyRooms();
    _matches.See();  // For the moment at which a stop would end the matches.

    if (const double now = _clocks.Seconds(); now >= _nextUpkeep) {
        _nextUpkeep = now + UpkeepIntervalSeconds;
        _linkBehindHistory.push_back({now, _secondsTheLinkWasBehind});
        while (_linkBehindHistory.size() > 2 && _linkBehindHistory[1].At < now - LinkBehindHistorySeconds) {
            _linkBehindHistory.pop_front();
        }
        _admission.ForgetPaces(now);
        if (now >= _nextStandingsUpkeep) {
            _nextStandingsUpkeep = now + StandingsUpkeepIntervalSeconds;
            _admission.ForgetStandings(_roundStart);
        }
        DropStrangers();
        DropReceiversBehind(now);
        _dropWarnings.Report();
        _refusalWarnings.Report();
        PublishRoomLists();
    }
    _link.Flush();
    _isBehind = stopsAtBound;
    MeasureBusyShare(roundStart);
    // The round after one that left the link behind goes on at once, so that the time until then counts as well.
    if (_linkWasBehind) _secondsTheLinkWasBehind += roundStart - _lastRoundStart;
    _linkWasBehind = linkIsBehind;
    _lastRoundStart = roundStart;
    return _isBehind;
}

bool RoomService::Take(double until, int& handled) {
    for (;; ++handled) {
        const bool checksClock = handled % EventsBetweenClockReadings == EventsBetweenClockReadings - 1;
        if (handled >= MaxEventsPerService / 2 || (checksClock && _clocks.Seconds() >= until)) return true;
        std::optional<LinkEvent> event = _link.Poll();
        // Though nothing came of what the link read, it may have left more unread.
        if (!event && !_link.LeftUnread()) return false;
        if (!event) {
            if (_clocks.Seconds() >= until) return true;
            continue;
        }
        if (event->Type == LinkEvent::Kind::Connected) Accept(event->Peer, event->Packet);
        const auto peer = _peers.find(event->Peer);
        if (peer != _peers.end() && event->Type == LinkEvent::Kind::Received) {
            Receive(peer->second, event->Packet);
        } else if (peer != _peers.end() && event->Type == LinkEvent::Kind::Closed) {
            if (!event->Why.empty()) {
                _dropWarnings.Warning("The link closed peer " + std::to_string(peer->first) + " (player " +
                                      peer->second.UserId + "): " + event->Why);
            }
            Forget(peer->second);
        }
        _link.Recycle(std::move(event->Packet));
    }
}

// Rooms take turns. A turn lasts until the room has relayed its share of bytes, or has nothing more to relay; within
// it, its members take turns by bytes in the same way, so that one who floods the room waits for its own requests and
// the others' still go on. A member within its own share goes whenever its turn comes. Each member's requests stay in
// their order, and everybody hears one order.
bool RoomService::Relay(double until, int& handled) {
    int relayed = 0;
    const double memberShare = _limits.RelayBytesPerTurn / 4;
    for (bool moves = true; moves;) {
        moves = false;
        for (HostedRoom& hosted : _rooms) {
            // Visits in a row in which nobody relayed or came closer to it.
            size_t idle = 0;
            for (double credit = _limits.RelayBytesPerTurn;
                 credit > 0 && hosted.Waiting > 0 && idle < hosted.Members.size();) {
                Peer& peer = *hosted.Members[hosted.NextMember];
                hosted.NextMember = (hosted.NextMember + 1) % hosted.Members.size();
                if (peer.Requests.empty()) {
                    peer.Credit = 0;
                    ++idle;
                    continue;
                }
                // Credit grows up to what the next request costs, so that a member whom the room's allowance keeps
                // waiting does not take the whole of it later.
                const double due = Cost(hosted, peer.Requests.front().size());
                idle = peer.Credit < due ? 0 : idle + 1;
                peer.Credit = std::min(peer.Credit + memberShare, due);
                const PeerId id = peer.Id;
                while (!peer.Requests.empty()) {
                    const double cost = Cost(hosted, peer.Requests.front().size());
                    const bool checksClock = relayed % EventsBetweenClockReadings == EventsBetweenClockReadings - 1;
                    if (handled >= MaxEventsPerService || (checksClock && _clocks.Seconds() >= until)) return true;
                    if (!TakeInTurn(hosted, peer, cost)) break;
                    ++handled;
                    ++relayed;
                    idle = 0;
                    moves = true;
                    credit -= cost;
                    std::vector<uint8_t> request = std::move(peer.Requests.front());
                    peer.Requests.pop_front();
                    peer.RequestBytes -= request.size();
                    --hosted.Waiting;
                    if (!Serve(peer, request)) break;
                    if (!peer.Room) {
                        ServeOutsideRooms(id);
                        break;
                    }
                }
            }
        }
    }
    return false;
}

double RoomService::Cost(const HostedRoom& hosted, size_t requestBytes) {
    return static_cast<double>((requestBytes + RequestOverheadBytes) * hosted.Members.size());
}

// Out of its own share, or out of the room's allowance in its turn (or while nobody's requests wait), as far as that
// covers it: a request that would drive the allowance far below nothing would keep everybody else's waiting after it.
bool RoomService::TakeInTurn(HostedRoom& hosted, Peer& peer, double cost) const {
    if (peer.Share.Take(_roundStart, cost)) {
        hosted.Allowance.Count(_roundStart, cost);
        return true;
    }
    if (peer.Credit < cost || !TakeOutOfShare(hosted, cost)) return false;
    peer.Credit -= cost;
    return true;
}

bool RoomService::TakeAtOnce(HostedRoom& hosted, Peer& peer, double cost) const {
    if (peer.Share.Take(_roundStart, cost)) {
        hosted.Allowance.Count(_roundStart, cost);
        return true;
    }
    return hosted.Waiting == 0 && TakeOutOfShare(hosted, cost);
}

bool RoomService::TakeOutOfShare(HostedRoom& hosted, double cost) const {
    if (hosted.Allowance.Available(_roundStart) < std::min(cost, _limits.RelayBurstPerRoom)) return false;
    hosted.Allowance.Count(_roundStart, cost);
    return true;
}

void RoomService::ShareOut(HostedRoom& hosted) {
    const auto members = static_cast<double>(std::max<size_t>(hosted.Members.size(), 1));
    const double burst = _limits.RelayBurstPerRoom / members;
    for (Peer* member : hosted.Members) {
        const double kept = std::clamp(member->Share.Available(_roundStart), 0.0, burst);
        member->Share = Engine::Pace(burst, members / _limits.RelayBytesPerSecondPerRoom, _roundStart);
        member->Share.Count(_roundStart, burst - kept);
    }
}

void RoomService::MeasureBusyShare(double roundStart) {
    const double now = _clocks.Seconds();
    _busySeconds += now - roundStart;
    const double seconds = now - _busySince;
    if (seconds < BusyShareSeconds) return;
    const double busyShare = _busySeconds / seconds;
    _busySince = now;
    _busySeconds = 0;
    // What each connection's datagrams cost the link before any reached the service counts as its requests do.
    for (auto& [id, peer] : _peers) _admission.CountWork(*peer.Admitted, _link.TakeWork(id));
    Shed(_admission.EndSecond(busyShare, seconds));
}

void RoomService::Shed(const RoomAdmission::Shedding& shedding) {
    for (const auto& [group, kept] : shedding.Kept) _link.HoldBack(group, kept, _limits.SecondsAShedAddressIsHeldBack);
    for (const PeerId id : shedding.Drop) {
        const auto peer = _peers.find(id);
        if (peer == _peers.end()) continue;
        Drop(peer->second, DisconnectCause::DisconnectByOperationLimit,
             "its block or its address asks more than its share of the busy service");
    }
}

size_t RoomService::CachedEventCount() const {
    size_t count = 0;
    for (const HostedRoom& hosted : _rooms) count += hosted.Room.Cache().Entries().size();
    return count;
}

size_t RoomService::CachedBytes() const {
    size_t bytes = 0;
    for (const HostedRoom& hosted : _rooms) bytes += hosted.Room.Cache().SizeInBytes();
    return bytes;
}

void RoomService::Accept(PeerId id, Bytes introduction) {
    const double now = _clocks.Seconds();
    const auto pace = [&](double burst, double perSecond) { return Engine::Pace(burst, 1 / perSecond, _roundStart); };
    Peer& peer = _peers
                     .emplace(id, Peer{id, pace(_limits.RequestBurst, _limits.RequestsPerSecond),
                                       pace(_limits.ByteBurst, _limits.BytesPerSecond),
                                       pace(_limits.CacheBurst, _limits.CacheBytesPerSecond)})
                     .first->second;
    peer.Admitted = &_admission.Connect(id, _link.AddressGroupOf(id));
    peer.Address = peer.Admitted->Address;
    peer.Block = peer.Admitted->Block;
    // This process's own connections wait as none: their places are limited by the table alone, and give way to
    // each other.
    const std::string signedInAs = peer.Address.empty() ? std::string() : SignedInAs(introduction);
    const RoomAdmission::Verdict verdict = _admission.AdmitStranger(*peer.Admitted, signedInAs, now);
    for (const RoomAdmission::Place place : verdict.GiveWay) {
        Drop(_peers.at(place), DisconnectCause::MaxCcuReached, GaveWayWaiting(verdict.Full));
    }
    if (!verdict) {
        return RefuseAPlace(
            peer, signedInAs,
            "the server has its most connections waiting to authenticate, and none of them may give way");
    }
}

bool RoomService::AdmitAtTheShutDoor(const std::string& addressGroup, Bytes introduction) {
    const RoomAdmission::DoorVerdict verdict = _admission.AdmitAtTheShutDoor(
        addressGroup, SignedInAs(introduction), RoomAdmission::WorkOf(introduction.size()), _roundStart);
    ShutOut(verdict.ShutOut);
    return verdict.Passes;
}

// Read only as far as its size allows, and checked as the greeting is: an account whose token holds, or none.
std::string RoomService::SignedInAs(Bytes introduction) const {
    if (introduction.empty() || introduction.size() > Wire::MaxSignInSize) return {};
    try {
        MessagePack::Reader reader(introduction);
        const auto signIn = Wire::Decode<Wire::SignIn>(reader);
        if (reader.End() && IsPlayerId(signIn.UserName) &&
            _tokens.Verify(signIn.Token, signIn.UserName, signIn.AppId, _clocks.UnixSeconds())) {
            return signIn.UserName;
        }
    } catch (const Engine::Error&) {
    }
    return {};
}

void RoomService::Receive(Peer& peer, std::vector<uint8_t>& packet) {
    if (!SpendAllowance(peer, packet.size())) {
        return Refuse(peer, DisconnectCause::DisconnectByOperationLimit, "too many requests");
    }
    _admission.CountWork(*peer.Admitted, RoomAdmission::WorkOf(packet.size()));
    if (peer.Requests.empty() && (!peer.Hosted || TakeAtOnce(*peer.Hosted, peer, Cost(*peer.Hosted, packet.size())))) {
        if (peer.Hosted) peer.Hosted->HasTaken = true;
        Serve(peer, packet);
        return;
    }
    if (peer.RequestBytes + packet.size() > _limits.MaxWaitingBytesPerConnection) {
        return Drop(peer, DisconnectCause::DisconnectByOperationLimit, "its requests pile up");
    }
    peer.RequestBytes += packet.size();
    peer.Requests.push_back(std::move(packet));
    if (!peer.Hosted) return;
    ++peer.Hosted->Waiting;
    peer.Hosted->HasTaken = true;
}

bool RoomService::Serve(Peer& peer, Bytes packet) {
    const PeerId id = peer.Id;
    const uint64_t forgotten = _forgottenPeers;
    try {
        Wire::Checked(packet.size(), Wire::MaxRequestSize);
        MessagePack::Reader reader(packet);
        Handle(peer, reader);
    } catch (const Engine::Error& error) {
        Refuse(peer, DisconnectCause::DisconnectByServerLogic, std::string("malformed packet: ") + error.what());
    }
    return _forgottenPeers == forgotten || _peers.contains(id);
}

// What a peer asked for after it left its room.
void RoomService::ServeOutsideRooms(PeerId id) {
    for (auto peer = _peers.find(id); peer != _peers.end() && !peer->second.Room && !peer->second.Requests.empty();
         peer = _peers.find(id)) {
        std::vector<uint8_t> request = std::move(peer->second.Requests.front());
        peer->second.Requests.pop_front();
        peer->second.RequestBytes -= request.size();
        Serve(peer->second, request);
    }
}

bool RoomService::SpendAllowance(Peer& peer, size_t bytes) const {
    return peer.RequestPace.Take(_roundStart) && peer.BytePace.Take(_roundStart, static_cast<double>(bytes));
}

void RoomService::Handle(Peer& peer, MessagePack::Reader& reader) {
    using Wire::Request;
    const auto request = reader.Read<Request>();
    if (request == Request::AskTime) {
        return Send(peer, Wire::Time{Wire::Decode<Wire::AskTime>(reader).ClientTime, _clocks.Seconds()});
    }

    const bool needsNoRoom = request >= Request::JoinLobby && request <= Request::JoinRoom;
    const bool needsRoom = request >= Request::LeaveRoom && request <= Request::RaiseEvent;
    // Sent before it heard that its room gave way.
    if (needsRoom && !peer.Room && peer.IsPutOutOfItsRoom) return;
    if (needsNoRoom) peer.IsPutOutOfItsRoom = false;
    if (peer.UserId.empty() != (request == Request::Hello) || (needsNoRoom && peer.Room) || (needsRoom && !peer.Room)) {
        return Refuse(peer, DisconnectCause::OperationNotAllowedInCurrentState, "a request out of turn");
    }

    switch (request) {
        case Request::Hello: return Authenticate(peer, Wire::Decode<Wire::Hello>(reader));
        case Request::JoinLobby: return JoinLobby(peer);
        case Request::JoinRandomRoom: return JoinRandomRoom(peer, Wire::Decode<Wire::JoinRandomRoom>(reader));
        case Request::CreateRoom: return CreateRoom(peer, Wire::Decode<Wire::CreateRoom>(reader));
        case Request::JoinRoom: return JoinRoom(peer, Wire::Decode<Wire::JoinRoom>(reader).Name);
        case Request::RaiseEvent: return RaiseEvent(peer, reader);
        case Request::SetNickName:
            peer.NickName = Wire::Decode<Wire::SetNickName>(reader).NickName;
            if (peer.Room) peer.Room->Rename(peer.Actor, peer.NickName);
            return;
        case Request::LeaveRoom: Leave(peer); return Send(peer, Wire::RoomLeft{});
        case Request::SetVisible:
            _changedLists.insert(peer.Audience);
            return peer.Room->SetVisible(peer.Actor, Wire::Decode<Wire::SetVisible>(reader).IsVisible);
        default: throw Engine::InvalidDataError("Unknown request");
    }
}

void RoomService::Authenticate(Peer& peer, const Wire::Hello& hello) {
    if (hello.Protocol != Wire::ProtocolVersion) {
        return Refuse(peer, DisconnectCause::InvalidAuthentication, "another protocol version");
    }
    if (!IsPlayerId(hello.UserName) ||
        !_tokens.Verify(hello.Token, hello.UserName, hello.AppId, _clocks.UnixSeconds())) {
        return Refuse(peer, DisconnectCause::CustomAuthenticationFailed, "its token was refused");
    }
    const RoomAdmission::Verdict verdict = _admission.Authenticate(*peer.Admitted, hello.UserName, _roundStart);
    if (!verdict) return RefuseAPlace(peer, hello.UserName, RefusedConnection(verdict.Full));
    for (const RoomAdmission::Place place : verdict.GiveWay) {
        Drop(_peers.at(place), DisconnectCause::MaxCcuReached, GaveWayConnection(verdict.Full));
    }
    peer.UserId = hello.UserName;
    peer.NickName = hello.NickName;
    peer.Audience = {hello.AppId, hello.GameVersion};
    Send(peer, Wire::Welcome{});
}

void RoomService::JoinLobby(Peer& peer) {
    peer.InLobby = true;
    Send(peer, Wire::LobbyJoined{});
    Send(peer, ListRooms(peer.Audience));
}

void RoomService::JoinRandomRoom(Peer& peer, const Wire::JoinRandomRoom& search) {
    for (HostedRoom& hosted : _rooms) {
        const Room& room = hosted.Room;
        if (hosted.Audience == peer.Audience && !room.IsEmpty() && room.Matches(search) &&
            !room.Obstacle(peer.UserId)) {
            return Enter(peer, hosted);
        }
    }
    Send(peer, Wire::MatchFailed{search.Code, MatchFailure::NoRandomMatch});
}

void RoomService::CreateRoom(Peer& peer, const Wire::CreateRoom& request) {
    if (FindRoom(peer.Audience, request.Name))
        return Send(peer, Wire::MatchFailed{request.Code, MatchFailure::NameTaken});
    const RoomAdmission::OpeningVerdict verdict = _admission.AskToOpen(*peer.Admitted, _roundStart);
    if (verdict.Answer == RoomAdmission::Opening::Busy) {
        _refusalWarnings.Warning(Engine::Format(
            "Room service refused a new room: it was at work {0:F0} % of the last second", BusyShare() * 100));
    }
    if (!verdict) return Send(peer, Wire::MatchFailed{request.Code, MatchFailure::ServerFull});
    for (const RoomAdmission::Place place : verdict.Rooms.GiveWay) {
        // What its members asked for meanwhile may have closed it already.
        const auto givesWay =
            std::ranges::find_if(_rooms, [&](const HostedRoom& hosted) { return hosted.Seat->Place == place; });
        if (givesWay == _rooms.end() || !_admission.RoomGivesWay(place, _roundStart)) continue;
        GiveWay(*givesWay);
    }
    _rooms.push_back(
        {peer.Audience, Room(_link, request.Name, request.Options, _limits.MaxWaitingBytesPerSenderBeforeUnreliable)});
    HostedRoom& opened = _rooms.back();
    opened.Allowance = Engine::Pace(_limits.RelayBurstPerRoom, 1 / _limits.RelayBytesPerSecondPerRoom, _roundStart);
    opened.Seat = &_admission.Opened(*peer.Admitted, opened.Room, _roundStart);
    const auto mode = request.Options.Properties.find(MatchModeProperty);
    opened.Match = _matches.Open(request.Name, mode == request.Options.Properties.end() ? "" : mode->second);
    Enter(peer, opened);
    ServePutOut();
}

// The room closes between turns, once its members are gone. What they asked of it meanwhile is let go, and what they
// ask next is served outside rooms, once the newcomer's room holds the place that this one gave it.
void RoomService::GiveWay(HostedRoom& hosted) {
    for (Peer* member : std::vector(hosted.Members)) {
        Leave(*member);
        member->IsPutOutOfItsRoom = true;
        Send(*member, Wire::RoomLeft{});
        _putOut.push_back(member->Id);
    }
}

// A room that one of them opens may make others give way in turn: their members wait for the loop below, each in its
// turn, so that no room is opened in the place that another was given.
void RoomService::ServePutOut() {
    if (_isServingPutOut) return;
    _isServingPutOut = true;
    while (!_putOut.empty()) {
        const PeerId id = _putOut.front();
        _putOut.pop_front();
        ServeOutsideRooms(id);
    }
    _isServingPutOut = false;
}

void RoomService::JoinRoom(Peer& peer, const std::string& name) {
    HostedRoom* hosted = FindRoom(peer.Audience, name);
    const auto obstacle = hosted ? hosted->Room.Obstacle(peer.UserId) : MatchFailure::RoomDoesNotExist;
    if (obstacle) return Send(peer, Wire::MatchFailed{Wire::Request::JoinRoom, *obstacle});
    Enter(peer, *hosted);
}

void RoomService::RaiseEvent(Peer& peer, MessagePack::Reader& reader) {
    Wire::RaiseEvent& event = _raised;
    Wire::DecodeInto(reader, event);
    const EventCaching caching = event.Options.Caching;
    const bool adds = caching == EventCaching::AddToRoomCache || caching == EventCaching::AddToRoomCacheGlobal;
    if (adds && !MakeRoomToCache(peer, reader.Remaining().size())) return;
    _admission.Raised(*peer.Admitted, _roundStart);
    // The next one replaces what is dropped, and relayed late it would only add to the delay of all the others.
    peer.Room->Raise(peer.Actor, event, reader.Remaining(), peer.Hosted->IsBehind || peer.IsBehind);
}

double RoomService::SecondsTheLinkWasBehindSince(double since) const {
    const auto later = std::ranges::lower_bound(_linkBehindHistory, since, {}, &LinkBehindSample::At);
    return later == _linkBehindHistory.end() ? 0 : _secondsTheLinkWasBehind - later->SecondsBehind;
}

void RoomService::DropReceiversBehind(double now) {
    const auto measure = [&](PeerId id) {
        const double late = _link.SecondsBehind(id);
        return RoomAdmission::Waiting{_link.AllWaitingBytes(id), late, SecondsTheLinkWasBehindSince(now - late)};
    };
    const auto closeBehind = [&](const std::vector<PeerId>& verdict, std::string_view why) {
        for (const PeerId id : verdict) {
            if (const auto peer = _peers.find(id); peer != _peers.end()) CloseBehind(peer->second, why);
        }
    };
    closeBehind(_admission.VerdictForReceiversBehind(measure, _link.TimeoutSeconds()),
                "it has not taken what it was sent within the link's time-out");
    // Measured anew, since the departures of those dropped were told to the others.
    closeBehind(_admission.VerdictForTheLinksBound(measure),
                "more waits for it in the link than for anybody else, and the link holds too much");
}

void RoomService::CloseBehind(Peer& peer, std::string_view why) {
    _dropWarnings.Warning("Room service dropped peer " + std::to_string(peer.Id) + " (player " + peer.UserId +
                          "): " + std::string(why));
    _link.CloseNow(peer.Id, DisconnectCause::DisconnectByOperationLimit);
    Forget(peer);
}

bool RoomService::MakeRoomToCache(Peer& peer, size_t contentBytes) {
    const size_t added = EventCache::FootprintOf(contentBytes);
    // An account refused for its own share costs nobody else anything.
    return MakeRoomForAccount(peer, added) && MakeRoomInCache(peer, added);
}

bool RoomService::MakeRoomInCache(Peer& peer, size_t added) {
    HostedRoom& hosted = *peer.Hosted;
    _admission.Caches(*hosted.Seat, hosted.Room, *peer.Admitted);
    for (;;) {
        const RoomAdmission::CacheVerdict verdict =
            _admission.CacheVerdictFor(*hosted.Seat, hosted.Room, *peer.Admitted, added);
        if (verdict.Fits) return true;
        if (verdict.GivesWay.empty()) {
            Drop(peer, DisconnectCause::DisconnectByOperationLimit,
                 "the room's cache is full, and its account holds the most of it beyond its share");
            return false;
        }
        const std::string& heaviest = verdict.GivesWay;
        const auto member = std::ranges::find(hosted.Members, heaviest, &Peer::UserId);
        if (member != hosted.Members.end()) {
            Drop(**member, DisconnectCause::DisconnectByOperationLimit,
                 "the room's cache is full, and its account holds the most of it beyond its share");
        }
        hosted.Room.EvictFromCache(heaviest);
        _admission.EvictedFromCache(*hosted.Seat, heaviest);
    }
}

bool RoomService::MakeRoomForAccount(Peer& peer, size_t added) {
    const RoomAdmission::AccountCacheVerdict verdict = _admission.AccountCacheVerdictFor(*peer.Admitted, added);
    for (const RoomAdmission::Place place : verdict.LetGo) {
        HostedRoom& left =
            *std::ranges::find(_rooms, place, [](const HostedRoom& hosted) { return hosted.Seat->Place; });
        left.Room.EvictFromCache(peer.UserId);
        _admission.EvictedFromCache(*left.Seat, peer.UserId);
    }
    if (!verdict.Fits) {
        Drop(peer, DisconnectCause::DisconnectByOperationLimit, "its account's events take too much of the caches");
    }
    return verdict.Fits;
}

void RoomService::Enter(Peer& peer, HostedRoom& hosted) {
    // Its entry is told to everybody, as its departure will be: so that coming and going again and again costs it, and
    // counts against what its room relays, as events would.
    const double told = static_cast<double>(2 * EntryBytes * (hosted.Members.size() + 1));
    if (!peer.BytePace.Take(_roundStart, told)) {
        return Drop(peer, DisconnectCause::DisconnectByOperationLimit, "it enters rooms too often");
    }
    hosted.Allowance.Count(_roundStart, told);
    // Else entering and leaving a room with a full cache again and again would pile copies of it up for a client that
    // does not take them.
    if (!peer.CachePace.Take(_roundStart, static_cast<double>(hosted.Room.Cache().SizeInBytes()))) {
        return Drop(peer, DisconnectCause::DisconnectByOperationLimit, "it enters rooms too often");
    }
    peer.InLobby = false;
    peer.Room = &hosted.Room;
    peer.Hosted = &hosted;
    _admission.Entered(*peer.Admitted, *hosted.Seat);
    peer.Actor = hosted.Room.Enter(peer.Id, peer.UserId, peer.NickName);
    hosted.Members.push_back(&peer);
    hosted.Waiting += peer.Requests.size();
    peer.Share = Engine::Pace(0, std::numeric_limits<double>::infinity(), _roundStart);
    ShareOut(hosted);
    _matches.Enter(hosted.Match, peer.UserId);
    _changedLists.insert(peer.Audience);
}

void RoomService::Leave(Peer& peer) {
    HostedRoom& hosted = *std::exchange(peer.Hosted, nullptr);
    peer.Room = nullptr;
    _admission.Left(*peer.Admitted);
    hosted.Room.Leave(peer.Actor);
    hosted.Waiting -= peer.Requests.size();
    const auto place = std::ranges::find(hosted.Members, &peer);
    if (static_cast<size_t>(place - hosted.Members.begin()) < hosted.NextMember) --hosted.NextMember;
    hosted.Members.erase(place);
    if (hosted.NextMember >= hosted.Members.size()) hosted.NextMember = 0;
    ShareOut(hosted);
    _matches.Leave(hosted.Match, peer.UserId);
    _changedLists.insert(peer.Audience);
    if (!hosted.Room.IsEmpty()) return;
    _matches.Close(hosted.Match);
    _admission.Emptied(hosted.Seat->Place);
}

// Between turns only, since the turns walk the rooms.
void RoomService::CloseEmptyRooms() {
    bool isWorthTrimming = false;
    for (auto room = _rooms.begin(); room != _rooms.end();) {
        if (!room->Room.IsEmpty()) {
            ++room;
            continue;
        }
        isWorthTrimming = isWorthTrimming || room->Room.Cache().SizeInBytes() > CacheBytesWorthTrimming;
        _admission.Closed(room->Seat->Place);
        room = _rooms.erase(room);
    }
    // The allocator keeps what is freed for later, and a cache's many small blocks seldom leave it on their own.
    if (isWorthTrimming) malloc_trim(0);
}

void RoomService::Drop(Peer& peer, DisconnectCause cause, std::string_view why) {
    const std::string player = peer.UserId.empty() ? "" : " (player " + peer.UserId + ")";
    _dropWarnings.Warning("Room service dropped peer " + std::to_string(peer.Id) + player + ": " + std::string(why));
    _link.Close(peer.Id, cause);
    Forget(peer);
}

void RoomService::Refuse(Peer& peer, DisconnectCause cause, std::string_view why) {
    ShutOut(_admission.Refused(*peer.Admitted, _roundStart));
    Drop(peer, cause, why);
}

void RoomService::RefuseAPlace(Peer& peer, const std::string& account, std::string_view why) {
    ShutOut(_admission.RefusedAPlace(*peer.Admitted, account, _roundStart));
    Drop(peer, DisconnectCause::MaxCcuReached, why);
}

void RoomService::ShutOut(const RoomAdmission::ShutOuts& shutOuts) {
    for (const auto& [groupOrBlock, seconds] : shutOuts) _link.ShutOut(groupOrBlock, seconds);
}

void RoomService::Forget(Peer& peer) {
    if (peer.Room) Leave(peer);
    const PeerId id = peer.Id;
    _admission.Forget(id);
    _peers.erase(id);
    ++_forgottenPeers;
}

void RoomService::DropStrangers() {
    for (const PeerId id : _admission.VerdictForStrangersPastTheirTime(_clocks.Seconds())) {
        Drop(_peers.at(id), DisconnectCause::ServerTimeout, "it did not authenticate in time");
    }
}

void RoomService::PublishRoomLists() {
    for (const Partition& audience : std::exchange(_changedLists, {})) {
        _receivers.clear();
        for (const auto& [id, peer] : _peers) {
            if (peer.InLobby && peer.Audience == audience) _receivers.push_back(id);
        }
        _link.SendToMany(_receivers, Wire::Encode(_packet, ListRooms(audience)), true);
    }
}

Wire::RoomList RoomService::ListRooms(const Partition& audience) const {
    Wire::RoomList list;
    for (const HostedRoom& hosted : _rooms) {
        if (list.Rooms.size() == Wire::MaxListSize) break;
        if (hosted.Audience == audience && !hosted.Room.IsEmpty() && hosted.Room.IsVisible()) {
            list.Rooms.push_back(hosted.Room.Info());
        }
    }
    return list;
}

RoomService::HostedRoom* RoomService::FindRoom(const Partition& audience, const std::string& name) {
    for (HostedRoom& hosted : _rooms) {
        if (hosted.Audience == audience && !hosted.Room.IsEmpty() && hosted.Room.Name() == name) return &hosted;
    }
    return nullptr;
}

}
