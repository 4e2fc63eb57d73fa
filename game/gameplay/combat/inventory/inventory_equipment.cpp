// The inventory manager's changes to equipment. A character's bag keeps each weapon in the slot that has the number of
// its equipment slot, so some steps pass the one key for the other.
#include "game/data/session_equipment/i_session_equipment_context.h"
#include "game/ecs/model/game/equipment_internal_data_component.h"
#include "game/gameplay/combat/inventory/equipment_entity_manager.h"
#include "game/gameplay/combat/inventory/inventory_log.h"
#include "game/gameplay/combat/inventory/inventory_manager.h"
#include "game/gameplay/combat/items/infos/item_catalogs.h"
#include "game/gameplay/combat/items/records/i_items.h"

namespace GameLayer::InventorySystem {
namespace {

using GameCore::InventorySystem::Data::IItemInfo;
using GameCore::InventorySystem::Data::WeaponInfo;

constexpr int EquipmentDataId = GameComponentsLookup::EquipmentInternalData;

// A weapon without a shooting state counts as idle. The comparison is strict, so with an EndTime
// of 0.5 a Time of 0.3 is mid shot and a Time of 0.5 is not.
bool IsMidShot(GameEntity& weapon) {
    return weapon.hasShootingState() && weapon.shootingState().Time < weapon.shootingState().EndTime;
}

}

// Builds the record on first access, so even a plain query such as HasEquipment leaves the
// component on the entity. Since the subject is made here too, code that has a record can publish
// through EquipmentChanged without a null check.
InventoryManager<>::InternalData& InventoryManager<>::GetInternalInfo(GameEntity& entity) {
    if (entity.HasComponent(EquipmentDataId)) return entity.GetComponent<InternalData>(EquipmentDataId);

    auto& data = entity.CreateComponent<InternalData>(EquipmentDataId);
    // Both maps are emptied before the component is attached, so a new record starts empty
    // whatever CreateComponent hands back.
    data.EquipmentData.Clear();
    data.MapSlotToEquipment.Clear();
    data.EquipmentChanged = std::make_shared<Rx::Subject<InternalData::Change>>();
    entity.AddComponent(EquipmentDataId, data);
    return data;
}

// Drops the record and ends its change stream. The check comes first because GetInternalInfo would
// otherwise create a record just to remove it. A later query builds a new record with a new
// subject, so earlier subscribers have to subscribe again.
void InventoryManager<>::RemoveInternalInfo(GameEntity& entity) {
    if (!entity.HasComponent(EquipmentDataId)) return;
    InternalData& data = GetInternalInfo(entity);
    ++_equipmentChanges;
    // The exchange sets the field to null before Dispose runs, so the removed component keeps no
    // reference to a disposed subject.
    std::exchange(data.EquipmentChanged, nullptr)->Dispose();
    data.EquipmentData.Clear();
    data.MapSlotToEquipment.Clear();
    entity.RemoveComponent(EquipmentDataId);
}

Rx::Observable<GameCore::EquipmentSystem::EquipmentChangedData<GameEntity, uint8_t>>
InventoryManager<>::WhenEquipmentChanged(GameEntity& holder) {
    return *GetInternalInfo(holder).EquipmentChanged;
}

bool InventoryManager<>::HasEquipment(GameEntity& holder, uint8_t equipmentKey) {
    return GetInternalInfo(holder).EquipmentData.ContainsKey(equipmentKey);
}

bool InventoryManager<>::TryGetEquipmentEntity(GameEntity& holder, uint8_t equipmentKey, Equipment& equipment) {
    return GetInternalInfo(holder).EquipmentData.TryGetValue(equipmentKey, equipment);
}

// Checks the request against this client's copy, then sends and applies it. True means that the
// request went out, not that the weapon is equipped: OnEquipItem and EquipWeapon can still stop
// without a change.
bool InventoryManager<>::TryEquipItem(GameEntity& holder, uint8_t bagSlotKey) {
    const auto slot = SlotOf(holder, bagSlotKey);
    if (!slot) return false;
    if (!slot->HasItem()) return Refuse("Slot {0} does not have any items", bagSlotKey);

    const IItemInfo* info = nullptr;
    if (!_itemCatalogs.TryGetItem(slot->Item, info)) return false;
    const auto* equippable = dynamic_cast<const EquippableItemInfo*>(info);
    if (!equippable) return Refuse("Trying equip not equippable item.");
    // An occupied equipment slot is refused only on the asking side. OnEquipItem accepts one when
    // the present weapon came from another bag slot, and EquipWeapon then replaces it.
    if (HasEquipment(holder, equippable->EquipmentSlot()))
        return Refuse("Equipment slot {0} already has equipped item", equippable->EquipmentSlot());

    SendEquipItem(GetUniqueNetworkId(holder), bagSlotKey, slot->RevisionKey);
    return true;
}

bool InventoryManager<>::TryUnEquipItem(GameEntity& holder, uint8_t equipmentSlotKey) {
    if (!HasEquipment(holder, equipmentSlotKey))
        return Refuse("Equipment slot {0} does not have equipped item.", equipmentSlotKey);
    SendUnEquipItem(GetUniqueNetworkId(holder), equipmentSlotKey);
    return true;
}

// A switch away from a weapon in mid shot is refused here, before anything is sent; OnUseItem does
// not repeat that test. For example, with slot 1 in use at Time 0.2 of EndTime 0.5, a request for
// slot 2 returns false.
bool InventoryManager<>::TryUseItem(GameEntity& holder, uint8_t equipmentSlotKey) {
    Equipment wanted, used;
    if (!TryGetEquipmentEntity(holder, equipmentSlotKey, wanted))
        return Refuse("Equipment slot {0} does not have equipped item.", equipmentSlotKey);

    // With no weapon in use there is no shot to interrupt, so the request goes straight out.
    if (wanted.EquipmentEntity()->hasWeaponItemInfo() && holder.hasUsedWeaponEquipment()) {
        if (!TryGetEquipmentEntity(holder, holder.usedWeaponEquipment().EquipmentSlot, used)) {
            return RefuseWithError("Trying to change weapon with unknown old item.");
        }
        if (IsMidShot(*used.EquipmentEntity())) return false;
    }
    SendUseItem(GetUniqueNetworkId(holder), equipmentSlotKey);
    return true;
}

// Finds the equipment slot through the item's catalog entry, so it does not rely on the bag key
// and the equipment key being equal.
bool InventoryManager<>::TryUseItemByBagSlotKey(GameEntity& holder, uint8_t bagSlotKey) {
    const auto slot = SlotOf(holder, bagSlotKey);
    const IItemInfo* info = nullptr;
    if (!slot || !slot->HasItem() || !_itemCatalogs.TryGetItem(slot->Item, info)) return false;
    const auto* equippable = dynamic_cast<const EquippableItemInfo*>(info);
    return equippable && TryUseItem(holder, equippable->EquipmentSlot());
}

// Switches the weapon on this client alone: no event is sent and the mid-shot test of TryUseItem
// is not made. An item that is no weapon gives true with nothing changed.
bool InventoryManager<>::TryUseItemByBagSlotKeyLocally(GameEntity& holder, uint8_t bagSlotKey) {
    const auto slot = SlotOf(holder, bagSlotKey);
    if (!slot) return false;
    if (!slot->HasItem()) return Refuse("Slot {0} does not have item", bagSlotKey);

    const IItemInfo* info = nullptr;
    if (!_itemCatalogs.TryGetItem(slot->Item, info)) return Refuse("Can`t get item {0}", slot->Item);
    const auto* weapon = dynamic_cast<const WeaponInfo*>(info);
    if (!weapon) return true;
    if (!HasEquipment(holder, weapon->EquipmentSlot()))
        return Refuse("Equipment slot key {0} not equipped", weapon->EquipmentSlot());
    SwitchUsedWeapon(holder, weapon->EquipmentSlot());
    return true;
}

// The same number is tested as an equipment slot and then passed on as a bag slot, which holds
// only while the two agree. A refusal by TryEquipItem is not reported to the caller.
void InventoryManager<>::AutoEquipCheck(GameEntity& holder, uint8_t slotKey) {
    if (!HasEquipment(holder, slotKey)) TryEquipItem(holder, slotKey);
}

void InventoryManager<>::RemoveEquipment(GameEntity& holder) {
    // ToArray takes a copy, so the loop does not depend on the dictionary staying unchanged while
    // entities are destroyed. The entities go before the record because the record is where they
    // are found.
    for (const Equipment& equipment : GetInternalInfo(holder).EquipmentData.Values().ToArray()) {
        _equipmentEntityManager.DestroyWeaponEntity(holder, *equipment.EquipmentEntity());
    }
    RemoveInternalInfo(holder);
}

// The holder must have a used weapon, which OnUnEquipItem checks before calling. If the equipment
// entry is missing, the method returns false and leaves the used-weapon component in place.
bool InventoryManager<>::RemoveUsedItemLocally(GameEntity& holder) {
    const uint8_t slot = holder.usedWeaponEquipment().EquipmentSlot;
    Equipment used;
    if (!TryGetEquipmentEntity(holder, slot, used)) return Refuse("Used equipment info {0} does not existed.", slot);
    used.EquipmentEntity()->SetIsUsedNow(false);
    holder.RemoveUsedWeaponEquipment();
    return true;
}

GameEntity* InventoryManager<>::FindHolder(uint16_t holderId) const {
    GameEntity* holder = FindEntity(holderId);
    if (!holder) RefuseWithError("Can`t get holder by id: {0}", holderId);
    return holder;
}

const InventoryManager<>::EquippableItemInfo* InventoryManager<>::EquippableInfo(ItemId item) const {
    const IItemInfo* info = nullptr;
    if (!_itemCatalogs.TryGetItem(item, info)) Refuse("Can`t get item {0}", item);
    // A dynamic_cast of null gives null, so callers need one test for both a failed lookup and an
    // item that cannot be equipped.
    return dynamic_cast<const EquippableItemInfo*>(info);
}

// Runs for this client's own requests and for those received, so it makes its checks anew against
// the local bag.
void InventoryManager<>::OnEquipItem(uint16_t holderId, uint8_t slotKey, uint16_t revisionKey) {
    GameEntity* holder = FindHolder(holderId);
    const auto slot = holder ? SlotOf(*holder, slotKey) : std::nullopt;
    if (!slot) return;
    if (!slot->HasItem()) return void(Refuse("Slot {0} does not have item", slotKey));
    // The asker sends the revision it saw. If it sent 4 and this copy stands at 5, the two saw
    // different states of the slot and the request is dropped.
    if (slot->RevisionKey != revisionKey)
        return void(Refuse("Trying to equip from slot where revision key is different."));

    const EquippableItemInfo* info = EquippableInfo(slot->Item);
    if (!info) return;
    Equipment present;
    if (TryGetEquipmentEntity(*holder, info->EquipmentSlot(), present) && present.EquipmentKey() == slotKey) {
        return void(Refuse("Already equipped slot {0}", slotKey));
    }
    // Other equippable items pass the checks above but change nothing.
    if (!dynamic_cast<const WeaponInfo*>(info)) return;

    EquipWeapon(*holder, slotKey, slot->Item.CategoryKey(), info->EquipmentSlot());
    // Only the client that manages the holder draws a first weapon, because TryUseItem sends an
    // event; otherwise each client would send its own. The bag key stands in for the equipment key
    // here.
    if (holder->isLocallyManaged() && !holder->hasUsedWeaponEquipment()) TryUseItem(*holder, slotKey);
}

// The weapon is the one of that category in the owner's match equipment, which carries its level and colours.
void InventoryManager<>::EquipWeapon(GameEntity& holder, uint8_t bagSlotKey, uint8_t category, uint8_t equipmentSlot) {
    std::shared_ptr<::Common::Items::IWeaponItem> item;
    // Leaving here, before the old weapon is destroyed, keeps the present equipment when no item
    // matches.
    if (!_equipmentCtx.TryGetFirstItem(holder.owner().Id, category, item)) return;

    InternalData& data = GetInternalInfo(holder);
    // The pointer refers to the stored entry, so the old entity must be destroyed before Set
    // overwrites that entry below.
    if (const Equipment* replaced = data.EquipmentData.Find(equipmentSlot)) {
        _equipmentEntityManager.DestroyWeaponEntity(holder, *replaced->EquipmentEntity());
    }
    const Equipment equipment(bagSlotKey, _equipmentEntityManager.CreateWeaponEntity(item, holder, equipmentSlot),
                              true);
    data.EquipmentData.Set(equipmentSlot, equipment);
    ++_equipmentChanges;
    data.MapSlotToEquipment.Set(bagSlotKey, equipmentSlot);
    // Published last, so a subscriber that queries the manager already finds the new weapon and
    // the raised counter.
    data.EquipmentChanged->OnNext({equipmentSlot, equipment, holder});
}

// The bag slot may be empty by now: removing its last item is what asks for the unequip.
void InventoryManager<>::OnUnEquipItem(uint16_t holderId, uint8_t equipmentKey) {
    GameEntity* holder = FindHolder(holderId);
    Equipment equipment;
    if (!holder || !TryGetEquipmentEntity(*holder, equipmentKey, equipment)) return;
    const auto slot = SlotOf(*holder, equipment.EquipmentKey());
    if (!slot || (slot->HasItem() && !EquippableInfo(slot->Item))) return;

    // This must come before the entry is removed, because RemoveUsedItemLocally looks the weapon
    // up in EquipmentData to clear its used flag.
    if (holder->hasUsedWeaponEquipment() && holder->usedWeaponEquipment().EquipmentSlot == equipmentKey)
        RemoveUsedItemLocally(*holder);
    InternalData& data = GetInternalInfo(*holder);
    data.EquipmentData.Remove(equipmentKey);
    ++_equipmentChanges;
    // The local copy taken at the top still gives the entity after its entry has been removed.
    _equipmentEntityManager.DestroyWeaponEntity(*holder, *equipment.EquipmentEntity());
    data.MapSlotToEquipment.Remove(equipment.EquipmentKey());
    // The empty equipment value tells subscribers that the slot now holds nothing.
    data.EquipmentChanged->OnNext({equipmentKey, {}, holder});
}

void InventoryManager<>::OnUseItem(uint16_t holderId, uint8_t equipmentSlotKey) {
    GameEntity* holder = FindHolder(holderId);
    if (!holder) return;
    Equipment equipment;
    if (!TryGetEquipmentEntity(*holder, equipmentSlotKey, equipment))
        return void(Refuse("Equipment slot key {0} not equipped", equipmentSlotKey));

    // The equipment remembers the bag slot it came from, and the item there decides whether this
    // is a weapon to switch to.
    const auto slot = SlotOf(*holder, equipment.EquipmentKey());
    const IItemInfo* info = nullptr;
    if (!slot || !slot->HasItem() || !_itemCatalogs.TryGetItem(slot->Item, info)) return;
    if (dynamic_cast<const WeaponInfo*>(info)) SwitchUsedWeapon(*holder, equipmentSlotKey);
}

// The new slot must already have an equipment entry; both callers check this first. Going from
// slot 1 to slot 2 clears the flag on weapon 1, stores 2 on the holder and sets the flag on weapon
// 2.
void InventoryManager<>::SwitchUsedWeapon(GameEntity& holder, uint8_t equipmentSlot) {
    const auto& equipped = GetInternalInfo(holder).EquipmentData;
    if (holder.hasUsedWeaponEquipment()) {
        const uint8_t usedSlot = holder.usedWeaponEquipment().EquipmentSlot;
        if (usedSlot == equipmentSlot)
            return GameCore::Logging::DebugLog::WarningFormat("Already used equipment from slot {0}", usedSlot);

        // A missing old entry is logged but does not stop the switch, so the holder can still move
        // to the new weapon.
        if (const Equipment* used = equipped.Find(usedSlot))
            used->EquipmentEntity()->SetIsUsedNow(false);
        else
            Refuse("Old equipment info {0} does not existed.", usedSlot);
    }
    holder.ReplaceUsedWeaponEquipment(equipmentSlot);
    equipped[equipmentSlot].EquipmentEntity()->SetIsUsedNow(true);
}

}
