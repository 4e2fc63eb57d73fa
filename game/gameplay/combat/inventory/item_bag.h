// The items of one networked entity: a fixed row of slots, keyed from 1, each with a stack of one kind of item. The bag
// knows nothing of the network; the inventory manager makes the same changes on every client.
#pragma once

#include <functional>
#include <vector>

#include "game/settings/data/item_id.h"
#include "platform/rx/subject.h"

namespace GameCore::InventorySystem {

using DatabaseSystem::PlayerConfiguration::ItemId;

class ItemSlotInfo {
public:
    ItemSlotInfo() = default;
    explicit ItemSlotInfo(ItemId itemConstraint) : _itemConstraint(itemConstraint) {}

    // Nothing enforces the constraint; callers pick their slots by it.
    static bool MayContains(const ItemSlotInfo& slotInfo, ItemId itemId) {
        return itemId.IsIncluded(slotInfo._itemConstraint);
    }
    bool HasItem() const { return ItemCount != 0; }

    // Every request carries the revision that it saw, and a locked slot refuses all of them.
    uint16_t RevisionKey = 0;
    bool IsLocked = false;
    uint16_t ItemCount = 0;
    // Stays as it was when the count reaches 0.
    ItemId Item;

private:
    ItemId _itemConstraint;
};

struct BagEventData {
    uint8_t SlotKey = 0;
    ItemSlotInfo SlotInfo;  // After the change.
};

class ItemBag {
public:
    using SlotPredicate = std::function<bool(const ItemSlotInfo&)>;

    static constexpr int MostSlots = 255;

    explicit ItemBag(const std::vector<ItemId>& slotsConstraints);

    int SlotCount() const { return static_cast<int>(_slotData.size()); }
    const std::vector<ItemSlotInfo>& Slots() const { return _slotData; }
    Rx::Observable<BagEventData> WhenSlotItemChanged() const { return _slotItemChanged; }

    // A key outside 1..SlotCount is an error.
    ItemSlotInfo GetSlot(uint8_t slotKey) const;
    bool HasItem(uint8_t slotKey) const { return GetSlot(slotKey).HasItem(); }
    bool TryGetItem(uint8_t slotKey, ItemId& item) const;

    // The first slot that passes, or key 0.
    bool TryGetSlot(const SlotPredicate& predicate, uint8_t& slotKey) const;
    // Appends the keys of all that pass, and gives their number.
    int GetSlots(const SlotPredicate& predicate, std::vector<uint8_t>& selectedKeysBuffer) const;

    // A refusal is a warning, and changes nothing.
    bool TryAddItem(uint8_t slotKey, ItemId item, uint16_t count);
    bool TryRemoveItem(uint8_t slotKey, uint16_t count);

private:
    bool ValidRange(uint8_t slotKey) const { return slotKey >= 1 && slotKey <= SlotCount(); }
    ItemSlotInfo& GetSlotInternal(uint8_t slotKey);

    std::vector<ItemSlotInfo> _slotData;
    Rx::Subject<BagEventData> _slotItemChanged;
};

namespace ItemBagExtensions {

bool TryGetUnlockedSlot(const ItemBag& bag, uint8_t& slot);
int GetUnlockedSlots(const ItemBag& bag, std::vector<uint8_t>& slotsCollection);
// Free is unlocked and empty.
bool TryGetFreeSlot(const ItemBag& bag, uint8_t& slot);
int GetFreeSlots(const ItemBag& bag, std::vector<uint8_t>& slotsCollection);
bool GetSlotWithItem(const ItemBag& bag, ItemId itemWildcard, uint8_t& slot);
int GetSlotsWithItem(const ItemBag& bag, ItemId itemWildcard, std::vector<uint8_t>& slotCollection);

}
}
