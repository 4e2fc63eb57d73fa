// Which owned item sits in which equipment slot. All collectors of one player share one of these.
#pragma once

#include "game/data/items/model/i_item.h"

namespace GameCore::DataContexts::Items::UserItems {

using EquipmentSlots = Engine::OrderedMap<uint16_t, std::shared_ptr<Interfaces::IItemBase>>;

class IUserEquipment {
public:
    virtual ~IUserEquipment() = default;
    virtual const EquipmentSlots& Slots() const = 0;
};

class IUserEquipmentController : public IUserEquipment {
public:
    // These two replace what the slot held.
    virtual void Move(uint16_t slotFrom, uint16_t slotTo) = 0;
    virtual void Add(uint16_t slotKey, std::shared_ptr<Interfaces::IItemBase> itemBase) = 0;
    virtual void Remove(uint16_t slotKey) = 0;
    // Whether the slot that the item names still holds it.
    virtual bool HasItem(const Interfaces::IItemBase& cached) const = 0;
};

class UserEquipmentController final : public IUserEquipmentController {
public:
    static auto CreateNew() { return std::make_shared<UserEquipmentController>(); }

    void Move(uint16_t slotFrom, uint16_t slotTo) override {
        if (!_slots.Contains(slotFrom)) return;
        auto item = _slots.At(slotFrom);
        Remove(slotFrom);
        Add(slotTo, std::move(item));
    }

    void Add(uint16_t slotKey, std::shared_ptr<Interfaces::IItemBase> itemBase) override {
        _slots[slotKey] = std::move(itemBase);
    }
    void Remove(uint16_t slotKey) override { _slots.Remove(slotKey); }

    bool HasItem(const Interfaces::IItemBase& cached) const override {
        const auto* held = _slots.Find(cached.InventorySlot());
        return held && (*held)->Key() == cached.Key();
    }

    const EquipmentSlots& Slots() const override { return _slots; }

private:
    EquipmentSlots _slots;
};

}
