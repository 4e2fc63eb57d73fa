/*
 * Caches both weapons' figures through Read, and lets BestAt compare them through Rate. Damage is
 * rated against the stronger of the two cached weapons, so reading either slot can change the
 * other's score.
 */
#include "game/gameplay/bots/brain/weapon_rating.h"

#include "game/core/maths/shooting_utility.h"
#include "game/gameplay/combat/items/records/i_items.h"

namespace GameLayer::Ai {

using Utility::Maths::ShootingUtility;

void WeaponRating::Read(EquipmentType type, const Common::Items::IWeaponItem& weapon) {
    const float attackDistance = ShootingUtility::AccuracyDistance(AvatarRadiusStandard, weapon.Accuracy());
    // Slots sit at the type's value minus one, and `at` throws for a type outside the two weapon
    // slots.
    _wpnParam.at(MapEquipmentToIdx(type)) = {attackDistance, weapon.Accuracy(), weapon.Damage(),
                                             attackDistance - AvatarDiameterStandard, true};
}

WeaponRating::EquipmentType WeaponRating::BestAt(float distance) const {
    const auto score = [&](EquipmentType type) {
        const WeaponRate rate = Rate((*this)[type], distance);
        return 0.5f * rate.Distance + 0.5f * rate.Damage;
    };
    return std::ranges::max(Types, {}, score);
}

WeaponRating::WeaponRate WeaponRating::Rate(const WeaponParams& weapon, float distance) const {
    // A missing weapon has no spread, and would otherwise outrate every real one.
    if (!weapon.IsKnown) return {};
    const float spread =
        ShootingUtility::SpreadByDistance(ShootingUtility::AccuracyToSpreadAngle(weapon.Accuracy), distance);
    const float mostDamage = std::max(_wpnParam[0].Damage, _wpnParam[1].Damage);
    // With a radius of 0.5, a spread of 2 rates 0.25. Damages of 20 and 40 rate 0.5 and 1, and the
    // zero check avoids dividing by zero.
    return {distance <= weapon.AttackDistance ? 1 : AvatarRadiusStandard / spread,
            mostDamage > 0 ? weapon.Damage / mostDamage : 0};
}

}
