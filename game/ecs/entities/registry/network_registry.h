// Carries the registries' ownership events over the room. An event's sub-code is the id of its registry.
#pragma once

#include <optional>
#include <vector>

#include "game/collections/custom_dictionary.h"
#include "game/ecs/entities/registry/i_entity_registry.h"
#include "game/network/session/session_controller.h"

namespace GameCore::Entities::Network::Factories::Registry {

class NetworkRegistry final : public INetworkRegistry, public Engine::Tracked {
public:
    using ISessionController = GameCore::Network::Sessions::Interfaces::ISessionController;

    // Keeps bare pointers to the registries and references to the session controller and its
    // channel, so all of them must outlive this object. The registries in turn keep a pointer back
    // to it.
    NetworkRegistry(ISessionController& sessionController,
                    const std::vector<IEntityFactoryRegistryController*>& registries);

    UserId LocalPlayerId() const override { return _sessionController.LocalPlayerId(); }
    // Asked of the session each time and not stored, so a change of master shows at the next call.
    UserId MasterPlayerId() const override { return _sessionController.MasterPlayerId(); }

    // The room keeps a product's last transfer, until ClearAllCache.
    void TransferOwnership(uint8_t registryId, uint16_t productId, UserId recipientId,
                           OwnershipType ownershipType) override;
    // Goes to the current owner alone and, unlike a transfer, is sent without a caching option.
    void RequestOwnership(uint8_t registryId, uint16_t productId, UserId currentOwnerId, UserId recipientId,
                          OwnershipType ownershipType) override;
    void ClearAllCache(uint8_t registryId, uint16_t productId) override;

private:
    void OnTransferOwnership(std::optional<uint8_t> subCode, MessagePack::Reader& reader, UserId sender);
    void OnRequestOwnership(std::optional<uint8_t> subCode, MessagePack::Reader& reader, UserId sender);
    // Throws InvalidOperationError when the event has no sub-code or no registry has that id.
    void Deliver(TransferType transferType, std::optional<uint8_t> subCode, MessagePack::Reader& reader);

    ISessionController& _sessionController;
    GameCore::Network::Interfaces::ICommonEventChannel& _channel;
    // By registry id; filled in the constructor and only read afterwards.
    Utility::Collections::CustomDictionary<uint8_t, IEntityFactoryRegistryController*> _registries;
};

}
