// The items that a player or a bot owns, by kind: the catalog item's stats at the owned level.
#pragma once

#include "game/gameplay/combat/items/records/common_items.h"

namespace Common::Items::User {

using GameCore::DataContexts::Items::UserItems::UpgradableUserItem;

// Joins a catalog item with an owned level, so that owned and catalog items answer through the
// same interface. Category and info are passed on from the catalog item, and a stat is computed by
// the balance record from that item and the level. The stats are not cached, so a change of level
// or an update of the catalog item shows at the next read. The kinds below just name which balance
// method stands behind which stat.
template <class TInterface, class TCommonItem>
class KindUserItem : public UpgradableUserItem, public TInterface {
public:
    using CommonItemType = TCommonItem;

    // The pointer must not be null. It is copied to the base and not moved, because the reference
    // is bound from it afterwards.
    KindUserItem(uint16_t level, uint16_t inventorySlot, std::shared_ptr<TCommonItem> commonItem,
                 const GameCore::DataContexts::Items::ColorMap& colors = {})
        : UpgradableUserItem(level, inventorySlot, commonItem, colors), _commonItem(*commonItem) {}

    const TCommonItem& CommonItem() const final { return _commonItem; }
    ItemCategoryType CategoryType() const final { return _commonItem.CategoryType(); }
    // Null when the catalog item has no info.
    const typename TCommonItem::InfoType* Info() const final { return _commonItem.Info(); }

protected:
    using BalanceType = typename TCommonItem::BalanceType;

    // Takes the balance method as a pointer to member: at level 3, Speed() becomes
    // GetSpeedValue(_commonItem, 3) on the category's record. It throws if the catalog item has no
    // such record.
    float AtLevel(float (BalanceType::*stat)(const TCommonItem&, uint16_t) const) const {
        return (_commonItem.BalanceValue().*stat)(_commonItem, Level());
    }

private:
    // Being a reference, it ties the owned item to one catalog item for life and rules out
    // assigning one owned item to another.
    const TCommonItem& _commonItem;  // Kept alive by the base.
};

// Common is here the nearer namespace, Common::Items::Common, and not the outermost one.
class AvatarUserItem final : public KindUserItem<IAvatarItem, Common::AvatarCommonItem> {
public:
    using KindUserItem::KindUserItem;

    float Speed() const override { return AtLevel(&BalanceType::GetSpeedValue); }
    float Health() const override { return AtLevel(&BalanceType::GetHealthValue); }
    float HealthRegen() const override { return AtLevel(&BalanceType::GetHealthRegenValue); }
    float ShieldCapacity() const override { return AtLevel(&BalanceType::GetShieldCapacityValue); }
    float ShieldsRegen() const override { return AtLevel(&BalanceType::GetShieldsRegenValue); }
    float ShieldsRegenCooldown() const override { return AtLevel(&BalanceType::GetShieldsRegenCooldownValue); }
    float CarryingCapacity() const override { return AtLevel(&BalanceType::GetCarryingCapacityValue); }
    float RespawnTime() const override { return AtLevel(&BalanceType::GetRespawnTimeValue); }
};

class WeaponUserItem final : public KindUserItem<IWeaponItem, Common::WeaponCommonItem> {
public:
    using KindUserItem::KindUserItem;

    float Damage() const override { return AtLevel(&BalanceType::GetDamageValue); }
    // The balance record has this stat under another name, unlike its neighbours.
    float ProjectileCount() const override { return AtLevel(&BalanceType::GetDamageAppliesValue); }
    float Accuracy() const override { return AtLevel(&BalanceType::GetAccuracyValue); }
    float FireRate() const override { return AtLevel(&BalanceType::GetFireRateValue); }
    float Weight() const override { return AtLevel(&BalanceType::GetWeightValue); }
    float ProjectileSpeed() const override { return AtLevel(&BalanceType::GetProjectileSpeedValue); }
    float ProjectileLifeTime() const override { return AtLevel(&BalanceType::GetProjectileLifeTimeValue); }
};

class ShipUserItem final : public KindUserItem<IShipItem, Common::ShipCommonItem> {
public:
    using KindUserItem::KindUserItem;

    // Takes the same path as the larger kinds, so a ship's level counts too.
    float RespawnSpeed() const override { return AtLevel(&BalanceType::GetRespawnSpeedValue); }
};

}
