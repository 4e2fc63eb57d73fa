// The entries of the backend's item catalog, by kind: one progression for each stat, over the category's base values.
#pragma once

#include "game/data/items/model/item_base.h"
#include "game/gameplay/combat/items/balance/balance_values.h"
#include "game/gameplay/combat/items/records/i_items.h"

namespace Common::Items::Common {

using GameCore::DataContexts::Items::CommonItems::CommonItemBase;
using Utility::Balance::ProgressionProperty;

// What the three kinds share. TProperties holds the kind's progressions.
template <class TInterface, class TInfo, class TBalance, class TProperties>
class KindCommonItem : public CommonItemBase, public TInterface {
public:
    using InfoType = TInfo;
    using BalanceType = TBalance;
    using Properties = TProperties;

    // The info may be null, which is how the collector makes an item whose key has no info. The
    // category is passed on twice: as a byte to the base, and as the enum to this class. A null
    // balance record is accepted here and fails later, when a stat is read.
    KindCommonItem(std::string key, uint8_t id, const TInfo* info, ItemCategoryType categoryType, uint16_t botCoef,
                   GameCore::DataContexts::Items::PriceMap upgradePrices,
                   GameCore::DataContexts::Items::ColorMap colors, std::shared_ptr<const TBalance> balanceValue,
                   TProperties properties)
        : CommonItemBase(std::move(key), id, info, botCoef, std::move(upgradePrices), std::move(colors),
                         static_cast<uint8_t>(categoryType)),
          _properties(std::move(properties)),
          _balanceValue(std::move(balanceValue)),
          _categoryType(categoryType) {}

    ItemCategoryType CategoryType() const final { return _categoryType; }
    // The base holds the info under a more general type. The unchecked cast back is right because
    // the constructor accepts nothing but a TInfo, and a null info stays null.
    const TInfo* Info() const final { return static_cast<const TInfo*>(CommonItemBase::Info()); }

    // The stats below go through here, so an item without a balance record can still be listed and
    // named, and throws when one of its stats is asked for.
    const TBalance& BalanceValue() const {
        if (!_balanceValue)
            throw Engine::NullReferenceError("There are no balance values for the category of " + Key() + ".");
        return *_balanceValue;
    }

    // An updated item keeps the info, the category and the balance record that it was made with.
    void CopyFrom(const GameCore::DataContexts::Items::Interfaces::IItemBase& copyFrom) final {
        // The base updates its own part first. The progressions follow if the source is of this
        // same instantiation, so a weapon passed to an avatar leaves the avatar's progressions as
        // they were.
        CommonItemBase::CopyFrom(copyFrom);
        if (const auto* same = dynamic_cast<const KindCommonItem*>(&copyFrom)) _properties = same->_properties;
    }

protected:
    // Protected, so that the kinds below can compute their stats from it.
    TProperties _properties;

private:
    // Shared and const: the collector passes the same record to the items it makes, so they are
    // balanced from one set of base values.
    std::shared_ptr<const TBalance> _balanceValue;
    // Kept for each item and not fixed by the class, because a record can name a category other
    // than its kind's default.
    ItemCategoryType _categoryType;
};

// The collector makes this empty and fills it stat by stat, so a stat that the record omits keeps
// a default-made progression.
struct AvatarProperties {
    ProgressionProperty MovementSpeed, Health, HealthRegen, ShieldCapacity, ShieldsRegen, ShieldsRegenCooldown,
        CarryingCapacity, RespawnTime;
};

// The template supplies the storage, and this class adds the avatar's stats. It has no fields of
// its own, so the inherited constructor is enough.
class AvatarCommonItem final : public KindCommonItem<IAvatarItem, GameCore::InventorySystem::Data::AvatarInfo,
                                                     Balance::AvatarBalanceValue, AvatarProperties> {
public:
    using KindCommonItem::KindCommonItem;

    // Hands out the whole progression, for callers that need more of it than the base value that
    // Speed() uses.
    const ProgressionProperty& MovementSpeedProperty() const { return _properties.MovementSpeed; }
    const ProgressionProperty& HealthProperty() const { return _properties.Health; }
    const ProgressionProperty& HealthRegenProperty() const { return _properties.HealthRegen; }
    const ProgressionProperty& ShieldCapacityProperty() const { return _properties.ShieldCapacity; }
    const ProgressionProperty& ShieldsRegenProperty() const { return _properties.ShieldsRegen; }
    const ProgressionProperty& ShieldsRegenCooldownProperty() const { return _properties.ShieldsRegenCooldown; }
    const ProgressionProperty& CarryingCapacityProperty() const { return _properties.CarryingCapacity; }
    const ProgressionProperty& RespawnTimeProperty() const { return _properties.RespawnTime; }

    // The item's base value scales the category's: 1.2 over a category speed of 5 gives 6. No
    // level enters into it; an owned item computes its stats by level instead.
    float Speed() const override { return _properties.MovementSpeed.BaseValue() * BalanceValue().Speed(); }
    float Health() const override { return _properties.Health.BaseValue() * BalanceValue().Health(); }
    float HealthRegen() const override { return _properties.HealthRegen.BaseValue() * BalanceValue().HealthRegen(); }
    float ShieldCapacity() const override {
        return _properties.ShieldCapacity.BaseValue() * BalanceValue().ShieldCapacity();
    }
    float ShieldsRegen() const override { return _properties.ShieldsRegen.BaseValue() * BalanceValue().ShieldsRegen(); }
    // Here a larger factor is worse for the player: 1.5 over a category value of 4 makes the
    // shields wait 6 seconds after a hit.
    float ShieldsRegenCooldown() const override {
        return _properties.ShieldsRegenCooldown.BaseValue() * BalanceValue().ShieldsRegenCooldown();
    }
    float CarryingCapacity() const override {
        return _properties.CarryingCapacity.BaseValue() * BalanceValue().CarryingCapacity();
    }
    // Also a stat where less is better: a factor of 0.5 halves the category's respawn time.
    float RespawnTime() const override { return _properties.RespawnTime.BaseValue() * BalanceValue().RespawnTime(); }
};

// The collector's stat table points at these members one by one, so a new stat needs a member here
// and an entry there.
struct WeaponProperties {
    ProgressionProperty Damage, ProjectilesCount, Accuracy, FireRate, Weight, ProjectileSpeed, ProjectileLifeTime;
};

class WeaponCommonItem final : public KindCommonItem<IWeaponItem, GameCore::InventorySystem::Data::WeaponInfo,
                                                     Balance::WeaponBalanceValue, WeaponProperties> {
public:
    using KindCommonItem::KindCommonItem;

    const ProgressionProperty& DamageProperty() const { return _properties.Damage; }
    const ProgressionProperty& ProjectilesCountProperty() const { return _properties.ProjectilesCount; }
    const ProgressionProperty& AccuracyProperty() const { return _properties.Accuracy; }
    const ProgressionProperty& FireRateProperty() const { return _properties.FireRate; }
    const ProgressionProperty& WeightProperty() const { return _properties.Weight; }
    const ProgressionProperty& ProjectileSpeedProperty() const { return _properties.ProjectileSpeed; }
    const ProgressionProperty& ProjectileLifeTimeProperty() const { return _properties.ProjectileLifeTime; }

    // The damage of one projectile: 2 over a category value of 5 gives 10, and a shot of 8 such
    // projectiles deals 80 if they all hit at full damage.
    float Damage() const override { return _properties.Damage.BaseValue() * BalanceValue().Damage(); }
    // The product is not rounded: 1.5 over a category count of 3 gives 4.5.
    float ProjectileCount() const override {
        return _properties.ProjectilesCount.BaseValue() * BalanceValue().ProjectileCount();
    }
    // The product is not clamped, so staying within 0 to 1 is up to the data: 0.8 over a category
    // value of 0.9 gives 0.72.
    float Accuracy() const override { return _properties.Accuracy.BaseValue() * BalanceValue().Accuracy(); }
    float FireRate() const override { return _properties.FireRate.BaseValue() * BalanceValue().FireRate(); }
    float Weight() const override { return _properties.Weight.BaseValue() * BalanceValue().Weight(); }
    float ProjectileSpeed() const override {
        return _properties.ProjectileSpeed.BaseValue() * BalanceValue().ProjectileSpeed();
    }
    float ProjectileLifeTime() const override {
        return _properties.ProjectileLifeTime.BaseValue() * BalanceValue().ProjectileLifeTime();
    }
};

// A struct even for a single stat, since the template takes a properties type and the collector
// picks its record form by that type.
struct ShipProperties {
    ProgressionProperty RespawnSpeed;
};

class ShipCommonItem final : public KindCommonItem<IShipItem, GameCore::InventorySystem::Data::ShipInfo,
                                                   Balance::ShipBalanceValue, ShipProperties> {
public:
    using KindCommonItem::KindCommonItem;

    const ProgressionProperty& RespawnSpeedProperty() const { return _properties.RespawnSpeed; }

    // A factor of 1.5 over a category value of 2 gives 3, which turns an avatar's respawn time of
    // 9 into 3.
    float RespawnSpeed() const override { return _properties.RespawnSpeed.BaseValue() * BalanceValue().RespawnSpeed(); }
};

}
