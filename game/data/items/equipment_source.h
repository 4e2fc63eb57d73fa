// The queries on somebody's equipped items, whoever keeps them and however their owners are named.
#pragma once

#include <concepts>
#include <functional>

#include "game/data/items/model/user_equipment.h"

namespace GameCore::DataContexts::Items {

// Every query here rests on FindEquipment, so a derived class supplies that one lookup and
// inherits the rest. The slots it returns are read within the call and not kept.
template <class TOwnerId>
class IEquipmentSource {
public:
    using ItemPtr = std::shared_ptr<Interfaces::IItemBase>;
    using ItemFilter = std::function<bool(const Interfaces::IItemBase&)>;

    virtual ~IEquipmentSource() = default;

    // Null until that owner's equipment is known.
    virtual const UserItems::EquipmentSlots* FindEquipment(TOwnerId owner) const = 0;
    bool HasEquipment(TOwnerId owner) const { return FindEquipment(owner) != nullptr; }

    // Appends the items that are a T and pass the filter, and gives their number.
    template <class T, std::predicate<const T&> Filter>
    int GetItems(TOwnerId owner, Filter filter, std::vector<std::shared_ptr<T>>& resultBuffer) const {
        const UserItems::EquipmentSlots* slots = FindEquipment(owner);
        if (!slots) return CountWithoutEquipment();
        // The buffer is not cleared, so the result is the growth and not the size: a buffer of 2
        // items that gains 3 ends with 5, and the call returns 3.
        const size_t before = resultBuffer.size();
        for (const auto& [slot, item] : *slots) {
            // The cast gives null for an item of another type and for an empty pointer, so the
            // filter never sees either.
            const auto typed = std::dynamic_pointer_cast<T>(item);
            if (typed && filter(*typed)) resultBuffer.push_back(typed);
        }
        return static_cast<int>(resultBuffer.size() - before);
    }

    // This form does not apply its filter.
    int GetItems(TOwnerId owner, const ItemFilter&, std::vector<ItemPtr>& resultBuffer) const {
        return GetItems<Interfaces::IItemBase>(
            owner, [](const Interfaces::IItemBase&) { return true; }, resultBuffer);
    }

    // First means first in the order of the slots. `item` is written in every case, so on failure
    // its earlier value is replaced by null.
    template <class T, std::predicate<const T&> Filter>
    bool TryGetFirstItem(TOwnerId owner, Filter filter, std::shared_ptr<T>& item) const {
        std::vector<std::shared_ptr<T>> passed;
        item = GetItems<T>(owner, filter, passed) > 0 ? passed.front() : nullptr;
        return item != nullptr;
    }

    // A number is no predicate, so the constraint on the overload above steers a category key
    // here. Being listed is not enough: an item with inventory slot 0 is passed over.
    template <class T>
    bool TryGetFirstItem(TOwnerId owner, uint8_t category, std::shared_ptr<T>& item) const {
        const auto equipped = [category](const T& each) {
            return each.ItemId().CategoryKey() == category && each.InventorySlot() != 0;
        };
        return TryGetFirstItem<T>(owner, equipped, item);
    }

    // A scoped enum does not convert to a number by itself, so this overload does it: Ship becomes
    // category key 4.
    template <class T>
    bool TryGetFirstItem(TOwnerId owner, ItemCategoryType categoryType, std::shared_ptr<T>& item) const {
        return TryGetFirstItem<T>(owner, static_cast<uint8_t>(categoryType), item);
    }

private:
    // Lets a derived class react when the owner's equipment is unknown. What it returns becomes
    // the result of GetItems, so an override must not return more than 0: TryGetFirstItem would
    // then take the front of an empty vector.
    virtual int CountWithoutEquipment() const { return 0; }
};

}
