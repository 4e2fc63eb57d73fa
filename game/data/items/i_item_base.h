// What every item record answers, whether it is an entry of a catalog or a player's own.
#pragma once

#include <cstdint>
#include <string>

#include "game/settings/data/item_id.h"
#include "platform/base/enum_names.h"

namespace GameCore::InventorySystem::Data::Interfaces {
class IItemInfo;
}

namespace GameCore::DataContexts::Items {

// The category key of an ItemId.
enum class ItemCategoryType : uint8_t {
    None = 0,
    PrimaryWeapon = 1,
    SecondaryWeapon = 2,
    Avatar = 3,
    Ship = 4,
    ExtraSlot = 5
};
ENUM_NAMES(ItemCategoryType, None, PrimaryWeapon, SecondaryWeapon, Avatar, Ship, ExtraSlot)

class IItemBase {
public:
    virtual ~IItemBase() = default;

    // 0 unless the item is equipped.
    virtual uint16_t InventorySlot() const = 0;
    virtual DatabaseSystem::PlayerConfiguration::ItemId ItemId() const = 0;
    virtual const InventorySystem::Data::Interfaces::IItemInfo& Info() const = 0;
    virtual const std::string& Key() const = 0;
    virtual void CopyFrom(const IItemBase& copyFrom) = 0;
};

}
