/*
 * Holds the slots of one bag and changes them one at a time. Keys start at 1, so key 3 is element
 * 2, and 0 is left to mean that no slot was found. Adding and removing test the request, change
 * the slot and then publish its new state; a refused change is logged and leaves the slot as it
 * was. The searches take a predicate, and the free functions at the end supply those for unlocked,
 * free and item-holding slots.
 */
#include "game/gameplay/combat/inventory/item_bag.h"

#include "game/core/logging/debug_log.h"
#include "platform/base/errors.h"

namespace GameCore::InventorySystem {

using Logging::DebugLog;
using Logging::LogCtg;

ItemBag::ItemBag(const std::vector<ItemId>& slotsConstraints)
    : _slotData(slotsConstraints.begin(), slotsConstraints.end()) {
    // The limit keeps each key within uint8_t: the last of 255 slots has key 255.
    if (SlotCount() > MostSlots)
        throw Engine::ArgumentOutOfRangeError("A bag has at most 255 slots.", "slotsConstraints");
}

ItemSlotInfo ItemBag::GetSlot(uint8_t slotKey) const {
    if (!ValidRange(slotKey)) throw Engine::ArgumentOutOfRangeError({}, "slotKey");
    return _slotData[slotKey - 1];
}

// Gives a reference for changes in place, where GetSlot gives a copy.
ItemSlotInfo& ItemBag::GetSlotInternal(uint8_t slotKey) {
    if (!ValidRange(slotKey)) throw Engine::IndexOutOfRangeError();
    return _slotData[slotKey - 1];
}

bool ItemBag::TryGetItem(uint8_t slotKey, ItemId& item) const {
    const ItemSlotInfo slot = GetSlot(slotKey);
    item = slot.HasItem() ? slot.Item : ItemId::Wildcard;
    return slot.HasItem();
}

bool ItemBag::TryGetSlot(const SlotPredicate& predicate, uint8_t& slotKey) const {
    const auto slot = std::ranges::find_if(_slotData, predicate);
    // The first match wins: a hit at index 2 gives key 3, and no hit gives 0.
    slotKey = slot == _slotData.end() ? 0 : static_cast<uint8_t>(slot - _slotData.begin() + 1);
    return slotKey != 0;
}

int ItemBag::GetSlots(const SlotPredicate& predicate, std::vector<uint8_t>& selectedKeysBuffer) const {
    // Keys are appended without clearing the buffer. With 2 keys present and 3 matches it ends
    // with 5, and 3 is returned.
    const size_t before = selectedKeysBuffer.size();
    for (int index = 0; index < SlotCount(); ++index) {
        if (predicate(_slotData[index])) selectedKeysBuffer.push_back(static_cast<uint8_t>(index + 1));
    }
    return static_cast<int>(selectedKeysBuffer.size() - before);
}

bool ItemBag::TryAddItem(uint8_t slotKey, ItemId item, uint16_t count) {
    ItemSlotInfo& slot = GetSlotInternal(slotKey);
    // The sum is computed in a type wider than uint16_t, so 65000 + 600 is seen as 65600 and
    // refused instead of wrapping.
    if ((slot.HasItem() && slot.Item != item) || slot.ItemCount + count > UINT16_MAX) {
        DebugLog::WarningFormat(LogCtg::Inventory, "Can`t add item {0} ({1}) to slot {2}", item, count, slotKey);
        return false;
    }
    slot.Item = item;
    slot.ItemCount += count;
    _slotItemChanged.OnNext({slotKey, slot});
    return true;
}

bool ItemBag::TryRemoveItem(uint8_t slotKey, uint16_t count) {
    ItemSlotInfo& slot = GetSlotInternal(slotKey);
    // No partial removal: asking for 6 of 5 changes nothing.
    if (!slot.HasItem() || slot.ItemCount < count) {
        DebugLog::WarningFormat(LogCtg::Inventory, "Can`t remove item count {0} from slot {1}", count, slotKey);
        return false;
    }
    slot.ItemCount -= count;
    _slotItemChanged.OnNext({slotKey, slot});
    return true;
}

namespace ItemBagExtensions {
namespace {

bool IsUnlocked(const ItemSlotInfo& slot) { return !slot.IsLocked; }
bool IsFree(const ItemSlotInfo& slot) { return !slot.IsLocked && !slot.HasItem(); }

ItemBag::SlotPredicate Holds(ItemId wildcard) {
    // The id is captured by value because the predicate is used after this function has returned.
    return [wildcard](const ItemSlotInfo& slot) { return slot.HasItem() && slot.Item.IsIncluded(wildcard); };
}

}

bool TryGetUnlockedSlot(const ItemBag& bag, uint8_t& slot) { return bag.TryGetSlot(IsUnlocked, slot); }
int GetUnlockedSlots(const ItemBag& bag, std::vector<uint8_t>& slotsCollection) {
    return bag.GetSlots(IsUnlocked, slotsCollection);
}
bool TryGetFreeSlot(const ItemBag& bag, uint8_t& slot) { return bag.TryGetSlot(IsFree, slot); }
int GetFreeSlots(const ItemBag& bag, std::vector<uint8_t>& slotsCollection) {
    return bag.GetSlots(IsFree, slotsCollection);
}
bool GetSlotWithItem(const ItemBag& bag, ItemId itemWildcard, uint8_t& slot) {
    return bag.TryGetSlot(Holds(itemWildcard), slot);
}
int GetSlotsWithItem(const ItemBag& bag, ItemId itemWildcard, std::vector<uint8_t>& slotCollection) {
    return bag.GetSlots(Holds(itemWildcard), slotCollection);
}

}
}
