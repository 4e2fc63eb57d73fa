/*
 * Builds weapon entities from item data and books them under their holder. Creation fills in the
 * components first and then lists the weapon, while destruction takes it off the list and then
 * marks it. The manager retains each listed weapon, and each holder once for as long as it has a
 * listed weapon, so every retain must meet its release.
 */
#include "game/gameplay/combat/inventory/equipment_entity_manager.h"

#include "game/core/logging/debug_log.h"
#include "game/gameplay/combat/items/records/i_items.h"

namespace GameLayer::InventorySystem {

GameEntity& EquipmentEntityManager::CreateWeaponEntity(std::shared_ptr<::Common::Items::IWeaponItem> weaponItem,
                                                       GameEntity& ownerEntity, uint8_t equipmentSlot) {
    GameEntity& weapon = _gameContext.CreateEntity();
    SetEquipmentDefaultData(weapon, *weaponItem, ownerEntity, equipmentSlot);
    weapon.AddWeaponItemInfo(weaponItem);
    // The reciprocal of the fire rate, which must therefore not be 0.
    weapon.AddShootCooldown(1 / weaponItem->FireRate());
    AddEquipmentEntity(ownerEntity, weapon);
    return weapon;
}

void EquipmentEntityManager::DestroyWeaponEntity(GameEntity& holder, GameEntity& weaponEntity) {
    RemoveEquipmentEntity(holder, weaponEntity);
    // Set even if the holder did not list the weapon, since RemoveEquipmentEntity then only warns
    // and returns.
    weaponEntity.SetIsDestroy(true);
}

void EquipmentEntityManager::SetEquipmentDefaultData(GameEntity& entity, const ::Common::Items::IWeaponItem& weaponItem,
                                                     GameEntity& holder, uint8_t equipmentSlot) {
    entity.SetIsEquipment(true);
    // The ownership is copied from the holder at this moment; nothing here follows a later change.
    entity.AddOwner(holder.owner().Id);
    entity.SetIsLocallyOwned(holder.isLocallyOwned());
    entity.AddItemId(weaponItem.ItemId());
    entity.AddAvatarLink(holder);
    entity.AddUsedEquipmentSlot(equipmentSlot);
}

void EquipmentEntityManager::AddEquipmentEntity(GameEntity& holder, GameEntity& equipment) {
    // TryAdd succeeds only for a new holder, so one with two weapons is retained once, which
    // matches the single release when its list empties.
    if (_equipmentInfo.TryAdd(holder, {})) holder.UserRetain(this);
    equipment.UserRetain(this);
    _equipmentInfo.GetValue(holder).emplace_back(equipment);
}

void EquipmentEntityManager::RemoveEquipmentEntity(GameEntity& holder, GameEntity& equipment) {
    using namespace GameCore::Logging;
    auto* weapons = _equipmentInfo.Find(holder);
    if (!weapons || std::erase(*weapons, &equipment) == 0) {
        DebugLog::WarningFormat(
            LogCtg::Inventory, "Can`t get equipment for holder {0} or holder does not contains equipment {1}",
            holder.hasUniqueNetworkId() ? holder.uniqueNetworkId().Value : 0, equipment.CreationIndex());
        return;
    }
    equipment.UserRelease(this);
    if (!weapons->empty()) return;
    // This destroys the list that `weapons` points to, so the pointer must not be used after it.
    // The holder's retain lasts until its handle is out of the map.
    _equipmentInfo.Remove(holder);
    holder.UserRelease(this);
}

}
