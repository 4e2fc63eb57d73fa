#include "server/rooms/room_service.h"

#include <algorithm>
#include <charconv>

#include "platform/base/format.h"
#include "platform/base/log.h"

namespace Server {

using namespace Online;

namespace {

constexpr double UpkeepIntervalSeconds = 0.25;
constexpr double BusyShareSeconds = 1;
// Under a flood, Service still has to return to its caller, also on a clock that stands still while it works.
constexpr int MaxEventsPerService = 50000;
// Reading the clock costs more than handling a small event.
constexpr int EventsBetweenClockReadings = 32;

bool IsPlayerId(std::string_view text) {
    uint64_t number = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), number, 16);
    return fault == std::errc() && end == text.data() + text.size();
}

}

RoomService::RoomService(ILink& link, RoomTokens tokens, RoomServiceClocks clocks, RoomLimits limits)
    : _link(link), _tokens(std::move(tokens)), _clocks(std::move(clocks)), _limits(limits) {}

bool RoomService::Service() {
    const double roundStart = _clocks.Seconds();
    const double roundEnd = roundStart + _limits.SecondsPerRound;
    bool stopsAtBound = false;
    for (int handled = 0;; ++handled) {
        const bool checksClock = handled % EventsBetweenClockReadings == EventsBetweenClockReadings - 1;
        if (handled == MaxEventsPerService || (checksClock && _clocks.Seconds() >= roundEnd)) {
            stopsAtBound = true;
            break;
        }
        std::optional<LinkEvent> event = _link.Poll();
        if (!event) break;
        if (event->Type == LinkEvent::Kind::Connected) Accept(event->Peer);
        const auto peer = _peers.find(event->Peer);
        if (peer != _peers.end() && event->Type == LinkEvent::Kind::Received) {
            Receive(peer->second, event->Packet);
        } else if (peer != _peers.end() && event->Type == LinkEvent::Kind::Closed) {
            Forget(peer->second);
        }
        _link.Recycle(std::move(event->Packet));
    }

    if (const double now = _clocks.Seconds(); now >= _nextUpkeep) {
        _nextUpkeep = now + UpkeepIntervalSeconds;
        DropStrangers();
        ReportUnwrittenDrops(now);
        PublishRoomLists();
    }
    _link.Flush();
    _isBehind = stopsAtBound;
    MeasureBusyShare(roundStart);
    return _isBehind;
}

void RoomService::MeasureBusyShare(double roundStart) {
    const double now = _clocks.Seconds();
    _busySeconds += now - roundStart;
    if (now - _busySince < BusyShareSeconds) return;
    _busyShare = _busySeconds / (now - _busySince);
    _busySince = now;
    _busySeconds = 0;
}

size_t RoomService::CachedEventCount() const {
    size_t count = 0;
    for (const HostedRoom& hosted : _rooms) count += hosted.Room.Cache().Entries().size();
    return count;
}

void RoomService::Accept(PeerId id) {
    const double now = _clocks.Seconds();
    Peer& peer = _peers.emplace(id, Peer{id, now, _limits.RequestBurst, now}).first->second;
    const bool hadStrangers = !_strangers.empty();
    _strangers.emplace(now, id);
    if (std::ssize(_peers) <= _limits.MaxConnections) return;
    // Connections that never authenticate would otherwise keep the places of those that do.
    if (!hadStrangers) return Drop(peer, DisconnectCause::MaxCcuReached, "the server is full");
    Drop(_peers.at(_strangers.begin()->second), DisconnectCause::MaxCcuReached,
         "the server is full, and it had not authenticated");
}

void RoomService::Receive(Peer& peer, Bytes packet) {
    if (!SpendAllowance(peer)) return Drop(peer, DisconnectCause::DisconnectByOperationLimit, "too many requests");
    try {
        Wire::Checked(packet.size(), Wire::MaxRequestSize);
        MessagePack::Reader reader(packet);
        Handle(peer, reader);
    } catch (const Engine::Error& error) {
        Drop(peer, DisconnectCause::DisconnectByServerLogic, std::string("malformed packet: ") + error.what());
    }
}

bool RoomService::SpendAllowance(Peer& peer) const {
    const double now = _clocks.Seconds();
    const double earned = (now - std::exchange(peer.AllowanceTime, now)) * _limits.RequestsPerSecond;
    peer.Allowance = std::min(peer.Allowance + earned, _limits.RequestBurst) - 1;
    return peer.Allowance >= 0;
}

void RoomService::Handle(Peer& peer, MessagePack::Reader& reader) {
    using Wire::Request;
    const auto request = reader.Read<Request>();
    if (request == Request::AskTime) {
        return Send(peer, Wire::Time{Wire::Decode<Wire::AskTime>(reader).ClientTime, _clocks.Seconds()});
    }

    const bool needsNoRoom = request >= Request::JoinLobby && request <= Request::JoinRoom;
    const bool needsRoom = request >= Request::LeaveRoom && request <= Request::RaiseEvent;
    if (peer.UserId.empty() != (request == Request::Hello) || (needsNoRoom && peer.Room) || (needsRoom && !peer.Room)) {
        return Drop(peer, DisconnectCause::OperationNotAllowedInCurrentState, "a request out of turn");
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
        return Drop(peer, DisconnectCause::InvalidAuthentication, "another protocol version");
    }
    if (!IsPlayerId(hello.UserName) ||
        !_tokens.Verify(hello.Token, hello.UserName, hello.AppId, _clocks.UnixSeconds())) {
        return Drop(peer, DisconnectCause::CustomAuthenticationFailed, "its token was refused");
    }
    if (std::cmp_greater_equal(_accountPeers.count(hello.UserName), _limits.MaxConnectionsPerAccount)) {
        return Drop(peer, DisconnectCause::MaxCcuReached, "its account has as many connections as it may");
    }
    _strangers.erase({peer.ConnectedAt, peer.Id});
    peer.UserId = hello.UserName;
    _accountPeers.emplace(peer.UserId, &peer);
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
    for (auto& [audience, room] : _rooms) {
        if (audience == peer.Audience && room.Matches(search) && !room.Obstacle(peer.UserId)) return Enter(peer, room);
    }
    Send(peer, Wire::MatchFailed{search.Code, MatchFailure::NoRandomMatch});
}

void RoomService::CreateRoom(Peer& peer, const Wire::CreateRoom& request) {
    if (FindRoom(peer.Audience, request.Name))
        return Send(peer, Wire::MatchFailed{request.Code, MatchFailure::NameTaken});
    if (_rooms.size() >= _limits.MaxRooms ||
        std::cmp_greater_equal(RoomCountOf(peer.UserId), _limits.MaxRoomsPerAccount)) {
        return Send(peer, Wire::MatchFailed{request.Code, MatchFailure::ServerFull});
    }
    if (_busyShare > _limits.MostBusyShareForNewRooms) {
        Engine::Log::Warning(Engine::Format(
            "Room service refused a new room: it was at work {0:F0} % of the last second", _busyShare * 100));
        return Send(peer, Wire::MatchFailed{request.Code, MatchFailure::ServerFull});
    }
    _rooms.push_back({peer.Audience, Room(_link, request.Name, request.Options)});
    Enter(peer, _rooms.back().Room);
}

void RoomService::JoinRoom(Peer& peer, const std::string& name) {
    Room* room = FindRoom(peer.Audience, name);
    const auto obstacle = room ? room->Obstacle(peer.UserId) : MatchFailure::RoomDoesNotExist;
    if (obstacle) return Send(peer, Wire::MatchFailed{Wire::Request::JoinRoom, *obstacle});
    Enter(peer, *room);
}

void RoomService::RaiseEvent(Peer& peer, MessagePack::Reader& reader) {
    Wire::RaiseEvent& event = _raised;
    Wire::DecodeInto(reader, event);
    const EventCache& cache = peer.Room->Cache();
    const EventCaching caching = event.Options.Caching;
    const bool adds = caching == EventCaching::AddToRoomCache || caching == EventCaching::AddToRoomCacheGlobal;
    if (adds && (cache.Entries().size() >= _limits.MaxCachedEvents ||
                 cache.SizeInBytes() + reader.Remaining().size() > _limits.MaxCachedBytes)) {
        return Drop(peer, DisconnectCause::DisconnectByOperationLimit, "the room's cache is full");
    }
    // The next one replaces what is dropped, and relayed late it would only add to the delay of all the others.
    peer.Room->Raise(peer.Actor, event, reader.Remaining(), _isBehind);
}

void RoomService::Enter(Peer& peer, Room& room) {
    peer.InLobby = false;
    peer.Room = &room;
    peer.Actor = room.Enter(peer.Id, peer.UserId, peer.NickName);
    _changedLists.insert(peer.Audience);
}

void RoomService::Leave(Peer& peer) {
    std::exchange(peer.Room, nullptr)->Leave(peer.Actor);
    _rooms.remove_if([](const HostedRoom& hosted) { return hosted.Room.IsEmpty(); });
    _changedLists.insert(peer.Audience);
}

void RoomService::Drop(Peer& peer, DisconnectCause cause, std::string_view why) {
    if (_dropWarnings < _limits.MostDropWarningsPerSecond) {
        ++_dropWarnings;
        const std::string player = peer.UserId.empty() ? "" : " (player " + peer.UserId + ")";
        Engine::Log::Warning("Room service dropped peer " + std::to_string(peer.Id) + player + ": " + std::string(why));
    } else {
        ++_unwrittenDrops;
    }
    _link.Close(peer.Id, cause);
    Forget(peer);
}

void RoomService::ReportUnwrittenDrops(double now) {
    if (now - _dropWarningsSince < 1) return;
    if (_unwrittenDrops > 0) {
        Engine::Log::Warning(Engine::Format("Room service dropped {0} more peers in {1:F1} s", _unwrittenDrops,
                                            now - _dropWarningsSince));
    }
    _dropWarningsSince = now;
    _dropWarnings = _unwrittenDrops = 0;
}

void RoomService::Forget(Peer& peer) {
    if (peer.Room) Leave(peer);
    if (peer.UserId.empty()) _strangers.erase({peer.ConnectedAt, peer.Id});
    const auto [first, end] = _accountPeers.equal_range(peer.UserId);
    for (auto each = first; each != end; ++each) {
        if (each->second != &peer) continue;
        _accountPeers.erase(each);
        break;
    }
    const PeerId id = peer.Id;
    _peers.erase(id);
}

size_t RoomService::RoomCountOf(const std::string& userId) const {
    std::vector<const Room*> rooms;
    const auto [first, end] = _accountPeers.equal_range(userId);
    for (auto each = first; each != end; ++each) {
        const Room* room = each->second->Room;
        if (room && std::find(rooms.begin(), rooms.end(), room) == rooms.end()) rooms.push_back(room);
    }
    return rooms.size();
}

void RoomService::DropStrangers() {
    const double deadline = _clocks.Seconds() - _limits.SecondsToAuthenticate;
    while (!_strangers.empty() && _strangers.begin()->first < deadline) {
        Drop(_peers.at(_strangers.begin()->second), DisconnectCause::ServerTimeout, "it did not authenticate in time");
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
        if (hosted.Audience == audience && hosted.Room.IsVisible()) list.Rooms.push_back(hosted.Room.Info());
    }
    return list;
}

Room* RoomService::FindRoom(const Partition& audience, const std::string& name) {
    for (HostedRoom& hosted : _rooms) {
        if (hosted.Audience == audience && hosted.Room.Name() == name) return &hosted.Room;
    }
    return nullptr;
}

}
