// The base values that all items of a category share. An item's stat at a level is its own progression for that stat,
// evaluated at the level, times the category's base.
#pragma once

#include <cstdint>
#include <memory>

#include "game/data/items/model/i_item.h"

namespace Json {
// Declared only, since the header uses it just by reference. The .cpp includes the definition, and
// so must any code that makes a reader.
class Reader;
}

namespace Common::Items::Common {
// Inside Common::Items::Balance the name Common finds this nested namespace first, not the
// outermost one, so Common::AvatarCommonItem below means Common::Items::Common::AvatarCommonItem.
// Moving the balance classes to another namespace could change what it means.
class AvatarCommonItem;
class ShipCommonItem;
class WeaponCommonItem;
}

// Each Deserialize reads one balance object of the backend's "Balance" document, with the reader on its first token.
// What the object lacks is 0, and so is everything when it is no object; a stat that is no number fails the read.
namespace Common::Items::Balance {

using GameCore::DataContexts::Items::Interfaces::IItemBalanceValues;

// Holds only the bases. The plain getters give them as read, with no item or level applied; the
// Get...Value methods give the stat of a given item.
class AvatarBalanceValue final : public IItemBalanceValues {
public:
    // Must stay public: Deserialize builds the record with make_shared, which calls the
    // constructor from outside the class.
    AvatarBalanceValue() = default;
    AvatarBalanceValue(float speed, float health, float healthRegen, float shieldCapacity, float shieldsRegen,
                       float shieldsRegenCooldown, float carryingCapacity, float respawnTime);
    // Ownership is shared, so a record lives as long as its last holder.
    static std::shared_ptr<AvatarBalanceValue> Deserialize(Json::Reader& reader);

    float Speed() const { return _speed; }
    float Health() const { return _health; }
    float HealthRegen() const { return _healthRegen; }
    float ShieldCapacity() const { return _shieldCapacity; }
    float ShieldsRegen() const { return _shieldsRegen; }
    float ShieldsRegenCooldown() const { return _shieldsRegenCooldown; }
    float CarryingCapacity() const { return _carryingCapacity; }
    float RespawnTime() const { return _respawnTime; }

    // The item is used only during the call and is not kept. The result is computed anew each
    // time, so callers that need it often may want to hold on to it.
    float GetSpeedValue(const Common::AvatarCommonItem& item, uint16_t level) const;
    float GetHealthValue(const Common::AvatarCommonItem& item, uint16_t level) const;
    float GetHealthRegenValue(const Common::AvatarCommonItem& item, uint16_t level) const;
    float GetShieldCapacityValue(const Common::AvatarCommonItem& item, uint16_t level) const;
    float GetShieldsRegenValue(const Common::AvatarCommonItem& item, uint16_t level) const;
    float GetShieldsRegenCooldownValue(const Common::AvatarCommonItem& item, uint16_t level) const;
    float GetCarryingCapacityValue(const Common::AvatarCommonItem& item, uint16_t level) const;
    float GetRespawnTimeValue(const Common::AvatarCommonItem& item, uint16_t level) const;

private:
    // These initializers are what makes an absent stat 0, because the reading code writes only the
    // keys that it meets. Without them such a field would hold an indeterminate value.
    float _speed = 0;
    float _health = 0;
    float _healthRegen = 0;
    float _shieldCapacity = 0;
    float _shieldsRegen = 0;
    float _shieldsRegenCooldown = 0;
    float _carryingCapacity = 0;
    float _respawnTime = 0;
};

// The stats and the reading that both weapon categories share. It has no Deserialize of its own;
// the two final classes below add that, each returning its own type.
class WeaponBalanceValue : public IItemBalanceValues {
public:
    WeaponBalanceValue() = default;
    WeaponBalanceValue(float damage, float projectileCount, float accuracy, float fireRate, float weight,
                       float projectileSpeed, float projectileLifeTime);

    float Damage() const { return _damage; }
    // A float like the other bases, because it is a factor for the item's progression and need not
    // be whole.
    float ProjectileCount() const { return _projectileCount; }
    float Accuracy() const { return _accuracy; }
    float FireRate() const { return _fireRate; }
    float Weight() const { return _weight; }
    float ProjectileSpeed() const { return _projectileSpeed; }
    // Changes the base of the category, not of one weapon: after it, GetProjectileSpeedValue gives
    // a new result for every item that is evaluated with this record, and all holders of the
    // shared pointer see it.
    void SetProjectileSpeed(float speed) { _projectileSpeed = speed; }
    float ProjectileLifeTime() const { return _projectileLifeTime; }
    // Like the speed setter, this affects all later evaluations with the record. Neither setter
    // adjusts the other value, and neither checks its argument.
    void SetProjectileLifeTime(float seconds) { _projectileLifeTime = seconds; }

    float GetDamageValue(const Common::WeaponCommonItem& item, uint16_t level) const;
    // The projectiles of one shot.
    float GetDamageAppliesValue(const Common::WeaponCommonItem& item, uint16_t level) const;
    float GetAccuracyValue(const Common::WeaponCommonItem& item, uint16_t level) const;
    float GetFireRateValue(const Common::WeaponCommonItem& item, uint16_t level) const;
    float GetWeightValue(const Common::WeaponCommonItem& item, uint16_t level) const;
    float GetProjectileSpeedValue(const Common::WeaponCommonItem& item, uint16_t level) const;
    float GetProjectileLifeTimeValue(const Common::WeaponCommonItem& item, uint16_t level) const;

protected:
    // For the Deserialize methods of the derived classes, which call it once on a new record.
    void Read(Json::Reader& reader);

private:
    float _damage = 0;
    float _projectileCount = 0;
    float _accuracy = 0;
    float _fireRate = 0;
    float _weight = 0;
    float _projectileSpeed = 0;
    float _projectileLifeTime = 0;
};

// Two types, so that each weapon category can ask for its own record by type.
class PrimaryWeaponBalanceValue final : public WeaponBalanceValue {
public:
    using WeaponBalanceValue::WeaponBalanceValue;
    // Returns the concrete class, so the category is still known from the pointer's type.
    static std::shared_ptr<PrimaryWeaponBalanceValue> Deserialize(Json::Reader& reader);
};

// Has the same fields and JSON keys as the primary record; only the type differs, and neither
// converts to the other.
class SecondaryWeaponBalanceValue final : public WeaponBalanceValue {
public:
    using WeaponBalanceValue::WeaponBalanceValue;
    static std::shared_ptr<SecondaryWeaponBalanceValue> Deserialize(Json::Reader& reader);
};

class ShipBalanceValue final : public IItemBalanceValues {
public:
    // The default argument makes this the default constructor too, which Deserialize relies on to
    // start from 0. Being explicit, it keeps a bare float from turning into a record.
    explicit ShipBalanceValue(float respawnSpeed = 0) : _respawnSpeed(respawnSpeed) {}
    static std::shared_ptr<ShipBalanceValue> Deserialize(Json::Reader& reader);

    float RespawnSpeed() const { return _respawnSpeed; }
    float GetRespawnSpeedValue(const Common::ShipCommonItem& item, uint16_t level) const;

private:
    float _respawnSpeed;
};

}
