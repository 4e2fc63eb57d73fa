// Which weapons a character has equipped from its bag, and which of them is in use. Changes are asked for on the client
// that manages the character, and applied by every client. A refusal is logged and answers false.
#pragma once

#include "game/gameplay/combat/equipment/equipment_info.h"
#include "game/gameplay/combat/equipment/equipment_type.h"
#include "platform/rx/observable.h"

namespace GameCore::EquipmentSystem {

// With one argument, equipment slots are plain bytes.
template <class TEntity, class TEquipmentKey = void>
class IEquipmentManager;

template <class TEntity>
class IEquipmentManager<TEntity, void> {
public:
    virtual ~IEquipmentManager() = default;

    virtual Rx::Observable<EquipmentChangedData<TEntity, uint8_t>> WhenEquipmentChanged(TEntity& holder) = 0;
    virtual bool HasEquipment(TEntity& holder, uint8_t equipmentKey) = 0;
    virtual bool TryGetEquipmentEntity(TEntity& holder, uint8_t equipmentKey,
                                       EquipmentInfo<TEntity, uint8_t>& equipment) = 0;

    virtual bool TryEquipItem(TEntity& holder, uint8_t bagSlotKey) = 0;
    virtual bool TryUnEquipItem(TEntity& holder, uint8_t equipmentSlotKey) = 0;
    // Refused, silently, in the middle of a shot.
    virtual bool TryUseItem(TEntity& holder, uint8_t equipmentSlotKey) = 0;
    virtual bool TryUseItemByBagSlotKey(TEntity& holder, uint8_t bagSlotKey) = 0;

    // These two send nothing: each client does them for itself.
    virtual void RemoveEquipment(TEntity& holder) = 0;
    virtual bool RemoveUsedItemLocally(TEntity& holder) = 0;

    // Equips the bag slot's item when its equipment slot is free.
    virtual void AutoEquipCheck(TEntity& holder, uint8_t slotKey) = 0;

    // Counts the changes to what any holder has equipped where, so that a lookup can be kept while it stays the same.
    // A manager that does not count them answers a negative number, and then nothing is kept.
    virtual long long EquipmentChanges() const { return -1; }
};

template <class TEntity, class TEquipmentKey>
class IEquipmentManager : public IEquipmentManager<TEntity> {
public:
    using IEquipmentManager<TEntity>::AutoEquipCheck;
    using IEquipmentManager<TEntity>::HasEquipment;
    using IEquipmentManager<TEntity>::TryGetEquipmentEntity;
    using IEquipmentManager<TEntity>::TryUseItem;

    bool HasEquipment(TEntity& holder, TEquipmentKey equipmentSlot) {
        return HasEquipment(holder, static_cast<uint8_t>(equipmentSlot));
    }
    bool TryGetEquipmentEntity(TEntity& holder, TEquipmentKey equipmentSlot,
                               EquipmentInfo<TEntity, uint8_t>& equipment) {
        return TryGetEquipmentEntity(holder, static_cast<uint8_t>(equipmentSlot), equipment);
    }
    bool TryUseItem(TEntity& holder, TEquipmentKey equipmentSlot) {
        return TryUseItem(holder, static_cast<uint8_t>(equipmentSlot));
    }
    void AutoEquipCheck(TEntity& holder, TEquipmentKey equipmentSlot) {
        AutoEquipCheck(holder, static_cast<uint8_t>(equipmentSlot));
    }

    Rx::Observable<EquipmentChangedData<TEntity, TEquipmentKey>> OnEquipmentChanged(TEntity& holder) {
        return this->WhenEquipmentChanged(holder).Select([](const EquipmentChangedData<TEntity, uint8_t>& change) {
            const auto& info = change.EquipmentInfo();
            return EquipmentChangedData<TEntity, TEquipmentKey>(
                change.EquipmentSlotKey(),
                {static_cast<TEquipmentKey>(info.EquipmentKey()), info.EquipmentEntity(), info.IsFilled()},
                change.Holder());
        });
    }
};

}
