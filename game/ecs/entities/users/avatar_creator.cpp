/*
 * Gives a new entity its character mark, its position, velocity and rotation, the network
 * counterparts of these, and an inventory bag. Both sets start from the same arguments, so they
 * describe the same pose at `time`.
 */
#include "game/ecs/entities/users/avatar_creator.h"

#include "game/core/networking/compression.h"
#include "game/data/items/model/i_item.h"
#include "game/ecs/model/game/game_entity.h"

namespace GameLayer::GameEntities::Avatars {

void AvatarCreator::FillBlank(GameEntity& blankEntity, uint16_t entityId, float time, Engine::Vector3 position,
                              Engine::Vector3 lookDirection) {
    using Utility::Networking::Compression::VectorCompressionUtility;
    blankEntity.SetIsCharacter(true);
    blankEntity.AddPosition(position);
    blankEntity.AddVelocity({0, 0, 0});
    blankEntity.AddLookRotation(Engine::LookRotation(lookDirection));

    blankEntity.ReplaceNetworkPosition(position);
    blankEntity.ReplaceNetworkVelocity(0, 0);
    // Packed into 16 bits, so it is coarser than the rotation set above from the same direction.
    blankEntity.ReplaceNetworkLookDirection(VectorCompressionUtility::PackDirectionToUint16(lookDirection));
    blankEntity.ReplaceNetworkTransformTime(time);

    using Category = GameCore::DataContexts::Items::ItemCategoryType;
    const auto anyOf = [](Category category) {
        return GameCore::DatabaseSystem::PlayerConfiguration::ItemId(static_cast<uint8_t>(category), 0);
    };
    // The bag is filed under the id, not on the entity, so `entityId` must be the one the entity
    // is known by on the network.
    _inventoryManager.AddBag(
        entityId, {anyOf(Category::PrimaryWeapon), anyOf(Category::SecondaryWeapon), anyOf(Category::ExtraSlot)});
}

}
