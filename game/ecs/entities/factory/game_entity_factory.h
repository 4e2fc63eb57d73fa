// The factory of the match's Game entities. A character travels as little more than a flag and a transform: every
// client builds the rest of it from its owner's equipment.
#pragma once

#include "game/ecs/entities/factory/entity_factory_base.h"
#include "game/ecs/entities/shooting/i_shooting_manager.h"
#include "game/ecs/entities/values/health_manager.h"
#include "game/ecs/entities/values/shields_manager.h"
#include "game/ecs/model/game/bare_components.h"
#include "game/ecs/model/game/game_context.h"

namespace GameCore::DataContexts::SessionEquipment {
// A forward declaration is enough because the factory holds only a reference; the source file
// includes the full type.
class ISessionEquipmentContext;
}

namespace GameCore::InventorySystem {
template <class TEntity>
class IInventoryManager;
}

namespace GameLayer::Network::Factories {

// Adds to EntityFactoryBase what is specific to GameEntity, through the four private overrides
// below.
class GameEntityFactory final : public GameCore::Entities::Network::Factories::EntityFactoryBase<
                                    GameEntity, ::Entities::Components::Common::Network::SnapshotDataComponent> {
public:
    // Handed to the base as the factory's id. Construct and destruct events name their factory by
    // such an id, so it has to be the same on every client and differ from the ids of the other
    // factories.
    static constexpr uint8_t Id = 10;

    GameEntityFactory(IEntityRegistry& registry, GameContext& entityContext, SnapshotManager& snapshotManager,
                      IEntityChannelProvider& channelProvider,
                      GameCore::DataContexts::SessionEquipment::ISessionEquipmentContext& equipmentCtx,
                      GameCore::InventorySystem::IInventoryManager<GameEntity>& inventoryManager,
                      GameEntities::ShieldsManagement::ShieldsManager& shieldsManager,
                      GameEntities::HealthManagement::HealthManager& healthManager,
                      GameCore::Entities::Shooting::IShootingManager& shootingManager);

private:
    static constexpr int NetChannelIdx = GameComponentsLookup::NetChannel;

    // Expects the character flag and the owner to be on the entity already, since both are read to
    // fill it.
    void OnPostConstruct(GameEntity& entity, uint16_t networkId,
                         std::shared_ptr<IEntityChannel> entityChannel) override;
    void OnPostDestruct(GameEntity& entity, uint16_t networkId) override;
    // Writes exactly what ReadDestroyData reads, so a change to one needs the same change in the
    // other.
    void WriteDestroyData(GameEntity& entity, MessagePack::Writer& writer) override;
    void ReadDestroyData(GameEntity& entity, MessagePack::Reader& reader) override;

    void FillCharacter(GameEntity& entity, uint16_t networkId);
    void AddHealthAndShields(GameEntity& entity, const ::Common::Items::IAvatarItem& avatar);
    float RespawnTimeOf(GameCore::Network::UserId owner, const ::Common::Items::IAvatarItem& avatar) const;

    // These services are held by reference and not owned, so they have to outlive the factory.
    GameCore::DataContexts::SessionEquipment::ISessionEquipmentContext& _equipmentCtx;
    GameCore::InventorySystem::IInventoryManager<GameEntity>& _inventoryManager;
    GameEntities::ShieldsManagement::ShieldsManager& _shieldsManager;
    GameEntities::HealthManagement::HealthManager& _healthManager;
    GameCore::Entities::Shooting::IShootingManager& _shootingManager;
};

}
