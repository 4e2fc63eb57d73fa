// Event codes that are switched on and off together, with their handlers and the events held while off.
#pragma once

#include <deque>
#include <vector>

#include "game/network/core/event_handlers.h"

namespace GameCore::Network::RelayIntegration {

class RelayEventGroup {
public:
    explicit RelayEventGroup(uint8_t groupCode) : _groupCode(groupCode) {}

    uint8_t GroupCode() const { return _groupCode; }
    bool IsActive() const { return _isActive; }
    // Switching on delivers the held events, each once and in order of arrival.
    void SetActive(bool activeFlag);

    void Set(uint8_t eventCode, std::optional<uint8_t> subCode,
             std::shared_ptr<Interfaces::IEventHandler> eventHandler);
    // While off, an event is held if `enableCaching` and lost if not. A handler's failure is logged.
    void Handle(uint8_t eventCode, std::optional<uint8_t> subCode, MessagePack::Bytes data, UserId userId,
                bool enableCaching);

private:
    struct EventCache {
        uint8_t EventCode;
        std::optional<uint8_t> SubCode;
        std::vector<uint8_t> Data;
        UserId SenderId;
    };

    void Deliver(uint8_t eventCode, std::optional<uint8_t> subCode, MessagePack::Bytes data, UserId userId);

    uint8_t _groupCode;
    bool _isActive = false;
    std::map<uint8_t, std::shared_ptr<Interfaces::IEventHandler>> _eventHandlers;
    std::deque<EventCache> _eventCaches;
};

}
