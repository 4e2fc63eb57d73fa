/*
 * Links the local factories to the room's event channel in both directions. The constructor fills
 * a table from factory id to controller, gives each controller a pointer back to this object for
 * sending, and then subscribes to the construct and destruct events. An arriving event is matched
 * to its controller by sub-code, and the controller reads the payload itself.
 */
#include "game/ecs/entities/factory/network_factory.h"

#include "game/core/logging/debug_log.h"
#include "game/ecs/entities/registry/product_events.h"

namespace GameCore::Entities::Network::Factories {

using ::Common::Network::EventCode;
using GameCore::Network::CachingBehaviour;

namespace {

Engine::InvalidOperationError FactoryNotFound(uint8_t factoryId) {
    return Engine::InvalidOperationError(Engine::Format("Factory {0} not found", factoryId));
}

}

NetworkFactory::NetworkFactory(GameCore::Network::Sessions::Interfaces::ISessionController& sessionController,
                               const std::vector<IFactoryController*>& factories)
    : _channel(sessionController.NetworkChannel()) {
    for (IFactoryController* factory : factories) {
        _factories.Add(factory->FactoryId(), factory);
        factory->SetRemoteFactory(this);
    }
    using Handler = GameCore::Network::HandlerSystem::ChannelEventHandler<>;
    // Subscribing comes last, so that a handler never runs against a half-filled table.
    _channel.AddHandler(EventCode::FactoryConstruct, Handler::Create(this, &NetworkFactory::OnConstructHandle));
    _channel.AddHandler(EventCode::FactoryDestruct, Handler::Create(this, &NetworkFactory::OnDestructHandle));
}

void NetworkFactory::SendConstruct(uint8_t factoryId, uint16_t cacheKey, MessagePack::Bytes data) {
    _channel.SendEventToOther(EventCode::FactoryConstruct, factoryId, data, true,
                              ProductEvents::Cached(CachingBehaviour::AddUserCache, cacheKey));
}

// The payload is empty: what matters is the cache key, which has to be the one SendConstruct was
// given.
void NetworkFactory::RemoveConstructCache(uint8_t factoryId, uint16_t cacheKey) {
    _channel.SendEventToAll(EventCode::FactoryConstruct, factoryId, {}, true,
                            ProductEvents::Cached(CachingBehaviour::RemoveUserCache, cacheKey));
}

// Sent without caching, unlike the construct event, so it does not cancel a cached construct; that
// has to be taken back through RemoveConstructCache.
void NetworkFactory::SendDestruct(uint8_t factoryId, MessagePack::Bytes data) {
    _channel.SendEventToOther(EventCode::FactoryDestruct, factoryId, data, true);
}

void NetworkFactory::OnConstructHandle(std::optional<uint8_t> subCode, MessagePack::Reader& reader, UserId sender) {
    IFactoryController* factory = _factories.GetValueOrDefault(ProductEvents::Addressee(subCode));
    if (!factory) return Logging::DebugLog::DebugThrow(FactoryNotFound(*subCode));
    factory->OnRemoteConstruct(sender, reader);
}

void NetworkFactory::OnDestructHandle(std::optional<uint8_t> subCode, MessagePack::Reader& reader, UserId sender) {
    IFactoryController* factory = _factories.GetValueOrDefault(ProductEvents::Addressee(subCode));
    if (!factory) throw FactoryNotFound(*subCode);
    factory->OnRemoteDestruct(sender, reader);
}

}
