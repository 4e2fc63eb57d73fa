// The slots of a character's equipment. Their numbers are also those of the bag slots that hold these weapons.
#pragma once

#include <cstdint>

#include "platform/base/enum_names.h"

namespace GameCore::EquipmentSystem {

enum class EquipmentType : uint8_t { None, PrimaryWeapon, SecondaryWeapon };
ENUM_NAMES(EquipmentType, None, PrimaryWeapon, SecondaryWeapon)

enum class EquipmentOperationKey : uint8_t { None, Equip, UnEquip, Use };
ENUM_NAMES(EquipmentOperationKey, None, Equip, UnEquip, Use)

}
