/*
 * Sends and receives a room's messages through the room client. The five public send methods
 * differ only in receivers and caching and meet in Send, which fills the shared table and options,
 * lets ApplyCaching turn the caching behaviour into a cache operation, raises the event and clears
 * the table. Incoming events go from OnEvent to Receive, which unpacks the table and passes it to
 * the group that owns the event code. SetGroup must therefore run before AddHandler for the same
 * code, and Initialize before events can arrive.
 */
#include "game/network/room/relay_event_channel.h"

#include "game/core/logging/debug_log.h"
#include "platform/base/text.h"
#include "platform/online/rooms/room_client.h"

namespace GameCore::Network::RelayIntegration {

using Logging::DebugLog;
using Logging::LogCtg;
using Online::EventCaching;
using Online::ReceiverGroup;

namespace {

constexpr uint8_t UserCacheMark = 1;
constexpr uint8_t RoomCacheMark = 2;

void Put(Online::EventTable& table, UserDataKey key, Online::EventValue value) {
    table.Set(static_cast<uint8_t>(key), value);
}

// Tells whether an argument was there, which FillTable uses to stop at the first gap.
bool PutCacheArg(Online::EventTable& table, UserDataKey key, const CachingOption::Key& argument) {
    if (!argument) return false;
    if (const auto* text = std::get_if<std::string>(&*argument)) {
        Put(table, key, std::string_view(*text));
    } else {
        Put(table, key, std::get<int32_t>(*argument));
    }
    return true;
}

// A missing entry gives nullopt, but one of the wrong type throws, so a malformed event is not
// mistaken for one without the entry.
template <class T>
std::optional<T> EntryOf(const Online::EventTable& table, UserDataKey key) {
    const Online::EventValue* value = table.Find(static_cast<uint8_t>(key));
    if (!value) return std::nullopt;
    if (const T* typed = std::get_if<T>(value)) return *typed;
    throw Engine::InvalidCastError(Engine::Format("The event's {0} has the wrong type", key));
}

}

void RelayEventChannel::Initialize() { _client.AddCallbackTarget(*this); }
void RelayEventChannel::OnDispose() { _client.RemoveCallbackTarget(*this); }

void RelayEventChannel::AddHandler(uint8_t eventCode, std::shared_ptr<Interfaces::IEventHandler> eventHandler,
                                   SubCode subCode) {
    const auto group = _eventKeyToGroup.find(eventCode);
    if (group == _eventKeyToGroup.end())
        throw Engine::Error(Engine::Format("Group wasn't registered with event code {0}", eventCode));
    group->second->Set(eventCode, subCode, std::move(eventHandler));
}

void RelayEventChannel::SetGroup(uint8_t groupCode, const std::vector<uint8_t>& eventCodes) {
    // std::map never moves its elements, so the pointers kept in _eventKeyToGroup stay valid as
    // more groups are added.
    const auto [group, isNew] = _idToGroup.try_emplace(groupCode, groupCode);
    if (!isNew) throw Engine::Error("Group is already registered");
    for (const uint8_t eventCode : eventCodes) {
        // One event code belongs to one group: a code that another group has, or that is listed
        // twice, throws.
        if (_eventKeyToGroup.emplace(eventCode, &group->second).second) continue;
        throw Engine::ArgumentError(
            Engine::Format("An item with the same key has already been added. Key: {0}", eventCode));
    }
}

bool RelayEventChannel::SetActive(uint8_t groupCode, bool state) {
    const auto group = _idToGroup.find(groupCode);
    if (group == _idToGroup.end()) {
        DebugLog::WarningFormat(LogCtg::Network, "Group {0} does not exist", groupCode);
        return false;
    }
    group->second.SetActive(state);
    return true;
}

bool RelayEventChannel::SendEventToAll(uint8_t eventCode, SubCode subCode, MessagePack::Bytes data, bool reliable,
                                       const CachingOption& cachingOption) {
    return Send(eventCode, subCode, data, ReceiverGroup::All, {}, reliable, cachingOption);
}

bool RelayEventChannel::SendEventToOther(uint8_t eventCode, SubCode subCode, MessagePack::Bytes data, bool reliable,
                                         const CachingOption& cachingOption) {
    return Send(eventCode, subCode, data, ReceiverGroup::Others, {}, reliable, cachingOption);
}

bool RelayEventChannel::SendEventToMaster(uint8_t eventCode, SubCode subCode, MessagePack::Bytes data, bool reliable) {
    return Send(eventCode, subCode, data, ReceiverGroup::MasterClient, {}, reliable, CachingOption::NonCache);
}

bool RelayEventChannel::SendEventToPlayer(uint8_t eventCode, SubCode subCode, MessagePack::Bytes data, bool reliable,
                                          int playerId) {
    // The span over the parameter lasts long enough, as Send copies the targets into its options.
    return SendEventToPlayers(eventCode, subCode, data, reliable, {&playerId, 1});
}

bool RelayEventChannel::SendEventToPlayers(uint8_t eventCode, SubCode subCode, MessagePack::Bytes data, bool reliable,
                                           std::span<const int> playerIds) {
    return Send(eventCode, subCode, data, ReceiverGroup::All, playerIds, reliable, CachingOption::NonCache);
}

bool RelayEventChannel::Send(uint8_t eventCode, SubCode subCode, MessagePack::Bytes data, ReceiverGroup receivers,
                             std::span<const int> targetActors, bool reliable, const CachingOption& caching) {
    // A scene outlives its session by some frames, and by then the client may be in another room.
    if (!_client.InRoom() || IsDisposed()) {
        DebugLog::Warning("Relay is not connected");
        return false;
    }

    bool accepted = false;
    try {
        // The options still hold the last send's values, so these three fields are set anew.
        _eventOptions.Caching = EventCaching::DoNotCache;
        _eventOptions.Receivers = receivers;
        _eventOptions.TargetActors.assign(targetActors.begin(), targetActors.end());
        FillTable(subCode, data, caching);
        // Comes after FillTable, since a replacing send raises its removal event with the filled
        // table, and before the final raise, since it sets the cache operation and the mark.
        ApplyCaching(eventCode, caching.Behaviour);
        accepted = _client.RaiseEvent(eventCode, &_sendTable, _eventOptions, reliable);
    } catch (const std::exception& error) {
        DebugLog::LogException(error);
    }
    // Outside the try, so a failed send leaves nothing behind either. FillTable writes only the
    // entries it has, and an old SubKey would otherwise travel with a next message that has none.
    _sendTable.Clear();
    return accepted;
}

void RelayEventChannel::FillTable(SubCode subCode, MessagePack::Bytes data, const CachingOption& caching) {
    // Empty data is left out, and Receive turns the missing entry back into empty bytes.
    if (!data.empty()) Put(_sendTable, UserDataKey::Segment, data);
    // The arguments count by position: with only the first and third given, the third is not sent.
    if (PutCacheArg(_sendTable, UserDataKey::CacheArg1, caching.CacheArg1) &&
        PutCacheArg(_sendTable, UserDataKey::CacheArg2, caching.CacheArg2)) {
        PutCacheArg(_sendTable, UserDataKey::CacheArg3, caching.CacheArg3);
    }
    if (subCode) Put(_sendTable, UserDataKey::SubKey, *subCode);
}

void RelayEventChannel::ApplyCaching(uint8_t eventCode, CachingBehaviour behaviour) {
    // Asked only where the sender's own part of the cache is meant: most sends replace what the room keeps.
    const auto localActor = [this] { return _client.CurrentRoom()->LocalActor(); };
    switch (behaviour) {
        case CachingBehaviour::AddUserCache: return MarkCached(EventCaching::AddToRoomCache);
        case CachingBehaviour::AddRoomCache: return MarkCached(EventCaching::AddToRoomCacheGlobal);
        // TargetActors stays empty here, because the two sends that take a caching option name no
        // targets, so the removal is not limited to one owner.
        case CachingBehaviour::RemoveAllCache: _eventOptions.Caching = EventCaching::RemoveFromRoomCache; return;
        case CachingBehaviour::RemoveUserCache: return AimRemovalAt(localActor());
        case CachingBehaviour::RemoveRoomCache: return AimRemovalAt(Online::RoomActor);
        // Replacing takes two events: a removal aimed at the owner's part of the cache, then the
        // new message, which Send raises with the add operation set here.
        case CachingBehaviour::ReplaceUserCache:
            RemoveReplaced(eventCode, localActor(), "Send ReplaceUserCache failed");
            return MarkCached(EventCaching::AddToRoomCache);
        case CachingBehaviour::ReplaceRoomCache:
            RemoveReplaced(eventCode, Online::RoomActor, "Send ReplaceRoomCache failed");
            return MarkCached(EventCaching::AddToRoomCacheGlobal);
        default: return;
    }
}

void RelayEventChannel::AimRemovalAt(int owner) {
    _eventOptions.Caching = EventCaching::RemoveFromRoomCache;
    // For a removal the list names whose cached events go, not who receives the message.
    _eventOptions.TargetActors.assign(1, owner);
}

void RelayEventChannel::RemoveReplaced(uint8_t eventCode, int owner, std::string_view failure) {
    AimRemovalAt(owner);
    // A refused removal is only logged, and the new message still goes out.
    if (!_client.RaiseEvent(eventCode, &_sendTable, _eventOptions, true))
        DebugLog::Warning(LogCtg::NetworkDetail, failure);
    // Without this the new message would be addressed to the owner alone.
    _eventOptions.TargetActors.clear();
}

void RelayEventChannel::MarkCached(EventCaching operation) {
    _eventOptions.Caching = operation;
    // Live receivers get the mark too, so isCached in Receive means that the message was sent to
    // be cached, not that it was replayed.
    Put(_sendTable, UserDataKey::CacheType, operation == EventCaching::AddToRoomCache ? UserCacheMark : RoomCacheMark);
}

// Whatever the handlers of an event log, its sender caused, and may cause again as often as it likes.
void RelayEventChannel::OnEvent(const Online::RoomEvent& event) {
    if (event.Code > Online::MaxEventCode || !IsActive()) return;
    // Declared outside the try so that it also covers what the catch logs.
    const Logging::CausedByOthers othersSent;
    try {
        Receive(event);
    } catch (const std::exception& error) {
        DebugLog::LogException(error);
    }
}

void RelayEventChannel::Receive(const Online::RoomEvent& event) {
    const auto* content = std::get_if<const Online::EventTable*>(&event.Content);
    if (!content) throw Engine::InvalidCastError("The event's content is not a table");
    const Online::EventTable& table = **content;
    const auto subCode = EntryOf<uint8_t>(table, UserDataKey::SubKey);
    const auto data = EntryOf<MessagePack::Bytes>(table, UserDataKey::Segment).value_or(MessagePack::Bytes());
    // Events of the room itself come from System 0; actor 3 becomes Player 3.
    const UserId sender = event.Sender == Online::RoomActor ? UserId() : UserId(UserTag::Player, event.Sender);

    const auto group = _eventKeyToGroup.find(event.Code);
    if (group == _eventKeyToGroup.end())
        return DebugLog::ErrorFormat(LogCtg::Network, "Event handler {0} is not exist", event.Code);
    const bool isCached = table.Find(static_cast<uint8_t>(UserDataKey::CacheType)) != nullptr;
    group->second->Handle(event.Code, subCode, data, sender, isCached);
}

std::string RelayEventChannel::SegmentToString(MessagePack::Bytes segment) {
    std::vector<std::string> bytes;
    for (const uint8_t byte : segment) bytes.push_back(Engine::ToText(byte, "X2"));
    return bytes.empty() ? "none" : Engine::Join(bytes, " ");
}

std::string RelayEventChannel::TableToString(const Online::EventTable& table) {
    const auto toText = []<class T>(T value) {
        // Bytes are told apart at compile time, so ToText is not instantiated for them.
        if constexpr (std::is_same_v<T, MessagePack::Bytes>) {
            return SegmentToString(value);
        } else {
            return Engine::ToText(value);
        }
    };
    std::vector<std::string> entries;
    for (const auto& [key, value] : table.Entries()) {
        entries.push_back(Engine::Format("{0}: {1}", static_cast<UserDataKey>(key), std::visit(toText, value)));
    }
    return Engine::Join(entries, ", ");
}

}
