// The registry of the match's Game entities. It keeps their UniqueNetworkId, Owner and LocallyOwned components in step.
#pragma once

#include "game/ecs/entities/registry/entity_registry_base.h"

class GameEntity;

namespace GameCore::Network::Sessions::Interfaces {
class ISessionController;
}

namespace GameLayer::Network::Factories {

class GameEntitiesRegistry final
    : public GameCore::Entities::Network::Factories::Registry::EntityRegistryBase<GameEntity> {
public:
    using ISessionController = GameCore::Network::Sessions::Interfaces::ISessionController;

    // NetworkRegistry finds a registry by this number, so it must differ from the ids of the other
    // registries given to it and be the same on every client.
    static constexpr uint8_t Id = 10;

    GameEntitiesRegistry(INetworkIdAllocator& idAllocator, ISessionController& sessionController)
        : EntityRegistryBase(Id, idAllocator), _sessionController(sessionController) {}

private:
    using OwnershipType = GameCore::Entities::Network::Factories::Registry::OwnershipType;
    using UserId = GameCore::Network::UserId;

    // The release comes last, because the registry's retain is what it relies on while it takes
    // the network id off.
    void OnRemoveProduct(GameEntity& product) override;
    void OnProductRegistered(uint16_t productId, GameEntity& product) override;
    // Turns down any request without looking at its arguments.
    bool OnOwnershipRequested(GameEntity*, UserId, OwnershipType) override { return false; }
    // Leaves a disabled entity alone, so its owner and its locally owned mark stay as they were.
    void OnOwnershipChanged(GameEntity& product, UserId userId) override;
    void OnOwnershipNeutral(GameEntity&) override {}

    // Asked for the local player's id at each ownership change, so it must outlive the registry.
    ISessionController& _sessionController;
};

}
