// Gives a blank entity what a character needs before it is published. The entity factory adds the rest, on every
// client.
#pragma once

#include "game/ecs/entities/users/i_entities_user_context.h"
#include "game/gameplay/combat/inventory/i_inventory_manager.h"

class GameEntity;

namespace GameLayer::GameEntities::Avatars {

class AvatarCreator final : public GameCore::Entities::Management::IEntityCreator<GameEntity> {
public:
    static constexpr std::string_view AvatarTag = "Avatar";

    explicit AvatarCreator(GameCore::InventorySystem::IInventoryManager<GameEntity>& inventoryManager)
        : _inventoryManager(inventoryManager) {}

    std::string_view Tag() const override { return AvatarTag; }
    void FillBlank(GameEntity& blankEntity, uint16_t entityId, float time, Engine::Vector3 position,
                   Engine::Vector3 lookDirection) override;

private:
    GameCore::InventorySystem::IInventoryManager<GameEntity>& _inventoryManager;
};

}
