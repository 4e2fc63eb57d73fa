/*
 * Carries a weapon from the loadout to the character's hands and back, with each system reacting
 * to components that another one leaves behind. A bag on a locally managed character leads to item
 * requests; the weapon in use gets a view key, and once its view exists it is put into the hands.
 * Putting the weapon away, dying or being destroyed undoes these steps. The view retain count on
 * the character is shared by the two systems that fill and empty the hands. The avatar's speed
 * also follows the weapon in use.
 */
#include "game/ecs/systems/combat/equipment_systems.h"

#include "game/data/session_equipment/i_session_equipment_context.h"
#include "game/ecs/entities/views/characters/weapon_character_view.h"
#include "game/ecs/systems/system_helpers.h"
#include "game/gameplay/combat/inventory/i_inventory_manager.h"
#include "game/gameplay/combat/inventory/item_bag.h"
#include "game/gameplay/combat/items/records/i_items.h"

namespace Entities::EntitySystems::Equipment {

using GameCore::DataContexts::Items::ItemCategoryType;
using GameLayer::GameEntities::Views::Components::WeaponCharacterView;

// The bag starts the work, while the second matcher filters: a character without an owner, a
// network id or local management is passed over.
EquipManagerCreationSystem::EquipManagerCreationSystem(GameContext& context,
                                                       IInventoryManager<GameEntity>& inventoryManager,
                                                       ISessionEquipmentProvider& equipmentDataProvider)
    : GameReactiveSystem(context, AllOf(Kind::Bag, Kind::Character),
                         AllOf(Kind::Character, Kind::UniqueNetworkId, Kind::Owner, Kind::LocallyManaged)),
      _inventoryManager(inventoryManager),
      _equipmentDataProvider(equipmentDataProvider) {}

void EquipManagerCreationSystem::Process(GameEntity& character) {
    // The bag component alone isn't enough, because the requests go through the bag that the
    // manager holds under this network id.
    if (!_inventoryManager.HasBag(character.uniqueNetworkId().Value)) return;
    if (!RequestWeapon(character, ItemCategoryType::PrimaryWeapon))
        DebugLog::Warning(LogCtg::Entities, "Can`t get local player primary weapon item");
    if (!RequestWeapon(character, ItemCategoryType::SecondaryWeapon))
        DebugLog::Warning(LogCtg::Entities, "Can`t get local player secondary weapon item");
}

// The result speaks only of the loadout. It is also true when no slot is free and nothing was
// requested, so the caller's warning means a missing weapon, not a full bag.
bool EquipManagerCreationSystem::RequestWeapon(GameEntity& character, ItemCategoryType category) {
    using namespace GameCore::InventorySystem;
    const auto categoryKey = static_cast<uint8_t>(category);
    std::shared_ptr<::Common::Items::IWeaponItem> weapon;
    if (!_equipmentDataProvider.TryGetFirstItem(character.owner().Id, categoryKey, weapon)) return false;

    // A slot must accept the category and be empty. Running again for a bag that already holds the
    // weapon therefore finds no slot and makes no second request for it.
    const auto fits = [&](const ItemSlotInfo& slot) {
        return ItemSlotInfo::MayContains(slot, ItemId(categoryKey, 0)) && !slot.HasItem();
    };
    std::shared_ptr<ItemBag> bag;
    uint8_t slotKey = 0;
    if (_inventoryManager.TryGetBag(character.uniqueNetworkId().Value, bag) && bag->TryGetSlot(fits, slotKey))
        _inventoryManager.RequestItem(character, slotKey, weapon->ItemId(), 1);
    return true;
}

WeaponViewPreloadSystem::WeaponViewPreloadSystem(GameContext& context, IEntityViewFactory& viewFactory)
    : GameReactiveSystem(context, AllOf(Kind::WeaponItemInfo)), _viewFactory(viewFactory) {}

void WeaponViewPreloadSystem::Process(GameEntity& entity) {
    const std::string& key = entity.weaponItemInfo().Value->Info()->ViewKey();
    // An empty key means there is nothing to load, and a loaded view isn't asked for again. Other
    // weapons may share the key, so the check is made per key and not per entity.
    if (!key.empty() && !_viewFactory.ViewIsLoaded(key))
        _viewFactory.LoadViewAsync(key, {}, {this, &WeaponViewPreloadSystem::Failed});
}

void WeaponViewPreloadSystem::Failed(const std::string& key, GameCore::Entities::Views::FailedReason failedReason) {
    DebugLog::WarningFormat(LogCtg::Entities, "Failed to load weapon view {0} with reason {1}", key, failedReason);
}

WeaponVisibilityManageSystem::WeaponVisibilityManageSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::Equipment, Kind::WeaponItemInfo, Kind::UsedNow).AddedOrRemoved(),
                         AllOf(Kind::Equipment, Kind::WeaponItemInfo)) {}

void WeaponVisibilityManageSystem::Process(GameEntity& weapon) {
    // Equal flags mean there is nothing to do: in use with a key, or put away without one. Past
    // this line exactly one of the two holds, so the key can be added or removed without a further
    // check.
    if (weapon.isUsedNow() == weapon.hasViewKey()) return;
    if (weapon.isUsedNow()) return weapon.AddViewKey(weapon.weaponItemInfo().Value->Info()->ViewKey());
    weapon.RemoveViewKey();

    // A remote character is shown late, so its switch can overtake its stop edge. Left open, that burst would fire
    // every shot since then when the weapon is drawn again.
    if (!weapon.hasShootingState()) return;
    auto& burst = weapon.shootingState();
    // Closes an open burst at the point it has reached: with Time 5 and EndTime 9, EndTime becomes
    // 5. A burst that is already over, say with EndTime 4, keeps its end.
    if (burst.Time < burst.EndTime) burst.EndTime = burst.Time;
}

// Watches both directions, since a character that stops matching has to lose its link just as a
// new one has to gain it.
Ecs::CollectorPtr<GameEntity> UsedWeaponObserveSystem::GetObserverTrigger(Ecs::Context<GameEntity>& context) {
    return context.CreateCollector(_holders.AddedOrRemoved());
}

// These are the two components that EquipWeaponView needs from the weapon. A view that arrives
// after the weapon was drawn is noticed through this trigger.
Ecs::CollectorPtr<GameEntity> UsedWeaponObserveSystem::GetObservableTrigger(Ecs::Context<GameEntity>& context) {
    return context.CreateCollector(AllOf(Kind::WeaponItemInfo, Kind::EntityView).AddedOrRemoved());
}

// Finds the weapon a character should be linked to; false means no link. Both holder matchers
// include UsedWeaponEquipment, so after the first check the slot can be read for the warning.
bool UsedWeaponObserveSystem::MakeObservable(GameEntity& character, GameEntity*& weapon) {
    if (!_holders.Matches(character)) return false;
    weapon = UsedWeapon(_equipmentManager, character);
    if (!weapon) {
        DebugLog::WarningFormat(LogCtg::Entities, "Can`t get equipment entity by slot key {0}",
                                character.usedWeaponEquipment().EquipmentSlot);
    }
    return weapon != nullptr;
}

AvatarWeaponViewMakeObserveSystem::AvatarWeaponViewMakeObserveSystem(GameContext& context,
                                                                     IEquipmentManager<GameEntity>& equipmentManager)
    : UsedWeaponObserveSystem(context, AllOf(Kind::EntityView, Kind::UsedWeaponEquipment), equipmentManager) {}

void AvatarWeaponViewMakeObserveSystem::Execute(GameEntity& weapon, const Observers& characters) {
    // The weapon itself has changed, for instance because its view has just arrived, so the
    // characters already linked to it get it put into their hands.
    for (GameEntity* character : characters) EquipWeaponView(*character, weapon);
}

void AvatarWeaponViewMakeObserveSystem::EquipWeaponView(GameEntity& character, const GameEntity& weapon) {
    // Not an error: a weapon is often linked before its view is loaded, and this method is called
    // again from Execute when that changes.
    if (!weapon.hasWeaponItemInfo() || !weapon.hasEntityView()) return;
    const auto hands = ViewComponent<WeaponCharacterView>(character);
    if (!hands) return DebugLog::Warning(LogCtg::Entities, "Can`t get weapon character view from observer.");

    // The second argument is true for a one-handed weapon.
    hands->SetWeaponView(*weapon.entityView().Value, !weapon.weaponItemInfo().Value->Info()->TwoHanded());
    // The hands hold one view at a time, however often it is put there.
    character.ReplaceViewRetains(1);
}

// Unlike the system that fills the hands, this one doesn't ask for the character's view. The link
// can therefore outlast that view, which is why OnBreakObserve checks for it first.
AvatarWeaponViewBrakeObserveSystem::AvatarWeaponViewBrakeObserveSystem(GameContext& context,
                                                                       IEquipmentManager<GameEntity>& equipmentManager)
    : UsedWeaponObserveSystem(context, AllOf(Kind::UsedWeaponEquipment), equipmentManager) {}

void AvatarWeaponViewBrakeObserveSystem::OnBreakObserve(GameEntity& character, GameEntity& weapon) {
    if (!character.hasEntityView()) {
        return DebugLog::WarningFormat(LogCtg::Entities,
                                       "Can`t break observable {0} relations when observer {1} dont have entity view",
                                       weapon.FullName(), character.FullName());
    }
    const auto hands = ViewComponent<WeaponCharacterView>(character);
    // Neither warning ends the method: the retain count below must still go down, whether or not a
    // view was in the hands. After one equip it goes from 1 to 0; a count that is absent or
    // already 0 is left alone.
    if (!hands)
        DebugLog::Warning(LogCtg::Entities,
                          character.FullName() + " does not have WeaponCharacterView for drop weapon.");
    else if (!hands->DropWeaponView())
        DebugLog::Warning(LogCtg::Entities, "Can`t drop weapon view from " + character.FullName() + ".");

    // The weapon's view may never have reached the hands, and any count but 0 keeps the character for ever.
    if (character.hasViewRetains() && character.viewRetains().RetainsCount > 0)
        character.ReplaceViewRetains(character.viewRetains().RetainsCount - 1);
}

BagUnregisterSystem::BagUnregisterSystem(GameContext& context, IInventoryManager<GameEntity>& inventoryManager)
    : GameReactiveSystem(context, AllOf(Kind::UniqueNetworkId, Kind::Bag, Kind::Destroy)),
      _inventoryManager(inventoryManager) {}

void BagUnregisterSystem::Process(GameEntity& entity) {
    const uint16_t bagId = entity.uniqueNetworkId().Value;
    if (!_inventoryManager.HasBag(bagId)) return;
    // Unlinks first, while the manager still has a bag under this id.
    _inventoryManager.TryUnlinkBag(entity);
    _inventoryManager.RemoveBag(bagId);
}

}

namespace Entities::EntitySystems::Characters {

// Either trigger is enough: the avatar's data arriving, or a weapon being drawn or put away.
// Characters being destroyed are filtered out.
AvatarEquipmentChangeSpeedSystem::AvatarEquipmentChangeSpeedSystem(GameContext& context,
                                                                   IEquipmentManager<GameEntity>& equipmentManager)
    : GameReactiveSystem(context, AllOf(Kind::AvatarItemInfo), AllOf(Kind::UsedWeaponEquipment).AddedOrRemoved(),
                         AllOf(Kind::AvatarItemInfo).NoneOf(Kind::Destroy)),
      _equipmentManager(equipmentManager) {}

void AvatarEquipmentChangeSpeedSystem::Process(GameEntity& character) {
    const auto& avatar = *character.avatarItemInfo().Value;
    // Starts from the avatar's own speed and not from the current one, so penalties don't pile up
    // over several weapon changes. With no weapon in use this value is the result.
    float speed = avatar.Speed();
    if (const GameEntity* weapon = UsedWeapon(_equipmentManager, character)) {
        const float excess = weapon->weaponItemInfo().Value->Weight() - avatar.CarryingCapacity();
        // Each 8 units of excess halve the speed. Weight 14 against capacity 10 leaves an excess
        // of 4, and 0.5 to the power 4/8 is about 0.71, so speed 5 drops to about 3.5. A weapon at
        // or below the capacity changes nothing, and a light one gives no bonus.
        if (excess > 0) speed *= std::pow(SpeedBase, excess * DistanceCoef);
    }
    character.ReplaceSpeed(speed);
}

// One of the three states is enough. A character with no weapon in use doesn't match, as there is
// nothing to take away.
AvatarRemoveUsedItemSystem::AvatarRemoveUsedItemSystem(GameContext& context,
                                                       IEquipmentManager<GameEntity>& equipmentManager)
    : GameReactiveSystem(
          context, AllOf(Kind::Character, Kind::UsedWeaponEquipment).AnyOf(Kind::Died, Kind::Frozen, Kind::Destroy)),
      _equipmentManager(equipmentManager) {}

// Doesn't ask for a weapon in use, so stowed equipment goes as well.
AvatarOnDestroyRemoveEquipmentSystem::AvatarOnDestroyRemoveEquipmentSystem(
    GameContext& context, IEquipmentManager<GameEntity>& equipmentManager)
    : GameReactiveSystem(context, AllOf(Kind::Character, Kind::Destroy)), _equipmentManager(equipmentManager) {}

}
