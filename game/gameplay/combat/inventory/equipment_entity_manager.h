// Makes and ends the weapon entities of equipped items. They are local to each client. A holder and its weapons are
// kept from being destroyed while they are listed here.
#pragma once

#include <memory>
#include <vector>

#include "game/collections/custom_dictionary.h"
#include "game/ecs/model/game/game_context.h"

namespace GameLayer::InventorySystem {

class EquipmentEntityManager {
public:
    explicit EquipmentEntityManager(GameContext& gameContext) : _gameContext(gameContext) {}

    GameEntity& CreateWeaponEntity(std::shared_ptr<::Common::Items::IWeaponItem> weaponItem, GameEntity& ownerEntity,
                                   uint8_t equipmentSlot);
    void DestroyWeaponEntity(GameEntity& holder, GameEntity& weaponEntity);
    std::string ToString() const { return "EquipmentEntityManager"; }

private:
    static void SetEquipmentDefaultData(GameEntity& entity, const ::Common::Items::IWeaponItem& weaponItem,
                                        GameEntity& holder, uint8_t equipmentSlot);
    void AddEquipmentEntity(GameEntity& holder, GameEntity& equipment);
    void RemoveEquipmentEntity(GameEntity& holder, GameEntity& equipment);

    GameContext& _gameContext;
    Utility::Collections::CustomDictionary<Ecs::Handle<GameEntity>, std::vector<Ecs::Handle<GameEntity>>>
        _equipmentInfo;
};

}
