// The half of the inventory that knows no network: the table of bags, and the checks made before a change is sent.
#pragma once

#include "game/collections/custom_dictionary.h"
#include "game/gameplay/combat/inventory/i_inventory_manager.h"
#include "game/gameplay/combat/inventory/item_bag.h"

namespace GameCore::InventorySystem {

enum class InventoryOperationKey : uint8_t { None, RequestItem, RemoveItem, TransferItem };

// Checks a request against the local bag and hands it to a pure virtual Send method; the derived
// class publishes and applies it. Item changes are never made here, so true means only that the
// request passed these checks and was handed on.
template <class TEntity>
class InventoryManagerBase : public IInventoryManager<TEntity> {
public:
    bool HasBag(uint16_t bagId) const final { return _bags.ContainsKey(bagId); }
    // The caller shares ownership, so a bag it holds stays alive after RemoveBag, though it is no
    // longer in the table.
    bool TryGetBag(uint16_t bagId, std::shared_ptr<ItemBag>& bag) const final { return _bags.TryGetValue(bagId, bag); }

    // Creation comes first: if the bag has too many slots, the constructor throws and no event is
    // sent.
    void AddBag(uint16_t bagId, const std::vector<ItemId>& slotsConstraints) final {
        CreateBag(bagId, slotsConstraints);
        SendCreateBag(bagId, slotsConstraints);
    }

    void RemoveBag(uint16_t bagId) final {
        DestroyBag(bagId);
        SendRemoveBag(bagId);
    }

    bool RequestItem(TEntity& entity, uint8_t slotKey, ItemId itemId, uint16_t count) final {
        const auto slot = UnlockedSlot(entity, slotKey);
        // The slot must be empty or already hold the same item, which then stacks. The total is
        // not tested here; ItemBag::TryAddItem refuses one above 65535.
        if (!slot || (slot->HasItem() && slot->Item != itemId)) return false;
        SendRequestItem(GetUniqueNetworkId(entity), slotKey, slot->RevisionKey, itemId, count);
        return true;
    }

    bool RemoveItem(TEntity& entity, uint8_t slotKey, uint16_t count) final {
        const auto slot = UnlockedSlot(entity, slotKey);
        // The count is not compared with what the slot holds; ItemBag::TryRemoveItem makes that
        // comparison.
        if (!slot || !slot->HasItem()) return false;
        SendRemoveItem(GetUniqueNetworkId(entity), slotKey, slot->RevisionKey, count);
        return true;
    }

    bool MoveItem(TEntity& entityWithBagSource, uint8_t sourceSlotKey, uint8_t targetSlotKey, uint16_t count) final {
        return MoveItem(entityWithBagSource, sourceSlotKey, entityWithBagSource, targetSlotKey, count);
    }

    bool MoveItem(TEntity& entityWithBagSource, uint8_t sourceSlotKey, TEntity& entityWithBagTarget,
                  uint8_t targetSlotKey, uint16_t count) final {
        const auto source = UnlockedSlot(entityWithBagSource, sourceSlotKey);
        const auto target = UnlockedSlot(entityWithBagTarget, targetSlotKey);
        // The target must be empty even for the same item, so a move never merges stacks. Moving a
        // slot onto itself fails for the same reason.
        if (!source || !source->HasItem() || !target || target->HasItem()) return false;
        SendTransferItem(GetUniqueNetworkId(entityWithBagSource), sourceSlotKey, source->RevisionKey,
                         GetUniqueNetworkId(entityWithBagTarget), targetSlotKey, target->RevisionKey, count);
        return true;
    }

protected:
    virtual void SendCreateBag(uint16_t bagId, const std::vector<ItemId>& slotsConstraints) = 0;
    virtual void SendRemoveBag(uint16_t bagId) = 0;
    virtual uint16_t GetUniqueNetworkId(TEntity& entity) const = 0;
    virtual void SendRequestItem(uint16_t targetId, uint8_t slotKey, uint16_t slotRevisionKey, ItemId itemId,
                                 uint16_t count) = 0;
    virtual void SendRemoveItem(uint16_t targetId, uint8_t slotKey, uint16_t slotRevisionKey, uint16_t count) = 0;
    virtual void SendTransferItem(uint16_t sourceId, uint8_t sourceSlotKey, uint16_t sourceSlotRevisionKey,
                                  uint16_t targetId, uint8_t targetSlotKey, uint16_t targetSlotRevisionKey,
                                  uint16_t count) = 0;

    void CreateBag(uint16_t bagId, const std::vector<ItemId>& slotsConstraints) {
        _bags.Add(bagId, std::make_shared<ItemBag>(slotsConstraints));
    }
    void DestroyBag(uint16_t bagId) { _bags.Remove(bagId); }
    std::shared_ptr<ItemBag> FindBag(uint16_t bagId) const { return _bags.GetValueOrDefault(bagId); }

    // None when the entity has no bag.
    std::optional<ItemSlotInfo> SlotOf(TEntity& entity, uint8_t slotKey) const {
        // The result is a copy, so it does not follow later changes to the bag. A key out of range
        // does not give an empty result: GetSlot throws.
        const auto bag = FindBag(GetUniqueNetworkId(entity));
        return bag ? std::optional(bag->GetSlot(slotKey)) : std::nullopt;
    }

private:
    // Folds a missing bag and a locked slot into one empty result, so the public methods need a
    // single test.
    std::optional<ItemSlotInfo> UnlockedSlot(TEntity& entity, uint8_t slotKey) const {
        const auto slot = SlotOf(entity, slotKey);
        return slot && slot->IsLocked ? std::nullopt : slot;
    }

    Utility::Collections::CustomDictionary<uint16_t, std::shared_ptr<ItemBag>> _bags;
};

}
