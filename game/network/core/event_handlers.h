// What receives a room event. A handler's callback goes with its owner, so a scene's objects can register on the
// session's channel and need not unregister:
//
//     channel.AddHandler(EventCode::BotManager, ChannelEventHandler<OpCode>::Create(this, &BotManager::OnReceived));
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "game/collections/custom_dictionary.h"
#include "game/network/core/user_id.h"
#include "platform/base/msgpack/reader.h"

namespace GameCore::Network::Interfaces {

class IEventHandler {
public:
    virtual ~IEventHandler() = default;

    // False when the event was not handled. The bytes last for the call.
    virtual bool Handle(std::optional<uint8_t> subCode, MessagePack::Bytes data, UserId userId) = 0;
    // False once there is nobody left to call.
    virtual bool IsAlive() const = 0;
};

}

namespace GameCore::Network::HandlerSystem {

using HandleEventAction = std::function<bool(std::optional<uint8_t> subCode, MessagePack::Bytes data, UserId userId)>;

// (sub-code, reader at the payload's start, sender)
template <class TSubCode = uint8_t>
using HandleChannelAction = Engine::Callback<std::optional<TSubCode>, MessagePack::Reader&, UserId>;

class ActionEventHandler final : public Interfaces::IEventHandler {
public:
    ActionEventHandler(Engine::Owner owner, HandleEventAction handler);

    bool Handle(std::optional<uint8_t> subCode, MessagePack::Bytes data, UserId userId) override;
    bool IsAlive() const override { return _owner.IsAlive(); }

private:
    Engine::Owner _owner;
    HandleEventAction _handler;
};

template <class TSubCode = uint8_t>
class ChannelEventHandler final : public Interfaces::IEventHandler {
    static_assert(sizeof(TSubCode) == 1, "A sub-code travels as one byte");

public:
    // From an owner and a method or a function, as for any callback.
    static std::shared_ptr<ChannelEventHandler> Create(auto* owner, auto handler) {
        return std::make_shared<ChannelEventHandler>(HandleChannelAction<TSubCode>(owner, std::move(handler)));
    }

    explicit ChannelEventHandler(HandleChannelAction<TSubCode> handler) : _handler(std::move(handler)) {
        if (!_handler) throw Engine::ArgumentNullError({}, "handler");
    }

    bool Handle(std::optional<uint8_t> subCode, MessagePack::Bytes data, UserId userId) override {
        if (!_handler) return false;
        MessagePack::Reader reader(data);
        _handler(subCode ? std::optional(static_cast<TSubCode>(*subCode)) : std::nullopt, reader, userId);
        return true;
    }

    bool IsAlive() const override { return static_cast<bool>(_handler); }

private:
    HandleChannelAction<TSubCode> _handler;
};

// Dispatches by sub-code; an event without one is an error. A copy has a table of its own.
class MultiChannelEventHandler : public Interfaces::IEventHandler {
public:
    void SetHandler(uint8_t subCode, std::shared_ptr<IEventHandler> handler) {
        _handlers.Set(subCode, std::move(handler));
    }

    bool Handle(std::optional<uint8_t> subCode, MessagePack::Bytes data, UserId userId) override;
    bool IsAlive() const override;

private:
    Utility::Collections::CustomDictionary<uint8_t, std::shared_ptr<IEventHandler>> _handlers;
};

// The fallback gets whatever the table does not handle.
class MultiChannelEventHandlerWithFallback final : public MultiChannelEventHandler {
public:
    explicit MultiChannelEventHandlerWithFallback(std::shared_ptr<IEventHandler> fallback)
        : _fallback(std::move(fallback)) {}
    MultiChannelEventHandlerWithFallback(const MultiChannelEventHandler& multiChannel,
                                         std::shared_ptr<IEventHandler> fallback)
        : MultiChannelEventHandler(multiChannel), _fallback(std::move(fallback)) {}

    bool Handle(std::optional<uint8_t> subCode, MessagePack::Bytes data, UserId userId) override;
    bool IsAlive() const override { return MultiChannelEventHandler::IsAlive() || _fallback->IsAlive(); }

private:
    std::shared_ptr<IEventHandler> _fallback;
};

}
