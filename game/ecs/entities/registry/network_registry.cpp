/*
 * Sends ownership transfers, ownership requests and cache removals as room events, and hands
 * arriving transfers and requests to the registry they name. The constructor ties both directions
 * together: each registry gets this object as its remote side, and the channel gets two handlers.
 * Both handlers lead to Deliver, which decodes the payload and calls the registry's
 * OnTransferOwnershipRemote.
 */
#include "game/ecs/entities/registry/network_registry.h"

#include "game/ecs/entities/registry/product_events.h"
#include "game/network/core/network_buffer_writer.h"
#include "platform/base/format.h"

namespace GameCore::Entities::Network::Factories::Registry {

using ::Common::Network::EventCode;
using GameCore::Network::CachingBehaviour;

namespace {

// The recipient is two plain values here, not the usual array.
MessagePack::Bytes OwnershipPayload(uint16_t productId, UserId recipientId, OwnershipType ownershipType) {
    // Deliver reads these four values back in this order, so the two must change together.
    return GameCore::Network::Buffers::NetworkBufferWriter::Payload(productId, recipientId.Tag, recipientId.Id,
                                                                    ownershipType);
}

}

NetworkRegistry::NetworkRegistry(ISessionController& sessionController,
                                 const std::vector<IEntityFactoryRegistryController*>& registries)
    : _sessionController(sessionController), _channel(sessionController.NetworkChannel()) {
    // The table is filled before the handlers are added, so no event can arrive while its registry
    // is still unlisted.
    for (IEntityFactoryRegistryController* registry : registries) {
        _registries.Add(registry->RegistryId(), registry);
        registry->SetRemoteRegistry(this);
    }
    using Handler = GameCore::Network::HandlerSystem::ChannelEventHandler<>;
    _channel.AddHandler(EventCode::TransferOwnership, Handler::Create(this, &NetworkRegistry::OnTransferOwnership));
    _channel.AddHandler(EventCode::RequestOwnership, Handler::Create(this, &NetworkRegistry::OnRequestOwnership));
}

void NetworkRegistry::TransferOwnership(uint8_t registryId, uint16_t productId, UserId recipientId,
                                        OwnershipType ownershipType) {
    // The cache entry is replaced, not added to: if product 7 goes to one user and then to
    // another, only the second transfer stays.
    _channel.SendEventToOther(EventCode::TransferOwnership, registryId,
                              OwnershipPayload(productId, recipientId, ownershipType), true,
                              ProductEvents::Cached(CachingBehaviour::ReplaceRoomCache, productId));
}

void NetworkRegistry::RequestOwnership(uint8_t registryId, uint16_t productId, UserId currentOwnerId,
                                       UserId recipientId, OwnershipType ownershipType) {
    // The current owner is only the address; the payload names the user who is to become the
    // owner.
    _channel.SendEventToPlayer(EventCode::RequestOwnership, registryId,
                               OwnershipPayload(productId, recipientId, ownershipType), true, currentOwnerId.Id);
}

void NetworkRegistry::ClearAllCache(uint8_t registryId, uint16_t productId) {
    constexpr EventCode everyCode{0};
    // The payload is empty, since the sub-code and the cache key pick what to remove. The key must
    // be made as in TransferOwnership: product 40000 becomes 40000 - 65536 = -25536 in both.
    _channel.SendEventToOther(everyCode, registryId, {}, true,
                              ProductEvents::Cached(CachingBehaviour::RemoveRoomCache, productId));
}

void NetworkRegistry::OnTransferOwnership(std::optional<uint8_t> subCode, MessagePack::Reader& reader, UserId) {
    Deliver(TransferType::Transfered, subCode, reader);
}

void NetworkRegistry::OnRequestOwnership(std::optional<uint8_t> subCode, MessagePack::Reader& reader, UserId) {
    Deliver(TransferType::Request, subCode, reader);
}

void NetworkRegistry::Deliver(TransferType transferType, std::optional<uint8_t> subCode, MessagePack::Reader& reader) {
    const uint16_t productId = reader.ReadUInt16();
    // Read in a statement of its own, because C++ does not fix the order in which arguments are
    // evaluated: with both reads inside the constructor call, tag and number could be swapped.
    const auto tag = reader.Read<GameCore::Network::UserTag>();
    const UserId recipient(tag, reader.ReadInt32());
    const auto ownershipType = reader.Read<OwnershipType>();

    // Addressee throws when there is no sub-code, so the message below can use its value.
    IEntityFactoryRegistryController* registry = _registries.GetValueOrDefault(ProductEvents::Addressee(subCode));
    if (!registry) throw Engine::InvalidOperationError(Engine::Format("Registry {0} not found", *subCode));
    registry->OnTransferOwnershipRemote(transferType, productId, recipient, ownershipType);
}

}
