// What every item has. An item exists twice: as the catalog's common item, the same for everybody, and as a player's
// user item over it. Items are shared, and updated in place, so whoever holds one sees its current state.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/core/balance/progression_property.h"
#include "game/core/common/recolor_tag.h"
#include "game/settings/data/item_id.h"
#include "platform/base/maths.h"
#include "platform/base/ordered_map.h"

namespace GameCore::InventorySystem::Data::Interfaces {
class IItemInfo;
}

namespace GameCore::DataContexts::Items {

// A category's name is also its key in containers and in the backend's documents.
enum class ItemCategoryType : uint8_t { None, PrimaryWeapon, SecondaryWeapon, Avatar, Ship, ExtraSlot };
ENUM_NAMES(ItemCategoryType, None, PrimaryWeapon, SecondaryWeapon, Avatar, Ship, ExtraSlot)

enum class ItemSlotType : uint8_t { None, PrimaryWeapon, SecondaryWeapon, Avatar, Ship, ExtraSlot1 };
ENUM_NAMES(ItemSlotType, None, PrimaryWeapon, SecondaryWeapon, Avatar, Ship, ExtraSlot1)

// The colour of one recolourable part. A colour given directly as a code has no palette, and the index -1.
class ColoredPartProperty {
public:
    ColoredPartProperty() = default;
    ColoredPartProperty(std::string palette, int colorIdx, std::string colorCode);

    const std::string& Palette() const { return _palette; }
    int ColorIdx() const { return _colorIdx; }
    // Hexadecimal, without '#'.
    const std::string& ColorCode() const { return _colorCode; }
    // Opaque black when the code is no colour.
    Engine::Color Color() const { return _color; }

    // The parsed colour follows from the code and takes no part.
    bool operator==(const ColoredPartProperty& other) const {
        return _palette == other._palette && _colorIdx == other._colorIdx && _colorCode == other._colorCode;
    }
    bool Equals(const ColoredPartProperty& property) const { return *this == property; }

private:
    std::string _palette;
    int _colorIdx = 0;
    std::string _colorCode;
    Engine::Color _color;
};

using ColorMap = Engine::OrderedMap<::Common::RecolorTag, ColoredPartProperty>;
// From a currency's key to the price by level.
using PriceMap = Engine::OrderedMap<std::string, Utility::Balance::ProgressionProperty>;
// From a palette's key to its colour codes.
using ColorPalettes = Engine::OrderedMap<std::string, std::vector<std::string>>;

// The colours of a whole outfit, as bots wear them.
struct ColorPreset {
    ColorMap Avatar, Ship, PrimaryWeapon, SecondaryWeapon;
};

// A starter kit. Its items are the keys of a primary weapon, a secondary weapon, an avatar and a ship, in that order.
struct ItemKit {
    uint16_t Money = 0;
    std::vector<std::string> Items;
};

namespace Interfaces {

class IItemBase {
public:
    virtual ~IItemBase() = default;

    // 0 unless the item is equipped; then an ItemSlotType.
    virtual uint16_t InventorySlot() const = 0;
    virtual DatabaseSystem::PlayerConfiguration::ItemId ItemId() const = 0;
    // Null for an item that the backend knows and this client's catalogs do not.
    virtual const InventorySystem::Data::Interfaces::IItemInfo* Info() const = 0;
    // The product key, unique within the category.
    virtual const std::string& Key() const = 0;
    // Takes over whatever the two items' classes have in common.
    virtual void CopyFrom(const IItemBase& copyFrom) = 0;
};

class IColoredItem : public virtual IItemBase {
public:
    virtual const ColorMap& Colors() const = 0;
};

class ICommonItem : public virtual IColoredItem {
public:
    // How strong the bot balance takes the item to be.
    virtual uint16_t BotCoef() const = 0;
    virtual const PriceMap& UpgradePrices() const = 0;
};

class IUserColoredItem : public virtual IColoredItem {
public:
    virtual bool HasDefaultColors() const = 0;
};

class IUserItem : public IUserColoredItem {
public:
    virtual const ICommonItem& CommonItem() const = 0;
};

class IUpgradableUserItem : public virtual IUserItem {
public:
    virtual uint16_t Level() const = 0;
};

// Marks a category's record of base values.
class IItemBalanceValues {
public:
    virtual ~IItemBalanceValues() = default;
};

}
}
