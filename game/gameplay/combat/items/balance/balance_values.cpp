/*
 * Turns JSON balance objects into records of base stats, and scales an item's own stat progression
 * by them. A Deserialize makes a record with its stats at 0 and hands ReadBaseValues a table from
 * JSON key to field address, through which the numbers land in the record. The two weapon
 * categories share one table, in WeaponBalanceValue::Read. Later the Get...Value methods take an
 * item and a level, evaluate the item's progression there and multiply by the stored base. The
 * records keep nothing about the items, so one record can serve a whole category.
 */
#include "game/gameplay/combat/items/balance/balance_values.h"

#include "game/core/logging/debug_log.h"
#include "game/gameplay/combat/items/records/common_items.h"
#include "platform/base/json/reader.h"

namespace Common::Items::Balance {
namespace {

// Fills fields through pointers, because a free function has no access to the private members of
// the records. The caller names the fields, so the one loop serves avatars, weapons and ships. The
// pointers need to stay valid just for the call. The note is appended directly to the unknown key,
// which is why the callers' texts begin with a space.
void ReadBaseValues(Json::Reader& reader, const char* unknownKeyNote,
                    const Engine::OrderedMap<std::string_view, float*>& stats) {
    using namespace GameCore::Logging;
    // Anything but an object leaves the fields as they were. The Deserialize methods still return
    // a record then, never null, so a caller can't tell this case from an object with no known
    // keys.
    if (reader.TokenType() != Json::Token::StartObject) return;
    reader.ForEachMember([&](const std::string& key) {
        // Find gives the address of the table's entry, itself a pointer to the field, hence the
        // two dereferences on writing. Null means that the key is not in the table: it is logged
        // and the loop goes on, so a new key from the backend does not stop the read. The number
        // arrives as a double and is narrowed to float.
        if (float* const* stat = stats.Find(key))
            **stat = static_cast<float>(reader.Value().AsDouble());
        else
            DebugLog::Warning(LogCtg::BackEnd, key + unknownKeyNote);
    });
}

}

// Eight floats in a row: the compiler can't notice two swapped arguments, so callers must keep to
// this order, which is also the order of the fields.
AvatarBalanceValue::AvatarBalanceValue(float speed, float health, float healthRegen, float shieldCapacity,
                                       float shieldsRegen, float shieldsRegenCooldown, float carryingCapacity,
                                       float respawnTime)
    : _speed(speed),
      _health(health),
      _healthRegen(healthRegen),
      _shieldCapacity(shieldCapacity),
      _shieldsRegen(shieldsRegen),
      _shieldsRegenCooldown(shieldsRegenCooldown),
      _carryingCapacity(carryingCapacity),
      _respawnTime(respawnTime) {}

// The keys must match the document's spelling exactly. A new stat needs its field and a line in
// this table; without the line its key is merely warned about and the field stays 0.
std::shared_ptr<AvatarBalanceValue> AvatarBalanceValue::Deserialize(Json::Reader& reader) {
    // The record is on the heap before the table takes the addresses of its fields, and returning
    // the pointer does not move it.
    const auto record = std::make_shared<AvatarBalanceValue>();
    ReadBaseValues(reader, " don't identified for AvatarBalanceValue it will be skipped",
                   {{"Speed", &record->_speed},
                    {"Health", &record->_health},
                    {"HealthRegen", &record->_healthRegen},
                    {"ShieldCapacity", &record->_shieldCapacity},
                    {"ShieldsRegen", &record->_shieldsRegen},
                    {"ShieldsRegenCooldown", &record->_shieldsRegenCooldown},
                    {"CarryingCapacity", &record->_carryingCapacity},
                    {"RespawnTime", &record->_respawnTime}});
    // Returned even if some or all stats were absent; nothing checks here that the record is
    // complete.
    return record;
}

// The pattern of all the Get...Value methods: with a progression that gives 1.2 at the level and a
// base of 5, the result is 6. A base of 0, as after a missing key, makes the stat 0 whatever the
// item's progression holds. The level goes to the progression unchecked.
float AvatarBalanceValue::GetSpeedValue(const Common::AvatarCommonItem& item, uint16_t level) const {
    return item.MovementSpeedProperty().GetValue(level) * _speed;
}

float AvatarBalanceValue::GetHealthValue(const Common::AvatarCommonItem& item, uint16_t level) const {
    return item.HealthProperty().GetValue(level) * _health;
}

float AvatarBalanceValue::GetHealthRegenValue(const Common::AvatarCommonItem& item, uint16_t level) const {
    return item.HealthRegenProperty().GetValue(level) * _healthRegen;
}

float AvatarBalanceValue::GetShieldCapacityValue(const Common::AvatarCommonItem& item, uint16_t level) const {
    return item.ShieldCapacityProperty().GetValue(level) * _shieldCapacity;
}

float AvatarBalanceValue::GetShieldsRegenValue(const Common::AvatarCommonItem& item, uint16_t level) const {
    return item.ShieldsRegenProperty().GetValue(level) * _shieldsRegen;
}

float AvatarBalanceValue::GetShieldsRegenCooldownValue(const Common::AvatarCommonItem& item, uint16_t level) const {
    return item.ShieldsRegenCooldownProperty().GetValue(level) * _shieldsRegenCooldown;
}

float AvatarBalanceValue::GetCarryingCapacityValue(const Common::AvatarCommonItem& item, uint16_t level) const {
    return item.CarryingCapacityProperty().GetValue(level) * _carryingCapacity;
}

float AvatarBalanceValue::GetRespawnTimeValue(const Common::AvatarCommonItem& item, uint16_t level) const {
    return item.RespawnTimeProperty().GetValue(level) * _respawnTime;
}

// The same caution as for avatars: seven floats that are told apart by position alone.
WeaponBalanceValue::WeaponBalanceValue(float damage, float projectileCount, float accuracy, float fireRate,
                                       float weight, float projectileSpeed, float projectileLifeTime)
    : _damage(damage),
      _projectileCount(projectileCount),
      _accuracy(accuracy),
      _fireRate(fireRate),
      _weight(weight),
      _projectileSpeed(projectileSpeed),
      _projectileLifeTime(projectileLifeTime) {}

// Fills the object it is called on instead of making one, so that both weapon categories can use
// it on their own type. Keys that are absent leave the present values alone, so they come out as 0
// only because the callers pass a fresh record.
void WeaponBalanceValue::Read(Json::Reader& reader) {
    ReadBaseValues(reader, " don't identified for WeaponBalanceValue it will be skipped",
                   {{"Damage", &_damage},
                    {"ProjectileCount", &_projectileCount},
                    {"Accuracy", &_accuracy},
                    {"FireRate", &_fireRate},
                    {"Weight", &_weight},
                    {"ProjectileSpeed", &_projectileSpeed},
                    {"ProjectileLifeTime", &_projectileLifeTime}});
}

// The number of projectiles is not in this result; GetDamageAppliesValue gives it separately.
float WeaponBalanceValue::GetDamageValue(const Common::WeaponCommonItem& item, uint16_t level) const {
    return item.DamageProperty().GetValue(level) * _damage;
}

// The product is not rounded: a progression value of 1.5 and a base of 3 give 4.5. A caller that
// needs a whole number has to choose the rounding itself.
float WeaponBalanceValue::GetDamageAppliesValue(const Common::WeaponCommonItem& item, uint16_t level) const {
    return item.ProjectilesCountProperty().GetValue(level) * _projectileCount;
}

float WeaponBalanceValue::GetAccuracyValue(const Common::WeaponCommonItem& item, uint16_t level) const {
    return item.AccuracyProperty().GetValue(level) * _accuracy;
}

float WeaponBalanceValue::GetFireRateValue(const Common::WeaponCommonItem& item, uint16_t level) const {
    return item.FireRateProperty().GetValue(level) * _fireRate;
}

float WeaponBalanceValue::GetWeightValue(const Common::WeaponCommonItem& item, uint16_t level) const {
    return item.WeightProperty().GetValue(level) * _weight;
}

float WeaponBalanceValue::GetProjectileSpeedValue(const Common::WeaponCommonItem& item, uint16_t level) const {
    return item.ProjectileSpeedProperty().GetValue(level) * _projectileSpeed;
}

float WeaponBalanceValue::GetProjectileLifeTimeValue(const Common::WeaponCommonItem& item, uint16_t level) const {
    return item.ProjectileLifeTimeProperty().GetValue(level) * _projectileLifeTime;
}

// Read is protected in the base, and can be called here because the record is of this very class;
// through a pointer to WeaponBalanceValue it would not compile.
std::shared_ptr<PrimaryWeaponBalanceValue> PrimaryWeaponBalanceValue::Deserialize(Json::Reader& reader) {
    const auto record = std::make_shared<PrimaryWeaponBalanceValue>();
    record->Read(reader);
    return record;
}

std::shared_ptr<SecondaryWeaponBalanceValue> SecondaryWeaponBalanceValue::Deserialize(Json::Reader& reader) {
    const auto record = std::make_shared<SecondaryWeaponBalanceValue>();
    record->Read(reader);
    return record;
}

// With a single stat the table has one entry, but unknown keys are still reported as for the other
// categories.
std::shared_ptr<ShipBalanceValue> ShipBalanceValue::Deserialize(Json::Reader& reader) {
    const auto record = std::make_shared<ShipBalanceValue>();
    ReadBaseValues(reader, " don't identified for ShipBalanceValue it will be skipped",
                   {{"RespawnSpeed", &record->_respawnSpeed}});
    return record;
}

float ShipBalanceValue::GetRespawnSpeedValue(const Common::ShipCommonItem& item, uint16_t level) const {
    return item.RespawnSpeedProperty().GetValue(level) * _respawnSpeed;
}

}
