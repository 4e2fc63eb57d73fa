/*
 * Builds the parts that item records share and merges newly read records into the ones already
 * held. A merge goes through CopyFrom, where each override runs its base's first and then copies
 * its own fields if the source is of its class, so the held object stays the same while its state
 * changes. User items start from the colours of their common item.
 */
#include "game/data/items/model/item_base.h"

namespace GameCore::DataContexts::Items {

// The code is kept without the "#", and one that does not parse gives black. _color is parsed from
// the member, as the parameter has been moved from by then, so _colorCode has to be declared
// before _color.
ColoredPartProperty::ColoredPartProperty(std::string palette, int colorIdx, std::string colorCode)
    : _palette(std::move(palette)),
      _colorIdx(colorIdx),
      _colorCode(std::move(colorCode)),
      _color(Engine::Color::Parse("#" + _colorCode).value_or(Engine::Color::Black())) {}

void ItemBase::CopyFrom(const IItemBase& copyFrom) {
    _key = copyFrom.Key();
    _itemId = copyFrom.ItemId();
    _inventorySlot = copyFrom.InventorySlot();
}

namespace CommonItems {

CommonItemBase::CommonItemBase(std::string key, uint8_t id, const InventorySystem::Data::Interfaces::IItemInfo* info,
                               uint16_t botCoef, PriceMap upgradePrices, ColorMap colors, uint8_t category)
    : ItemBase(std::move(key), {category, id}, 0),
      _upgradePrices(std::move(upgradePrices)),
      _colors(std::move(colors)),
      _botCoef(botCoef),
      _info(info) {}

void CommonItemBase::CopyFrom(const IItemBase& copyFrom) {
    ItemBase::CopyFrom(copyFrom);
    const auto* other = dynamic_cast<const CommonItemBase*>(&copyFrom);
    // A source of another class still passes on its key, id and slot. _info is not copied and
    // keeps the value from construction.
    if (!other) return;
    _botCoef = other->_botCoef;
    _upgradePrices = other->_upgradePrices;
    _colors = other->_colors;
}

}

namespace UserItems {

// commonItem must not be null. The base reads it before the move, since bases are initialised
// before members.
UserItemBase::UserItemBase(uint16_t slot, std::shared_ptr<Interfaces::ICommonItem> commonItem,
                           const ColorMap& changedColors)
    : ItemBase(commonItem->Key(), commonItem->ItemId(), slot),
      _commonItem(std::move(commonItem)),
      _userColors(_commonItem->Colors()) {
    // With common colours {1: A, 2: B} and changed {2: C}, the result is {1: A, 2: C}.
    for (const auto& [tag, color] : changedColors) _userColors[tag] = color;
}

bool UserItemBase::HasDefaultColors() const {
    return std::ranges::all_of(_userColors, [this](const auto& part) {
        // A part that the common item does not have counts as changed, and an item with no
        // coloured parts has default colours.
        const ColoredPartProperty* standard = _commonItem->Colors().Find(part.first);
        return standard && *standard == part.second;
    });
}

void UserItemBase::CopyFrom(const IItemBase& copyFrom) {
    ItemBase::CopyFrom(copyFrom);
    // The link to the common item is left alone; only the colours move over.
    if (const auto* other = dynamic_cast<const UserItemBase*>(&copyFrom)) _userColors = other->_userColors;
}

void UpgradableUserItem::CopyFrom(const IItemBase& copyFrom) {
    UserItemBase::CopyFrom(copyFrom);
    if (const auto* other = dynamic_cast<const UpgradableUserItem*>(&copyFrom)) _level = other->_level;
}

}
}
