// One room: its members, its master and its cache. Everything that happens in it is sent on at once, which gives all
// members one order of events.
#pragma once

#include <optional>

#include "platform/online/rooms/link/link.h"
#include "platform/online/rooms/wire/messages.h"
#include "server/rooms/event_cache.h"

namespace Server {

class Room {
public:
    // An unreliable event is not relayed to a member for whom that much of its sender's waits in the link already.
    Room(Online::ILink& link, std::string name, Online::RoomOptions options,
         size_t mostWaitingBeforeUnreliable = SIZE_MAX);

    const std::string& Name() const { return _name; }
    bool IsVisible() const { return _options.IsVisible; }
    bool IsEmpty() const { return _members.empty(); }
    size_t MemberCount() const { return _members.size(); }
    bool HasMember(std::string_view userId) const;
    const EventCache& Cache() const { return _cache; }

    // What the events that one account's actors sent take in the cache, also of those actors who left.
    struct CacheShare {
        EventCache::Share Held;
        bool IsMember = false;
    };
    CacheShare CachedBy(std::string_view userId) const;
    // Of each account in the room, and of each that left events in its cache, by account.
    std::vector<std::pair<std::string, CacheShare>> CacheShares() const;
    // Removes every event of the cache that the account's actors sent, the room's own among them, as if it had never
    // been in the room. For an account that has left it, so that nothing of its own stays behind either way.
    void EvictFromCache(std::string_view userId);
    Online::RoomInfo Info() const;

    std::optional<Online::MatchFailure> Obstacle(const std::string& userId) const;
    bool Matches(const Online::Wire::JoinRandomRoom& search) const;

    // Gives the newcomer's actor number.
    int Enter(Online::PeerId peer, const std::string& userId, const std::string& nickName);
    void Leave(int actor);
    // What the room tells everybody of a member's doing is sent on the member's behalf.
    void Rename(int actor, const std::string& nickName);
    void SetVisible(int actor, bool visible);
    // Throws when the event is malformed. A service that is behind drops what may be lost, and keeps only its cache
    // operation. Each receiver gets every reliable event, whatever waits for it: one that does not take what it is sent
    // is for the service to judge, and never its senders.
    void Raise(int sender, const Online::Wire::RaiseEvent& event, Online::Bytes content, bool dropsUnreliable = false);

private:
    struct Member {
        Online::PeerId Peer;
        Online::RoomPlayer Player;
    };

    // The creator has the lowest number, so this is also the creator for as long as it stays.
    int MasterActor() const { return _members.begin()->first; }
    bool Receives(int actor, int sender, const Online::RaiseEventOptions& options) const;
    Online::Bytes EncodeEvent(uint8_t code, int sender, Online::Bytes content);
    void Broadcast(Online::Bytes packet, Online::PeerId sender);

    Online::ILink& _link;
    std::string _name;
    Online::RoomOptions _options;
    size_t _mostWaitingBeforeUnreliable;
    std::map<int, Member> _members;
    // Members, and those who left events in the cache.
    std::map<std::string, std::vector<int>, std::less<>> _actorsByAccount;
    int _lastActor = Online::RoomActor;
    EventCache _cache;
    MessagePack::Buffer _packet;
    Online::EventTable _table;
    std::vector<Online::PeerId> _receivers;
};

}
