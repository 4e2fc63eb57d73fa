// What one equipment slot of a character holds, and the record of a change to it.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/ecs/handle.h"

namespace GameCore::EquipmentSystem {

// As it comes, it describes an empty slot.
template <class TEntity, class TEquipmentKey>
class EquipmentInfo {
public:
    EquipmentInfo() = default;
    EquipmentInfo(TEquipmentKey equipmentKey, Ecs::Handle<TEntity> equipmentEntity, bool isFilled)
        : _equipmentKey(equipmentKey), _equipmentEntity(std::move(equipmentEntity)), _isFilled(isFilled) {}

    // The bag slot that the item was equipped from.
    TEquipmentKey EquipmentKey() const { return _equipmentKey; }
    TEntity* EquipmentEntity() const { return _equipmentEntity; }
    bool IsFilled() const { return _isFilled; }

private:
    TEquipmentKey _equipmentKey{};
    Ecs::Handle<TEntity> _equipmentEntity;
    bool _isFilled = false;
};

template <class TEntity, class TEquipmentKey>
class EquipmentChangedData {
public:
    using Info = EquipmentSystem::EquipmentInfo<TEntity, TEquipmentKey>;

    EquipmentChangedData(std::uint8_t equipmentSlotKey, Info equipmentInfo, Ecs::Handle<TEntity> holder)
        : _holder(std::move(holder)), _equipmentSlotKey(equipmentSlotKey), _equipmentInfo(std::move(equipmentInfo)) {}

    TEntity* Holder() const { return _holder; }
    std::uint8_t EquipmentSlotKey() const { return _equipmentSlotKey; }

    // What the slot holds now.
    const Info& EquipmentInfo() const { return _equipmentInfo; }

private:
    Ecs::Handle<TEntity> _holder;
    std::uint8_t _equipmentSlotKey;
    Info _equipmentInfo;
};

}  // namespace GameCore::EquipmentSystem
