// Makes entities that exist on every client of the match. Take a blank, give it its components, then publish: the other
// clients build the same entity under the same network id.
#pragma once

#include <cstdint>

#include "game/ecs/entities/registry/i_entity_registry.h"
#include "platform/base/msgpack/buffer.h"

namespace MessagePack {
class Reader;
}

namespace GameCore::Entities::Network::Factories {

using GameCore::Network::UserId;

class IEntityFactoryBase {
public:
    virtual ~IEntityFactoryBase() = default;

    // The sub-code of the factory's room events.
    virtual uint8_t FactoryId() const = 0;

    // Sends every blank made since the last call, in order, and opens its channel.
    virtual void Publish() = 0;
};

template <class TProduct>
class IEntityFactory : public virtual IEntityFactoryBase {
public:
    virtual Factories::Registry::IEntityRegistry<TProduct>& Registry() const = 0;

    // The blank is registered at once, and nothing is sent.
    virtual TProduct& CreateBlank(UserId owner, Factories::Registry::OwnershipType ownershipType,
                                  uint16_t& networkId) = 0;

    // True when the product left the registry now. Without permission it waits for the managing client's word.
    virtual bool DestroyProduct(uint16_t entityNetworkId, bool hasManagePermission) = 0;
};

// A factory's way to the other clients.
class INetworkFactory {
public:
    virtual ~INetworkFactory() = default;

    // The room keeps the event for those who join later.
    virtual void SendConstruct(uint8_t factoryId, uint16_t cacheKey, MessagePack::Bytes data) = 0;
    virtual void RemoveConstructCache(uint8_t factoryId, uint16_t cacheKey) = 0;
    virtual void SendDestruct(uint8_t factoryId, MessagePack::Bytes data) = 0;
};

// The side of a factory that the network factory talks to.
class IFactoryController : public virtual IEntityFactoryBase {
public:
    virtual INetworkFactory* RemoteFactory() const = 0;
    virtual void SetRemoteFactory(INetworkFactory* remoteFactory) = 0;
    virtual void OnRemoteConstruct(UserId userId, MessagePack::Reader& reader) = 0;
    virtual void OnRemoteDestruct(UserId userId, MessagePack::Reader& reader) = 0;
};

}
