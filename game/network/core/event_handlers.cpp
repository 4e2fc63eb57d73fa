#include "game/network/core/event_handlers.h"

#include <algorithm>

namespace GameCore::Network::HandlerSystem {

ActionEventHandler::ActionEventHandler(Engine::Owner owner, HandleEventAction handler)
    : _owner(std::move(owner)), _handler(std::move(handler)) {
    if (!_handler) throw Engine::ArgumentNullError({}, "handler");
}

bool ActionEventHandler::Handle(std::optional<uint8_t> subCode, MessagePack::Bytes data, UserId userId) {
    return IsAlive() && _handler(subCode, data, userId);
}

bool MultiChannelEventHandler::Handle(std::optional<uint8_t> subCode, MessagePack::Bytes data, UserId userId) {
    if (!subCode) throw Engine::InvalidOperationError("The event has no sub-code");
    const auto found = _handlers.find(*subCode);
    if (found == _handlers.end()) return false;
    const auto handler = found->second;  // It may replace itself.
    return handler->Handle(subCode, data, userId);
}

bool MultiChannelEventHandler::IsAlive() const {
    return std::ranges::any_of(_handlers, [](const auto& entry) { return entry.second->IsAlive(); });
}

bool MultiChannelEventHandlerWithFallback::Handle(std::optional<uint8_t> subCode, MessagePack::Bytes data,
                                                  UserId userId) {
    return MultiChannelEventHandler::Handle(subCode, data, userId) || _fallback->Handle(subCode, data, userId);
}

}
