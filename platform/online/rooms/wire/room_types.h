// The vocabulary that the room service and its client share.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/base/enum_names.h"

namespace Online {

using Bytes = std::span<const uint8_t>;

enum class DisconnectCause : uint8_t {
    None,
    ExceptionOnConnect,
    DnsExceptionOnConnect,
    ServerAddressInvalid,
    Exception,
    ServerTimeout,  // The server stopped hearing this client.
    ClientTimeout,  // This client stopped hearing the server.
    DisconnectByServerLogic,
    DisconnectByServerReasonUnknown,
    InvalidAuthentication,
    CustomAuthenticationFailed,
    AuthenticationTicketExpired,
    MaxCcuReached,
    InvalidRegion,
    OperationNotAllowedInCurrentState,
    DisconnectByClientLogic,
    DisconnectByOperationLimit,
    DisconnectByDisconnectMessage
};
ENUM_NAMES(DisconnectCause, None, ExceptionOnConnect, DnsExceptionOnConnect, ServerAddressInvalid, Exception,
           ServerTimeout, ClientTimeout, DisconnectByServerLogic, DisconnectByServerReasonUnknown,
           InvalidAuthentication, CustomAuthenticationFailed, AuthenticationTicketExpired, MaxCcuReached, InvalidRegion,
           OperationNotAllowedInCurrentState, DisconnectByClientLogic, DisconnectByOperationLimit,
           DisconnectByDisconnectMessage)

enum class MatchFailure : uint8_t {
    NoRandomMatch,
    RoomDoesNotExist,
    RoomFull,
    RoomClosed,
    AlreadyJoined,
    NameTaken,
    ServerFull
};
ENUM_NAMES(MatchFailure, NoRandomMatch, RoomDoesNotExist, RoomFull, RoomClosed, AlreadyJoined, NameTaken, ServerFull)

using RoomProperties = std::map<std::string, std::string, std::less<>>;

struct RoomOptions {
    uint8_t MaxPlayers = 0;  // 0 is no limit of the room's own.
    bool IsVisible = true;
    bool IsOpen = true;
    RoomProperties Properties;
    std::vector<std::string> ListedProperties;  // The keys that a random join can filter on.

    void Fields(auto& visit) { visit(MaxPlayers, IsVisible, IsOpen, Properties, ListedProperties); }
};

// A line of the lobby's room list.
struct RoomInfo {
    std::string Name;
    bool IsOpen = true;
    int PlayerCount = 0;
    bool RemovedFromList = false;

    void Fields(auto& visit) { visit(Name, IsOpen, PlayerCount, RemovedFromList); }
};

// Actors count from 1 and are never reused.
inline constexpr int RoomActor = 0;

struct RoomPlayer {
    int ActorNumber = RoomActor;
    std::string NickName;
    std::string UserId;  // The authenticated player id, in hexadecimal.
    bool IsLocal = false;
    bool IsMasterClient = false;

    void Fields(auto& visit) { visit(ActorNumber, NickName, UserId); }
};

inline constexpr uint8_t MaxEventCode = 199;
inline constexpr size_t MaxPayloadSize = 65535;

// Text and bytes are views: a sender's are copied during the call, a receiver's last for the callback.
using EventValue = std::variant<uint8_t, int32_t, std::string_view, Bytes>;

class EventTable {
public:
    // Cache removals do not compare this key: a replacement's removal carries the new payload, not the old one.
    static constexpr uint8_t PayloadKey = 8;

    struct Entry {
        uint8_t Key;
        EventValue Value;
    };

    void Set(uint8_t key, EventValue value);
    const EventValue* Find(uint8_t key) const;
    void Clear() { _entries.clear(); }
    const std::vector<Entry>& Entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};

// Nothing, a table or bare text.
using EventContent = std::variant<std::monostate, const EventTable*, std::string_view>;

enum class ReceiverGroup : uint8_t { Others, All, MasterClient };

enum class EventCaching : uint8_t {
    DoNotCache = 0,
    AddToRoomCache = 4,        // Kept while its sender is in the room.
    AddToRoomCacheGlobal = 5,  // Kept as the room's own.
    // Delivers nothing. Drops the cached events that have the code (0 for any), one of the target actors as their
    // owner (none for any) and all the entries of the content.
    RemoveFromRoomCache = 6,
    // The cache has no slices: these are accepted and do nothing.
    SliceIncreaseIndex = 10,
    SliceSetIndex = 11,
    SlicePurgeIndex = 12,
    SlicePurgeUpToIndex = 13
};

struct RaiseEventOptions {
    ReceiverGroup Receivers = ReceiverGroup::Others;
    EventCaching Caching = EventCaching::DoNotCache;
    std::vector<int> TargetActors;  // When given, they take the place of the receiver group.
};

struct RoomEvent {
    uint8_t Code = 0;
    int Sender = RoomActor;
    EventContent Content;
};

}
