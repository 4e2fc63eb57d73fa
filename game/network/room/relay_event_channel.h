// The one channel through which a room's messages travel. It turns a send into the room client's events and cache
// operations, and a received event into a call of its handler.
#pragma once

#include "game/network/core/event_channel.h"
#include "game/network/room/relay_event_group.h"
#include "platform/online/rooms/callbacks.h"

namespace Online {
class RoomClient;
}

namespace GameCore::Network::RelayIntegration {

// The keys of an event's content table.
enum class UserDataKey : uint8_t {
    SubKey = 1,
    CacheType = 3,  // Marks a cached event: 1 in its sender's part of the cache, 2 in the room's.
    CacheArg1 = 4,
    CacheArg2 = 5,
    CacheArg3 = 6,
    Segment = Online::EventTable::PayloadKey
};
ENUM_NAMES(UserDataKey, SubKey, CacheType, CacheArg1, CacheArg2, CacheArg3, Segment)

class RelayEventChannel final : public Utility::Objects::DisposableObject,
                                public Interfaces::INetworkEventChannel<>,
                                public Di::IInitializable,
                                public Online::IEventCallback {
public:
    explicit RelayEventChannel(Online::RoomClient& client) : _client(client) {}

    void Initialize() override;

    void AddHandler(uint8_t eventCode, std::shared_ptr<Interfaces::IEventHandler> eventHandler,
                    SubCode subCode = {}) override;
    void SetGroup(uint8_t groupCode, const std::vector<uint8_t>& eventCodes) override;
    bool SetActive(uint8_t groupCode, bool state) override;

    bool SendEventToAll(uint8_t eventCode, SubCode subCode, MessagePack::Bytes data, bool reliable,
                        const CachingOption& cachingOption = CachingOption::NonCache) override;
    bool SendEventToOther(uint8_t eventCode, SubCode subCode, MessagePack::Bytes data, bool reliable,
                          const CachingOption& cachingOption = CachingOption::NonCache) override;
    bool SendEventToMaster(uint8_t eventCode, SubCode subCode, MessagePack::Bytes data, bool reliable) override;
    bool SendEventToPlayer(uint8_t eventCode, SubCode subCode, MessagePack::Bytes data, bool reliable,
                           int playerId) override;
    bool SendEventToPlayers(uint8_t eventCode, SubCode subCode, MessagePack::Bytes data, bool reliable,
                            std::span<const int> playerIds) override;

    // A malformed event is logged and dropped.
    void OnEvent(const Online::RoomEvent& event) override;

    // For diagnostics.
    static std::string SegmentToString(MessagePack::Bytes segment);
    static std::string TableToString(const Online::EventTable& table);

private:
    void OnDispose() override;

    bool Send(uint8_t eventCode, SubCode subCode, MessagePack::Bytes data, Online::ReceiverGroup receivers,
              std::span<const int> targetActors, bool reliable, const CachingOption& caching);
    void FillTable(SubCode subCode, MessagePack::Bytes data, const CachingOption& caching);
    void ApplyCaching(uint8_t eventCode, CachingBehaviour behaviour);
    void AimRemovalAt(int owner);
    void RemoveReplaced(uint8_t eventCode, int owner, std::string_view failure);
    void MarkCached(Online::EventCaching operation);
    void Receive(const Online::RoomEvent& event);

    Online::RoomClient& _client;
    std::map<uint8_t, RelayEventGroup> _idToGroup;
    std::map<uint8_t, RelayEventGroup*> _eventKeyToGroup;
    // Both are reused by every send.
    Online::EventTable _sendTable;
    Online::RaiseEventOptions _eventOptions;
};

}
