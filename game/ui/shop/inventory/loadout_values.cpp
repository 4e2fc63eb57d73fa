/*
 * Turns the equipped items into short coloured texts, one function for each figure. Each function
 * first tests the Equipped values it was given and returns an empty string if one is incomplete,
 * then reads the stats at the item's level through Stat. Nothing is kept between calls, so the
 * texts have to be asked for again after a change of item or level.
 */
#include "game/ui/shop/inventory/loadout_values.h"

#include <cmath>

#include "game/ui/shop/common/shop_texts.h"
#include "platform/localisation/localisation.h"

namespace GameLayer::UserInterface::Panels::LoadoutValues {

namespace {

// The speed halves for every DecreaseDistance of excess weight.
constexpr float SpeedBase = 0.5f;
constexpr float DecreaseDistance = 8;
constexpr float DistanceCoef = 1 / DecreaseDistance;

std::string Plain(float value, std::string_view format) {
    return WithColor("#FFAB52", Localisation::ToText(value, format));
}

}

std::string DpsValue(const Weapon& weapon) {
    // The damage share at the shortest distance comes from Info, so a weapon without it has no
    // figure.
    if (!weapon || !weapon.Item->Info()) return {};
    return Plain(weapon.Stat(&WeaponBalanceValue::GetDamageValue) * weapon.Stat(&WeaponBalanceValue::GetFireRateValue) *
                     weapon.Balance->ProjectileCount() * weapon.Item->Info()->DmgByMinDistance().DamagePct(),
                 "F1");
}

std::string MobilityValue(const Avatar& avatar, const Weapon& weapon) {
    if (!avatar || !weapon) return {};
    const float speed = avatar.Stat(&AvatarBalanceValue::GetSpeedValue);
    const float excess =
        weapon.Stat(&WeaponBalanceValue::GetWeightValue) - avatar.Stat(&AvatarBalanceValue::GetCarryingCapacityValue);
    // Written as a negation so that an excess that is not a number also ends here, with the plain
    // speed.
    if (!(excess > 0)) return Plain(speed, "F3");
    // With a speed of 4 and an excess of 8, the exponent is 8 * 0.125 = 1 and 2 is left. An excess
    // of 16 leaves 1.
    const float reduced = speed * std::pow(SpeedBase, excess * DistanceCoef);
    return Plain(speed, "F3") + " >> " +
           WithColor(reduced > speed ? BetterColorCode : WorseColorCode, Localisation::ToText(reduced, "F3"));
}

std::string SurvivabilityValue(const Avatar& avatar) {
    using Balance = AvatarBalanceValue;
    if (!avatar) return {};
    const float shields = avatar.Stat(&Balance::GetShieldCapacityValue) * avatar.Stat(&Balance::GetShieldsRegenValue) *
                          avatar.Stat(&Balance::GetShieldsRegenCooldownValue);
    return Plain(shields + avatar.Stat(&Balance::GetHealthValue) * avatar.Stat(&Balance::GetHealthRegenValue), "F0");
}

std::string RespawnValue(const Avatar& avatar, const Ship& ship) {
    if (!avatar || !ship) return {};
    const float speed = ship.Stat(&ShipBalanceValue::GetRespawnSpeedValue);
    // A speed of zero would divide by zero, so it gives no text. A time of 10 at speed 2 gives 10
    // * 0.5 = 5.
    return speed == 0 ? "" : Plain(avatar.Stat(&AvatarBalanceValue::GetRespawnTimeValue) * (1 / speed), "F1");
}

}
