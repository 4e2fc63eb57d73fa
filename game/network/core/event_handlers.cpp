/*
 * Passes a room event to a callback and reports whether it was handled. An event can go straight
 * to one owner's callback or through a table keyed by sub-code, and a false result lets a fallback
 * try the same bytes.
 */
#include "game/network/core/event_handlers.h"

#include <algorithm>

namespace GameCore::Network::HandlerSystem {

ActionEventHandler::ActionEventHandler(Engine::Owner owner, HandleEventAction handler)
    : _owner(std::move(owner)), _handler(std::move(handler)) {
    if (!_handler) throw Engine::ArgumentNullError({}, "handler");
}

bool ActionEventHandler::Handle(std::optional<uint8_t> subCode, MessagePack::Bytes data, UserId userId) {
    // The owner is checked first, so the callback never runs for an owner that is gone.
    return IsAlive() && _handler(subCode, data, userId);
}

bool MultiChannelEventHandler::Handle(std::optional<uint8_t> subCode, MessagePack::Bytes data, UserId userId) {
    if (!subCode) throw Engine::InvalidOperationError("The event has no sub-code");
    std::shared_ptr<IEventHandler> handler;  // A copy, since it may replace itself.
    if (!_handlers.TryGetValue(*subCode, handler)) return false;
    return handler->Handle(subCode, data, userId);
}

bool MultiChannelEventHandler::IsAlive() const {
    // An empty table counts as dead.
    return std::ranges::any_of(_handlers.Values(), [](const auto& handler) { return handler->IsAlive(); });
}

bool MultiChannelEventHandlerWithFallback::Handle(std::optional<uint8_t> subCode, MessagePack::Bytes data,
                                                  UserId userId) {
    // The fallback also gets events whose handler returned false. A missing sub-code throws before
    // it is reached.
    return MultiChannelEventHandler::Handle(subCode, data, userId) || _fallback->Handle(subCode, data, userId);
}

}
