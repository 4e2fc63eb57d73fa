// The typed face of the byte channel: it turns the enumerations into bytes and forwards everything.
#pragma once

#include "game/network/core/event_channel.h"

namespace GameCore::Network::Implementation {

// Holds no state of its own beyond the reference: codes are cast, and every result comes from the
// decorated channel. The interface is a virtual base, so a class that reaches it by another
// virtual path shares the same one.
template <class TGroup, class TEvent>
class EventChannelDecorator : public virtual Interfaces::INetworkEventChannel<TGroup, TEvent> {
    // A wider code would lose its high bits in the cast: 0x101 would become 1 and be taken for
    // another event.
    static_assert(sizeof(TGroup) == 1 && sizeof(TEvent) == 1, "Codes travel as one byte");

public:
    void AddHandler(TEvent eventCode, std::shared_ptr<Interfaces::IEventHandler> eventHandler,
                    SubCode subCode = {}) override {
        _decorated.AddHandler(ToByte(eventCode), std::move(eventHandler), subCode);
    }

    void SetGroup(TGroup groupCode, const std::vector<TEvent>& eventCodes) override {
        // The decorated channel takes a list of bytes, so the codes are converted one by one in
        // the same order.
        std::vector<uint8_t> codes;
        for (const TEvent code : eventCodes) codes.push_back(ToByte(code));
        _decorated.SetGroup(ToByte(groupCode), codes);
    }

    // Default arguments follow the type through which the call is made, so this one serves the
    // calls made through the decorator.
    bool SendEventToAll(TEvent eventCode, SubCode subCode, MessagePack::Bytes data, bool reliable,
                        const CachingOption& cachingOption = CachingOption::NonCache) override {
        return _decorated.SendEventToAll(ToByte(eventCode), subCode, data, reliable, cachingOption);
    }

    bool SendEventToOther(TEvent eventCode, SubCode subCode, MessagePack::Bytes data, bool reliable,
                          const CachingOption& cachingOption = CachingOption::NonCache) override {
        return _decorated.SendEventToOther(ToByte(eventCode), subCode, data, reliable, cachingOption);
    }

    bool SendEventToMaster(TEvent eventCode, SubCode subCode, MessagePack::Bytes data, bool reliable) override {
        return _decorated.SendEventToMaster(ToByte(eventCode), subCode, data, reliable);
    }

    bool SendEventToPlayer(TEvent eventCode, SubCode subCode, MessagePack::Bytes data, bool reliable,
                           int playerId) override {
        return _decorated.SendEventToPlayer(ToByte(eventCode), subCode, data, reliable, playerId);
    }

    bool SendEventToPlayers(TEvent eventCode, SubCode subCode, MessagePack::Bytes data, bool reliable,
                            std::span<const int> playerIds) override {
        return _decorated.SendEventToPlayers(ToByte(eventCode), subCode, data, reliable, playerIds);
    }

    bool SetActive(TGroup groupCode, bool state) override { return _decorated.SetActive(ToByte(groupCode), state); }

    // Disposes the decorated channel itself, so whoever else uses it loses it too.
    void Dispose() override { _decorated.Dispose(); }
    bool IsDisposed() const override { return _decorated.IsDisposed(); }
    bool IsDisposing() const override { return _decorated.IsDisposing(); }
    bool IsActive() const override { return _decorated.IsActive(); }

protected:
    // The reference is not owned and must stay valid as long as the decorator.
    explicit EventChannelDecorator(Interfaces::INetworkEventChannel<>& decorated) : _decorated(decorated) {}

    Interfaces::INetworkEventChannel<>& _decorated;

private:
    static uint8_t ToByte(auto code) { return static_cast<uint8_t>(code); }
};

class CommonEventChannel final
    : public Engine::Tracked,
      public EventChannelDecorator<::Common::Network::EventGroupCode, ::Common::Network::EventCode>,
      public Interfaces::ICommonEventChannel {
public:
    explicit CommonEventChannel(Interfaces::INetworkEventChannel<>& decorated) : EventChannelDecorator(decorated) {}

    // The same channel, for callers that give their codes as plain bytes. What is done through it
    // acts on the channel that the typed methods use.
    Interfaces::INetworkEventChannel<>& Raw() const override { return _decorated; }
};

}
