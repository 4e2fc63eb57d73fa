/*
 * Keeps one room's members, relays their events to each other and replays the cached ones to
 * whoever joins. `Enter` gives out an actor number, by which later calls name the member until
 * `Leave`. `Raise` checks an event, then either changes the cache or picks receivers, caches and
 * sends. Actor numbers are also listed by account, at least while the actor is present or has
 * cached events, so that an account's share can be summed after it left. `_packet`, `_table` and
 * `_receivers` are reused between calls, so each packet is sent before the next is encoded.
 */
#include "server/rooms/room.h"

#include <algorithm>

namespace Server {

using namespace Online;

Room::Room(ILink& link, std::string name, RoomOptions options, size_t mostWaitingBeforeUnreliable)
    : _link(link),
      _name(std::move(name)),
      _options(std::move(options)),
      _mostWaitingBeforeUnreliable(mostWaitingBeforeUnreliable) {}

RoomInfo Room::Info() const { return {_name, _options.IsOpen, static_cast<int>(_members.size())}; }

// Gives the first reason against joining, or none. A `MaxPlayers` of 0 means the limit of 255, so
// with 255 members inside the next is refused. Only present members count as already joined; one
// who left may return. `Enter` repeats none of these checks.
std::optional<MatchFailure> Room::Obstacle(const std::string& userId) const {
    if (!_options.IsOpen) return MatchFailure::RoomClosed;
    if (_members.size() >= (_options.MaxPlayers == 0 ? UINT8_MAX : _options.MaxPlayers)) return MatchFailure::RoomFull;
    for (const auto& [actor, member] : _members) {
        if (member.Player.UserId == userId) return MatchFailure::AlreadyJoined;
    }
    return std::nullopt;
}

// A wanted property must be equal and also listed: one that the room has but does not list makes
// the search fail. A `MaxPlayers` of 0 in the search accepts any size.
bool Room::Matches(const Wire::JoinRandomRoom& search) const {
    if (!IsVisible() || (search.MaxPlayers != 0 && search.MaxPlayers != _options.MaxPlayers)) return false;
    return std::ranges::all_of(search.Filter, [&](const auto& wanted) {
        const auto found = _options.Properties.find(wanted.first);
        return found != _options.Properties.end() && found->second == wanted.second &&
               std::ranges::count(_options.ListedProperties, wanted.first) > 0;
    });
}

bool Room::HasMember(std::string_view userId) const { return CachedBy(userId).IsMember; }

// An account gets a new actor number at each entry, so its share is a sum. If it entered as 2,
// left events owned by the room, and came back as 5, both numbers are added up, and 5 makes it a
// member.
Room::CacheShare Room::CachedBy(std::string_view userId) const {
    CacheShare share;
    const auto found = _actorsByAccount.find(userId);
    if (found == _actorsByAccount.end()) return share;
    for (const int actor : found->second) {
        const EventCache::Share sent = _cache.SentBy(actor);
        share.Held.Bytes += sent.Bytes;
        share.Held.Events += sent.Events;
        share.IsMember = share.IsMember || _members.contains(actor);
    }
    return share;
}

std::vector<std::pair<std::string, Room::CacheShare>> Room::CacheShares() const {
    std::vector<std::pair<std::string, CacheShare>> shares;
    for (const auto& [userId, actors] : _actorsByAccount) shares.emplace_back(userId, CachedBy(userId));
    return shares;
}

void Room::EvictFromCache(std::string_view userId) {
    const auto found = _actorsByAccount.find(userId);
    if (found == _actorsByAccount.end()) return;
    for (const int actor : found->second) _cache.RemoveSentBy(actor);
    // A present member's number stays listed even with nothing cached, since `Leave` relies on
    // finding it.
    std::erase_if(found->second, [&](int actor) { return !_members.contains(actor); });
    if (found->second.empty()) _actorsByAccount.erase(found);
}

int Room::Enter(PeerId peer, const std::string& userId, const std::string& nickName) {
    const RoomPlayer player{++_lastActor, nickName, userId};
    std::vector<int>& actors = _actorsByAccount[userId];
    // Drops earlier numbers whose events have gone since they left. This comes before the new
    // number is added, which has neither a member nor events yet and would be dropped too.
    std::erase_if(actors, [&](int actor) { return !_members.contains(actor) && _cache.SentBy(actor).Events == 0; });
    actors.push_back(player.ActorNumber);
    // Sent before the newcomer is among the members, so only the others get it; the newcomer gets
    // the full list below.
    Broadcast(Wire::Encode(_packet, Wire::PlayerEntered{player}), peer);
    // Read before the insertion, after which the room is never empty.
    const bool created = IsEmpty();
    _members[player.ActorNumber] = {peer, player};

    Wire::RoomJoined joined{created, _name, _options, {}, player.ActorNumber, MasterActor()};
    for (const auto& [actor, member] : _members) joined.Players.push_back(member.Player);
    _link.Send(peer, Wire::Encode(_packet, joined), true);
    // Follows the join reply, in the order the events were added. Each goes out under its owner,
    // so the room's own events name `RoomActor` and not who sent them.
    for (const auto& [number, entry] : _cache.Entries()) {
        _link.Send(peer, EncodeEvent(entry.Code, entry.Owner, entry.Content), true);
    }
    return player.ActorNumber;
}

// The actor must be a member. The account and peer are copied first because erasing the member
// destroys them.
void Room::Leave(int actor) {
    const auto left = _members.find(actor);
    const std::string userId = left->second.Player.UserId;
    const PeerId peer = left->second.Peer;
    _members.erase(left);
    _cache.RemoveOwnedBy(actor);
    // Events owned by the room outlive their sender, and while there are any the number stays
    // listed, so that they still count for the account.
    if (_cache.SentBy(actor).Events == 0) {
        const auto actors = _actorsByAccount.find(userId);
        std::erase(actors->second, actor);
        if (actors->second.empty()) _actorsByAccount.erase(actors);
    }
    // The master is asked for after the erasure, so the packet tells those who remain who it is
    // now.
    if (!IsEmpty()) Broadcast(Wire::Encode(_packet, Wire::PlayerLeft{actor, MasterActor()}), peer);
}

void Room::Rename(int actor, const std::string& nickName) {
    Member& member = _members.at(actor);
    member.Player.NickName = nickName;
    Broadcast(Wire::Encode(_packet, Wire::PlayerRenamed{actor, nickName}), member.Peer);
}

void Room::SetVisible(int actor, bool visible) {
    if (actor != MasterActor()) return;
    _options.IsVisible = visible;
    Broadcast(Wire::Encode(_packet, Wire::VisibilityChanged{visible}), _members.at(actor).Peer);
}

void Room::Raise(int sender, const Wire::RaiseEvent& event, Bytes content, bool dropsUnreliable) {
    if (event.EventCode > MaxEventCode || event.Options.Receivers > ReceiverGroup::MasterClient) {
        throw Engine::InvalidDataError("An event has an invalid code or receiver group");
    }
    // The decoded table serves as the filter of a removal and as the terms of an added entry;
    // receivers get `content` as it came.
    Wire::ReadContent(content, _table);

    switch (event.Options.Caching) {
        case EventCaching::DoNotCache:
        case EventCaching::AddToRoomCache:
        case EventCaching::AddToRoomCacheGlobal: break;
        case EventCaching::RemoveFromRoomCache:
            _cache.Remove(event.EventCode, event.Options.TargetActors, _table, {sender, sender == MasterActor()});
            return;
        case EventCaching::SliceIncreaseIndex:
        case EventCaching::SliceSetIndex:
        case EventCaching::SlicePurgeIndex:
        case EventCaching::SlicePurgeUpToIndex: return;
        default: throw Engine::InvalidDataError("An event has an unknown cache operation");
    }

    _receivers.clear();
    const PeerId from = _members.at(sender).Peer;
    Bytes packet;
    if (event.Reliable || !dropsUnreliable) {
        for (const auto& [actor, member] : _members) {
            if (!Receives(actor, sender, event.Options)) continue;
            // Encoded for the first receiver: a master alone in its room with its bots sends nobody anything.
            if (packet.empty()) packet = EncodeEvent(event.EventCode, sender, content);
            // The next unreliable one replaces it, and relayed behind much of the sender's own it would come late.
            if (!event.Reliable && _link.WaitingBytes(member.Peer, from) + packet.size() > _mostWaitingBeforeUnreliable)
                continue;
            _receivers.push_back(member.Peer);
        }
    }

    // Caching does not depend on the receivers: an event that nobody gets now, or an unreliable
    // one that was dropped, is still kept for later joiners. It must therefore stay ahead of the
    // return below.
    if (event.Options.Caching == EventCaching::AddToRoomCache) {
        _cache.Add(event.EventCode, sender, sender, content, _table);
    } else if (event.Options.Caching == EventCaching::AddToRoomCacheGlobal) {
        _cache.Add(event.EventCode, RoomActor, sender, content, _table);
    }
    if (_receivers.empty()) return;
    _link.SendToMany(_receivers, packet, event.Reliable, from);
}

// Named targets override the receiver group and may include the sender: with targets {3}, actor 3
// gets its own event even if the group is the others.
bool Room::Receives(int actor, int sender, const RaiseEventOptions& options) const {
    if (!options.TargetActors.empty()) return std::ranges::count(options.TargetActors, actor) > 0;
    if (options.Receivers == ReceiverGroup::MasterClient) return actor == MasterActor();
    return options.Receivers == ReceiverGroup::All || actor != sender;
}

Bytes Room::EncodeEvent(uint8_t code, int sender, Bytes content) {
    Wire::Encode(_packet, Wire::Event{code, sender});
    MessagePack::Writer(_packet).WriteRaw(content);
    return _packet.Written();
}

void Room::Broadcast(Bytes packet, PeerId sender) {
    _receivers.clear();
    for (const auto& [actor, member] : _members) _receivers.push_back(member.Peer);
    _link.SendToMany(_receivers, packet, true, sender);
}

}
