// The bases of the item records; the kinds that carry stats are in game/gameplay/combat/items/records.
#pragma once

#include "game/data/items/model/i_item.h"

namespace GameCore::DataContexts::Items {

// Stores the state behind the item interfaces: identity and slot at the root, catalog data in the
// common branch, and the player's own colours and level in the user branch. A user item holds its
// common item and asks it for whatever the player cannot change. State is set by the constructors
// and afterwards changes only through CopyFrom, which each level extends for its own fields.
class ItemBase : public virtual Interfaces::IItemBase {
public:
    ItemBase(std::string key, DatabaseSystem::PlayerConfiguration::ItemId itemId, uint16_t slot)
        : _key(std::move(key)), _itemId(itemId), _inventorySlot(slot) {}

    uint16_t InventorySlot() const final { return _inventorySlot; }
    DatabaseSystem::PlayerConfiguration::ItemId ItemId() const final { return _itemId; }
    const std::string& Key() const final { return _key; }
    void CopyFrom(const IItemBase& copyFrom) override;

private:
    std::string _key;
    DatabaseSystem::PlayerConfiguration::ItemId _itemId;
    // 0 means that the item is in no slot; common items are built with 0.
    uint16_t _inventorySlot;
};

namespace CommonItems {

// The catalog's side of an item, which user items refer to through a shared pointer.
class CommonItemBase : public ItemBase, public Interfaces::ICommonItem {
public:
    // The category comes last here but first in the ItemId, so category 3 with id 7 becomes {3,
    // 7}.
    CommonItemBase(std::string key, uint8_t id, const InventorySystem::Data::Interfaces::IItemInfo* info,
                   uint16_t botCoef, PriceMap upgradePrices, ColorMap colors, uint8_t category);

    const InventorySystem::Data::Interfaces::IItemInfo* Info() const override { return _info; }
    uint16_t BotCoef() const final { return _botCoef; }
    const PriceMap& UpgradePrices() const final { return _upgradePrices; }
    const ColorMap& Colors() const final { return _colors; }
    void CopyFrom(const IItemBase& copyFrom) override;

private:
    PriceMap _upgradePrices;
    ColorMap _colors;
    uint16_t _botCoef;
    // Not owned: nothing here deletes it, so it has to outlive the item.
    const InventorySystem::Data::Interfaces::IItemInfo* _info;
};

}

namespace UserItems {

// IUserItem is a virtual base, so a subclass that reaches it by a second path can still have a
// single copy of it.
class UserItemBase : public ItemBase, public virtual Interfaces::IUserItem {
public:
    // The item's colours are the common item's, with the changed ones laid over them.
    UserItemBase(uint16_t slot, std::shared_ptr<Interfaces::ICommonItem> commonItem, const ColorMap& changedColors);

    const InventorySystem::Data::Interfaces::IItemInfo* Info() const override { return _commonItem->Info(); }
    const Interfaces::ICommonItem& CommonItem() const override { return *_commonItem; }
    bool HasDefaultColors() const final;
    const ColorMap& Colors() const final { return _userColors; }
    void CopyFrom(const IItemBase& copyFrom) override;

private:
    // Never null after construction, because the constructor already reads through it; Info and
    // CommonItem rely on that.
    std::shared_ptr<Interfaces::ICommonItem> _commonItem;
    // The full set of colours, not just the changed ones, so reading it needs no look at the
    // common item.
    ColorMap _userColors;
};

class UpgradableUserItem : public UserItemBase, public Interfaces::IUpgradableUserItem {
public:
    UpgradableUserItem(uint16_t level, uint16_t slot, std::shared_ptr<Interfaces::ICommonItem> commonItem,
                       const ColorMap& colors)
        : UserItemBase(slot, std::move(commonItem), colors), _level(level) {}

    uint16_t Level() const final { return _level; }
    void CopyFrom(const IItemBase& copyFrom) override;

private:
    // Follows the received record on a merge, even when the new level is lower.
    uint16_t _level;
};

}
}
