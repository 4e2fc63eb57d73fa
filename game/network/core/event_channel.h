// How a session's services send and receive room events. They take ICommonEventChannel, which speaks in EventCode;
// behind it is the byte form, INetworkEventChannel<>.
#pragma once

#include <span>
#include <vector>

#include "game/core/common/network_codes.h"
#include "game/core/objects/disposable_object.h"
#include "game/network/core/caching_option.h"
#include "game/network/core/event_handlers.h"

namespace GameCore::Network {

// An optional byte that is also made from any one-byte enumeration.
struct SubCode : std::optional<uint8_t> {
    SubCode() = default;
    SubCode(std::nullopt_t) {}
    SubCode(uint8_t code) : optional(code) {}

    template <class TSubCode>
    requires(std::is_enum_v<TSubCode> && sizeof(TSubCode) == 1) SubCode(TSubCode code)
        : optional(static_cast<uint8_t>(code)) {}

    template <class TSubCode>
    SubCode(std::optional<TSubCode> code) : SubCode(code ? SubCode(*code) : SubCode()) {}
};

namespace Interfaces {

// A send copies the data, never dispatches inside the call, and says whether the room client accepted it.
// Player ids are the `Id` of a player's UserId.
template <class TGroup = uint8_t, class TEvent = uint8_t>
class INetworkEventChannel : public virtual Utility::Objects::IDisposableObject {
public:
    // Without a sub-code the handler gets every event of the code that no sub-code's handler takes.
    virtual void AddHandler(TEvent eventCode, std::shared_ptr<IEventHandler> eventHandler, SubCode subCode = {}) = 0;
    virtual void SetGroup(TGroup groupCode, const std::vector<TEvent>& eventCodes) = 0;

    // The sender's own copy comes back through the server.
    virtual bool SendEventToAll(TEvent eventCode, SubCode subCode, MessagePack::Bytes data, bool reliable,
                                const CachingOption& cachingOption = CachingOption::NonCache) = 0;
    virtual bool SendEventToOther(TEvent eventCode, SubCode subCode, MessagePack::Bytes data, bool reliable,
                                  const CachingOption& cachingOption = CachingOption::NonCache) = 0;
    virtual bool SendEventToMaster(TEvent eventCode, SubCode subCode, MessagePack::Bytes data, bool reliable) = 0;
    virtual bool SendEventToPlayer(TEvent eventCode, SubCode subCode, MessagePack::Bytes data, bool reliable,
                                   int playerId) = 0;
    virtual bool SendEventToPlayers(TEvent eventCode, SubCode subCode, MessagePack::Bytes data, bool reliable,
                                    std::span<const int> playerIds) = 0;

    // While a group is off its cached events are held, and its other events are lost.
    virtual bool SetActive(TGroup groupCode, bool state) = 0;
};

class ICommonEventChannel
    : public virtual INetworkEventChannel<::Common::Network::EventGroupCode, ::Common::Network::EventCode> {
public:
    virtual Interfaces::INetworkEventChannel<>& Raw() const = 0;
};

}

}
