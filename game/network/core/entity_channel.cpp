/*
 * Carries the messages of many entity channels over a single network event. A channel asks for a
 * writer, which puts its id at the front of one shared buffer, adds its data and calls SendBuffer,
 * which passes the bytes to the provider. On arrival the provider reads the id and hands the rest
 * to the open channel of that number. As the buffer is shared, a message must be sent before any
 * channel asks for the next writer.
 */
#include "game/network/core/entity_channel.h"

#include "game/core/logging/debug_log.h"
#include "platform/base/loop.h"

namespace GameCore::Network::Implementation::Channels {

using Logging::DebugLog;
using Logging::LogCtg;

namespace {

constexpr auto ChannelMessage = static_cast<uint8_t>(::Common::Network::EventCode::ChannelMessage);

// The channel's number in upper-case hexadecimal without leading zeros. Every tagged message asks for it, so it is
// written out here rather than through the formatter.
std::string CacheKeyOf(uint16_t channelId) {
    constexpr std::string_view Digits = "0123456789ABCDEF";
    // Sixteen bits make at most four digits. They are written from the end backwards, so 0xA5
    // fills the last two places and gives "A5".
    char text[4];
    char* first = std::end(text);
    // The body runs once even for 0, which gives "0" and not an empty key.
    do {
        *--first = Digits[channelId & 0xF];
        channelId = static_cast<uint16_t>(channelId >> 4);
    } while (channelId != 0);
    return {first, std::end(text)};
}

}

Buffers::NetworkBufferWriter& EntityChannelUtils::Buffer() {
    static auto buffer = Buffers::NetworkBufferWriter::Create(124);
    return buffer;
}

MessagePack::Writer EntityChannelBase::GetWriter() {
    EntityChannelUtils::Buffer().Reset();
    MessagePack::Writer writer(EntityChannelUtils::Buffer());
    // The id goes first because OnReceived reads it before anything else to find the channel.
    writer.Write(_channelId);
    return writer;
}

void EntityChannelBase::SendBuffer(bool reliable, std::optional<std::string_view> cacheTag) {
    CheckAndThrowDisposed();
    const MessagePack::Bytes data = EntityChannelUtils::Buffer().RawWrittenSegment();
    if (cacheTag) {
        _entityChannelProvider->SendMessage(_channelId, data, reliable, *cacheTag);
    } else {
        _entityChannelProvider->SendMessage(_channelId, data, reliable);
    }
    // Comes after the sending, since the data passed on is the buffer's own written segment.
    EntityChannelUtils::Buffer().Reset();
}

void EntityChannelBase::OnDispose() {
    if (_entityChannelProvider) _entityChannelProvider->CloseChannel(_channelId);
}

EntityChannelProvider::EntityChannelProvider(Interfaces::INetworkEventChannel<>& eventChannel)
    : _channel(eventChannel) {
    const auto receive = [this](std::optional<uint8_t>, MessagePack::Bytes data, UserId sender) {
        return OnReceived(data, sender);
    };
    _channel.AddHandler(ChannelMessage, std::make_shared<HandlerSystem::ActionEventHandler>(this, receive));
}

void EntityChannelProvider::OpenChannel(std::shared_ptr<Network::Channels::IEntityChannel> channel) {
    const uint16_t channelId = channel->ChannelId();
    if (const auto* old = _channels.Find(channelId)) {
        DebugLog::WarningFormat(LogCtg::Network, "Recreation network channel [id:{0}]", channelId);
        (*old)->Dispose();
    }
    // The old channel must be disposed first. Its closing removes whatever stands under the id,
    // and would otherwise take the new channel out.
    _channels.Set(channelId, std::move(channel));
}

void EntityChannelProvider::CloseChannel(uint16_t channelId) {
    std::shared_ptr<Network::Channels::IEntityChannel> closed;
    // A second closing finds nothing and sends nothing.
    if (!_channels.TryGetAndRemove(channelId, closed)) return;
    // The channel may be closing itself, from inside a message.
    Engine::Loop::ReleaseAtFrameEnd(std::move(closed));
    _channel.SendEventToAll(ChannelMessage, {}, {}, true, {CachingBehaviour::RemoveRoomCache, CacheKeyOf(channelId)});
}

void EntityChannelProvider::SendMessage(uint16_t channelId, MessagePack::Bytes data, bool reliable,
                                        std::string_view cacheTag) {
    // The channel and the tag together form the key, so a new message takes the place of the
    // stored one with the same tag, and those with other tags stay.
    _channel.SendEventToOther(ChannelMessage, {}, data, reliable,
                              {CachingBehaviour::ReplaceRoomCache, CacheKeyOf(channelId), std::string(cacheTag)});
}

// The id is not needed here: it already stands at the front of the data. Nothing is kept for those
// who join later.
void EntityChannelProvider::SendMessage(uint16_t, MessagePack::Bytes data, bool reliable) {
    _channel.SendEventToOther(ChannelMessage, {}, data, reliable);
}

bool EntityChannelProvider::OnReceived(MessagePack::Bytes data, UserId sender) {
    MessagePack::Reader reader(data);
    const uint16_t channelId = reader.ReadUInt16();
    std::shared_ptr<Network::Channels::IEntityChannel> found;
    if (!_channels.TryGetValue(channelId, found)) {
        DebugLog::ErrorFormat(LogCtg::Network, "Unknown channel {0}", channelId);
        return false;
    }
    // The reader now stands after the id, at the channel's own data. The copied pointer keeps the
    // channel alive even if this message closes it.
    found->ReceivedMessage(sender, reader);
    return true;
}

}
