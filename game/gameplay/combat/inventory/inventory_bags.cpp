// The inventory manager's changes to bags.
#include "game/ecs/entities/registry/i_entity_registry.h"
#include "game/ecs/model/game/bare_components.h"
#include "game/gameplay/combat/inventory/inventory_log.h"
#include "game/gameplay/combat/inventory/inventory_manager.h"

namespace GameLayer::InventorySystem {
namespace {

using GameCore::InventorySystem::ItemBag;
using GameCore::InventorySystem::ItemSlotInfo;

// The lock is checked before the revision. The revision key shows which state of the slot the
// request was made against: a slot that is now at 4 refuses a request that carries 3.
bool MayChange(const ItemSlotInfo& slot, uint16_t revisionKey, std::string_view lockedError) {
    if (slot.IsLocked) return RefuseWithError(lockedError);
    if (slot.RevisionKey == revisionKey) return true;
    return RefuseWithError("Operation error: Different slot revision keys (requested {0}, existed {1})", revisionKey,
                           slot.RevisionKey);
}

// The target may be empty or hold the same item. Room in the target is not checked here; that
// shows when OnTransferItem tries to add.
bool MayTransfer(const ItemSlotInfo& source, const ItemSlotInfo& target, uint16_t count) {
    if (!source.HasItem()) return Refuse("Nothing to transfer");
    if (target.HasItem() && target.Item != source.Item) return Refuse("Can`t transfer different items");
    if (source.ItemCount >= count) return true;
    return Refuse("Not enough items count to transfer (requested {0}, exists {1})", count, source.ItemCount);
}

}

bool InventoryManager<>::TryLinkBag(GameEntity& entity) {
    // Stops the build if the manager's constant and the lookup's index for the bag component drift
    // apart.
    static_assert(BagComponentId == GameComponentsLookup::Bag);
    const auto bag = FindBag(GetUniqueNetworkId(entity));
    if (!bag) return RefuseWithError("Can`t get bag by id {0}", GetUniqueNetworkId(entity));

    auto& component = entity.CreateComponent<::Entities::Components::Common::Inventory::BagComponent>(BagComponentId);
    // Filled before it is added, so the entity does not get a component without its bag.
    component.Value = bag;
    entity.AddComponent(BagComponentId, component);
    return true;
}

// Takes away only the component; the manager keeps the bag, which can be linked again.
bool InventoryManager<>::TryUnlinkBag(GameEntity& entity) {
    entity.RemoveComponent(BagComponentId);
    return true;
}

GameEntity* InventoryManager<>::FindEntity(uint16_t id) const {
    GameEntity* entity = nullptr;
    return _entityRegistry.TryGetProduct(id, entity) ? entity : nullptr;
}

// The checks that adding and removing share. A null result means no bag, a locked slot or an
// outdated revision, and the refusal has been reported by then, so callers just return.
std::shared_ptr<ItemBag> InventoryManager<>::ChangeableBag(GameEntity& entity, uint8_t slotKey,
                                                           uint16_t revisionKey) const {
    const auto bag = FindBag(GetUniqueNetworkId(entity));
    if (!bag) RefuseWithError("Can`t get bag from entity: {0}", entity.CreationIndex());
    // A missing bag ends the condition before GetSlot is reached.
    return bag && MayChange(bag->GetSlot(slotKey), revisionKey, "Operation error: Slot is locked") ? bag : nullptr;
}

void InventoryManager<>::OnRequestItem(uint16_t targetId, uint8_t slotKey, uint16_t slotRevisionKey, ItemId itemId,
                                       uint16_t count) {
    GameEntity* entity = FindEntity(targetId);
    const auto bag = entity ? ChangeableBag(*entity, slotKey, slotRevisionKey) : nullptr;
    if (!bag) return;
    if (!bag->TryAddItem(slotKey, itemId, count))
        Refuse("Can`t add item to slot {0}", slotKey);
    else if (entity->isLocallyManaged())
        AutoEquipCheck(*entity, slotKey);
}

void InventoryManager<>::OnRemoveItem(uint16_t targetId, uint8_t slotKey, uint16_t slotRevisionKey, uint16_t count) {
    GameEntity* entity = FindEntity(targetId);
    const auto bag = entity ? ChangeableBag(*entity, slotKey, slotRevisionKey) : nullptr;
    if (!bag) return;
    if (!bag->TryRemoveItem(slotKey, count))
        Refuse("Can`t remove item from slot {0}", slotKey);
    else if (entity->isLocallyManaged())
        TryUnEquipItem(*entity, slotKey);
}

// All checks come before the first change, so a refused transfer leaves both bags as they were.
// Source and target may be the same entity, which then moves items between slots of one bag.
void InventoryManager<>::OnTransferItem(uint16_t sourceId, uint8_t sourceSlotKey, uint16_t sourceSlotRevisionKey,
                                        uint16_t targetId, uint8_t targetSlotKey, uint16_t targetSlotRevisionKey,
                                        uint16_t count) {
    if (!FindEntity(sourceId) || !FindEntity(targetId)) return;
    const auto sourceBag = FindBag(sourceId), targetBag = FindBag(targetId);
    if (!sourceBag || !targetBag) {
        Refuse("Unknown bags ids");
        return;
    }

    // Copies, because source.Item is still needed after the removal, when the slot itself may be
    // empty.
    const ItemSlotInfo source = sourceBag->GetSlot(sourceSlotKey), target = targetBag->GetSlot(targetSlotKey);
    if (!MayChange(source, sourceSlotRevisionKey, "Operation error: Source slot is locked")) return;
    if (!MayChange(target, targetSlotRevisionKey, "Operation error: Target slot is locked")) return;
    if (!MayTransfer(source, target, count)) return;

    // MayTransfer has made sure that the source holds enough. With 5 items and a count of 3, 2
    // remain here, and the 3 are then offered to the target.
    sourceBag->TryRemoveItem(sourceSlotKey, count);
    // A full stack refuses them, and then they go back.
    if (!targetBag->TryAddItem(targetSlotKey, source.Item, count))
        sourceBag->TryAddItem(sourceSlotKey, source.Item, count);
}

}
