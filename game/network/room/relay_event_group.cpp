/*
 * Routes relay events to handlers by event code, and by sub code where one is given. Handle passes
 * an event to Deliver while the group is on; while it is off, an event is queued if the caller
 * allows caching. SetActive later drains that queue through the same Deliver, so held and live
 * events meet the same lookup and error handling. Set shapes what Deliver finds: a plain handler,
 * a table of sub codes, or a table with a fallback.
 */
#include "game/network/room/relay_event_group.h"

#include "game/core/logging/debug_log.h"

namespace GameCore::Network::RelayIntegration {

using HandlerSystem::MultiChannelEventHandler;
using HandlerSystem::MultiChannelEventHandlerWithFallback;
using Logging::DebugLog;
using Logging::LogCtg;

void RelayEventGroup::SetActive(bool activeFlag) {
    // A nested SetActive(true) from a handler stops here, so it cannot start a second drain inside
    // the first.
    if (std::exchange(_isActive, activeFlag) == activeFlag) return;
    // The flag is read again on every round: a handler that switches the group off leaves the
    // remaining events queued for the next switch on.
    while (_isActive && !_eventCaches.empty()) {
        // Taken out of the queue before delivery, so a handler that adds or drains events cannot
        // invalidate it or see it twice.
        const EventCache held = std::move(_eventCaches.front());
        _eventCaches.pop_front();
        Deliver(held.EventCode, held.SubCode, held.Data, held.SenderId);
    }
}

void RelayEventGroup::Set(uint8_t eventCode, std::optional<uint8_t> subCode,
                          std::shared_ptr<Interfaces::IEventHandler> eventHandler) {
    if (!eventHandler) throw Engine::ArgumentNullError({}, "eventHandler");
    auto& current = _eventHandlers[eventCode];
    // A dead handler counts as none, so it is neither wrapped as a fallback nor reported as
    // replaced.
    if (current && !current->IsAlive()) current.reset();
    auto table = std::dynamic_pointer_cast<MultiChannelEventHandler>(current);

    if (subCode) {
        if (!table) {
            // A plain handler already set for the whole code is kept as the fallback. Setting code
            // 5, then code 5 with sub code 2, ends in a table with sub code 2 in front of the
            // first handler.
            table = current ? std::make_shared<MultiChannelEventHandlerWithFallback>(current)
                            : std::make_shared<MultiChannelEventHandler>();
        }
        table->SetHandler(*subCode, std::move(eventHandler));
        // `current` refers to the map's entry, so this assignment is what registers a new table.
        current = table;
        return;
    }

    const Interfaces::IEventHandler& added = *eventHandler;
    if (dynamic_cast<MultiChannelEventHandlerWithFallback*>(table.get())) {
        DebugLog::WarningFormat(LogCtg::Network, "Replace event channel {0} handler to {1} [{2}]", eventCode,
                                "MultiChannelEventHandlerWithFallback", Engine::TypeName(typeid(added)));
    } else if (current && !table) {
        DebugLog::WarningFormat(LogCtg::Network, "Replace event channel {0} handler to {1}", eventCode,
                                Engine::TypeName(typeid(added)));
    }
    // With a table present the new handler becomes the fallback beside it; otherwise it takes the
    // whole code.
    current = table ? std::make_shared<MultiChannelEventHandlerWithFallback>(*table, eventHandler) : eventHandler;
}

void RelayEventGroup::Handle(uint8_t eventCode, std::optional<uint8_t> subCode, MessagePack::Bytes data, UserId userId,
                             bool enableCaching) {
    if (_isActive) {
        Deliver(eventCode, subCode, data, userId);
    } else if (enableCaching) {
        // The bytes are copied into the entry, because the caller's buffer need not outlive this
        // call.
        _eventCaches.push_back({eventCode, subCode, {data.begin(), data.end()}, userId});
    }
}

void RelayEventGroup::Deliver(uint8_t eventCode, std::optional<uint8_t> subCode, MessagePack::Bytes data,
                              UserId userId) {
    const auto handler = _eventHandlers[eventCode];  // A copy, since it may replace itself.
    // Caught for each event, so one throwing handler does not end the drain in SetActive.
    try {
        if (handler && handler->Handle(subCode, data, userId)) return;
        DebugLog::WarningFormat(LogCtg::Network, "Unhandled message {0}:{1}", eventCode,
                                subCode ? std::to_string(*subCode) : "XXX");
    } catch (const std::exception& error) {
        DebugLog::LogException(error);
    }
}

}
