// Each networked entity talks to its copies on the other clients through a channel numbered by its network id. All the
// channels of a session share one room event, whose payload starts with that number.
#pragma once

#include <memory>
#include <string_view>

#include "game/collections/custom_dictionary.h"
#include "game/network/core/event_channel.h"
#include "game/network/core/network_buffer_writer.h"

namespace GameCore::Network::Channels {

class INetChannel {
public:
    virtual ~INetChannel() = default;
    virtual uint16_t ChannelId() const = 0;
};

class IReceivedChannel : public virtual INetChannel {
public:
    // The reader stands after the channel id.
    virtual void ReceivedMessage(UserId userId, MessagePack::Reader& reader) = 0;
};

// Take the writer, write the message, then send, before any other channel takes its writer. A message with a tag
// replaces the last one of that tag in the room's cache.
class ISenderChannel : public virtual INetChannel {
public:
    virtual void SendBufferReliable(std::string_view cacheTag) = 0;
    virtual void SendBufferReliable() = 0;
    virtual void SendBufferUnreliable(std::string_view cacheTag) = 0;
    virtual void SendBufferUnreliable() = 0;
    virtual MessagePack::Writer GetWriter() = 0;
};

// Disposing it closes it and drops its messages from the room's cache.
class IEntityChannel : public virtual Di::IDisposable, public IReceivedChannel, public ISenderChannel {};

template <class TEntity>
using ReceivedChannelMessage = Engine::Callback<IEntityChannel&, const TEntity&, UserId, MessagePack::Reader&>;

class INetEventSender {
public:
    virtual ~INetEventSender() = default;
    virtual void SendMessage(uint16_t channelId, MessagePack::Bytes data, bool reliable, std::string_view cacheTag) = 0;
    virtual void SendMessage(uint16_t channelId, MessagePack::Bytes data, bool reliable) = 0;
};

class IEntityChannelProvider : public INetEventSender {
public:
    virtual void CloseChannel(uint16_t channelId) = 0;

    // The channel keeps `entity`, so that is a handle. An open channel of the same id is disposed first.
    template <class TEntity>
    std::shared_ptr<IEntityChannel> CreateChannel(
        uint16_t channelId, TEntity entity, std::type_identity_t<ReceivedChannelMessage<TEntity>> receivedMessageEvent);

protected:
    virtual void OpenChannel(std::shared_ptr<IEntityChannel> channel) = 0;
};

}

namespace GameCore::Network::Implementation::Channels {

struct EntityChannelUtils {
    // Where every channel composes its messages.
    static Buffers::NetworkBufferWriter& Buffer();
};

// The part of a channel that is the same for every kind of entity. Use after disposal is logged, and goes ahead.
class EntityChannelBase : public Utility::Objects::DisposableObject, public Network::Channels::IEntityChannel {
public:
    uint16_t ChannelId() const final { return _channelId; }

    void SendBufferReliable(std::string_view cacheTag) final { SendBuffer(true, cacheTag); }
    void SendBufferReliable() final { SendBuffer(true, std::nullopt); }
    void SendBufferUnreliable(std::string_view cacheTag) final { SendBuffer(false, cacheTag); }
    void SendBufferUnreliable() final { SendBuffer(false, std::nullopt); }
    MessagePack::Writer GetWriter() final;

protected:
    EntityChannelBase(Network::Channels::IEntityChannelProvider& provider, uint16_t channelId)
        : _entityChannelProvider(provider), _channelId(channelId) {}

    void OnDispose() override;

private:
    void SendBuffer(bool reliable, std::optional<std::string_view> cacheTag);

    Engine::Ref<Network::Channels::IEntityChannelProvider> _entityChannelProvider;
    uint16_t _channelId;
};

template <class TEntity>
class EntityChannel final : public EntityChannelBase {
public:
    EntityChannel(Network::Channels::IEntityChannelProvider& provider, uint16_t channelId, TEntity entity,
                  Network::Channels::ReceivedChannelMessage<TEntity> receivedEvent)
        : EntityChannelBase(provider, channelId),
          _metaData(std::move(entity)),
          _receivedEvent(std::move(receivedEvent)) {}

    void ReceivedMessage(UserId userId, MessagePack::Reader& reader) override {
        CheckAndThrowDisposed();
        _receivedEvent(*this, _metaData, userId, reader);
    }

private:
    TEntity _metaData;
    Network::Channels::ReceivedChannelMessage<TEntity> _receivedEvent;
};

class EntityChannelProvider final : public Engine::Tracked, public Network::Channels::IEntityChannelProvider {
public:
    explicit EntityChannelProvider(Interfaces::INetworkEventChannel<>& eventChannel);

    void CloseChannel(uint16_t channelId) override;
    void SendMessage(uint16_t channelId, MessagePack::Bytes data, bool reliable, std::string_view cacheTag) override;
    void SendMessage(uint16_t channelId, MessagePack::Bytes data, bool reliable) override;

private:
    void OpenChannel(std::shared_ptr<Network::Channels::IEntityChannel> channel) override;
    bool OnReceived(MessagePack::Bytes data, UserId sender);

    Interfaces::INetworkEventChannel<>& _channel;
    Utility::Collections::CustomDictionary<uint16_t, std::shared_ptr<Network::Channels::IEntityChannel>> _channels;
};

}

template <class TEntity>
std::shared_ptr<GameCore::Network::Channels::IEntityChannel>
GameCore::Network::Channels::IEntityChannelProvider::CreateChannel(
    uint16_t channelId, TEntity entity, std::type_identity_t<ReceivedChannelMessage<TEntity>> receivedMessageEvent) {
    auto channel = std::make_shared<Implementation::Channels::EntityChannel<TEntity>>(
        *this, channelId, std::move(entity), std::move(receivedMessageEvent));
    OpenChannel(channel);
    return channel;
}
