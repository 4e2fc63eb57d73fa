// Gives every networked entity of one kind (a product) a 16-bit id that is the same on every client, and knows who owns
// it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "game/network/core/user_id.h"
#include "platform/base/event.h"

namespace GameCore::Entities::Network::Factories::Registry {

using GameCore::Network::UserId;

// Only OneTime carries a rule: such a product never changes owner.
enum class OwnershipType : uint8_t { Takeover = 0, OneTime = 1, Requested = 2, MasterOwnership = 3 };
ENUM_NAMES(OwnershipType, Takeover, OneTime, Requested, MasterOwnership)

enum class TransferType : uint8_t { Transfered = 1, Request = 2 };
ENUM_NAMES(TransferType, Transfered, Request)

namespace Delegates {

// (registerId, userId, ownershipType)
using ChangedOwnershipAction = Engine::Event<uint16_t, UserId, OwnershipType>;

// (oldRegistryId, oldOwnerId, registerId, ownerId, ownershipType)
using TransferOwnershipAction = Engine::Event<uint16_t, UserId, uint16_t, UserId, OwnershipType>;

}

class IFactoryRegistryOwnership {
public:
    virtual ~IFactoryRegistryOwnership() = default;

    // Also for the first owner, at registration.
    Delegates::ChangedOwnershipAction OwnershipChanged;

    // Never raised by the registries.
    Delegates::TransferOwnershipAction OwnershipTransferred;

    virtual bool TryGetOwner(uint16_t productId, UserId& userId) const = 0;

    // Tells the other clients, and applies the change here only if the local player is the owner. False when the
    // product is unknown or OneTime, or nothing would change.
    virtual bool ChangeOwnership(uint16_t productId, UserId userId, OwnershipType ownershipType) = 0;
    virtual bool HasOwner(uint16_t productId) const = 0;
};

// The lists are appended to, and the result is the number appended.
template <class TProduct>
class IRegistryOwnership : public virtual IFactoryRegistryOwnership {
public:
    using Predicate = std::function<bool(TProduct&)>;

    virtual int GetProductsByPlayer(UserId userId, std::vector<TProduct*>& products) const = 0;
    virtual bool TryGetSingleProductByPlayer(UserId userId, const Predicate& predicate, TProduct*& product) const = 0;
    virtual int GetProductsByPlayer(UserId userId, const Predicate& predicate,
                                    std::vector<TProduct*>& entities) const = 0;
};

template <class TProduct>
class IFactoryConstructRegistry {
public:
    virtual ~IFactoryConstructRegistry() = default;

    // On the creating client, which allocates the id.
    virtual uint16_t RegisterProduct(TProduct& product, UserId ownership, OwnershipType ownershipType) = 0;

    // On the others. An id or a product that is registered already fails, and nothing changes.
    virtual void AddRegisteredProduct(uint16_t productId, TProduct& product, UserId userId,
                                      OwnershipType ownershipType) = 0;

    // On the client that manages the product.
    virtual bool RemoveProduct(uint16_t registerId, TProduct*& removedProduct) = 0;

    // On the others, where a product goes once it has both marks: this client's own and the remote one, in either
    // order.
    virtual bool MarkAsDestroy(uint16_t productId, bool remote, TProduct*& removedProduct) = 0;
};

class IEntityRegistryBase : public virtual IFactoryRegistryOwnership {
public:
    // The sub-code of the registry's room events.
    virtual uint8_t RegistryId() const = 0;
    virtual bool HasProduct(uint16_t registerId) const = 0;
    virtual int GetIdsByPlayer(UserId userId, std::vector<uint16_t>& ids) const = 0;
};

template <class TProduct>
class IEntityRegistry : public virtual IEntityRegistryBase,
                        public IRegistryOwnership<TProduct>,
                        public IFactoryConstructRegistry<TProduct> {
public:
    // Fails for an unknown id.
    virtual TProduct& GetProduct(uint16_t productId) const = 0;
    virtual bool TryGetProductId(TProduct& product, uint16_t& productId) const = 0;
    virtual bool TryGetProduct(uint16_t registerId, TProduct*& product) const = 0;
};

// A registry's way to the other clients.
class INetworkRegistry {
public:
    virtual ~INetworkRegistry() = default;

    virtual UserId LocalPlayerId() const = 0;
    virtual UserId MasterPlayerId() const = 0;
    virtual void TransferOwnership(uint8_t registryId, uint16_t productId, UserId recipientId,
                                   OwnershipType ownershipType) = 0;
    virtual void RequestOwnership(uint8_t registryId, uint16_t productId, UserId currentOwnerId, UserId recipientId,
                                  OwnershipType ownershipType) = 0;
    virtual void ClearAllCache(uint8_t registryId, uint16_t productId) = 0;
};

class IRegistryOwnerController {
public:
    virtual ~IRegistryOwnerController() = default;
    virtual void OnTransferOwnershipRemote(TransferType transferType, uint16_t productId, UserId userId,
                                           OwnershipType ownershipType) = 0;
};

// The side of a registry that the network registry talks to.
class IEntityFactoryRegistryController : public virtual IEntityRegistryBase, public IRegistryOwnerController {
public:
    virtual INetworkRegistry* RemoteRegistry() const = 0;
    virtual void SetRemoteRegistry(INetworkRegistry* remoteRegistry) = 0;
};

}
