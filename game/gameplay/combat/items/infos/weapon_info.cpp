/*
 * Computes how a weapon's damage falls or grows with distance, picks random sound keys for
 * projectiles, and registers the weapon event classes.
 */
#include "game/gameplay/combat/items/infos/weapon_info.h"

#include "platform/assets/registry.h"
#include "platform/base/random.h"

namespace GameCore::InventorySystem::Data {

float WeaponInfo::DamagePctAt(float distance) const {
    const WeaponDamageByDistance &near = _dmgByMinDistance, &far = _dmgByMaxDistance;
    // Distances are fractions of the projectile's range, which must not be 0; the two coefficients
    // must differ. With a range of 100, near 0.2 at damage 1 and far 0.8 at 0.5, a distance of 50
    // gives 0.3 * -0.5 / 0.6 + 1 = 0.75.
    const float beyondNear = distance / _projectileDistance - near.DistanceCoef();
    const float pct = beyondNear * (far.DamagePct() - near.DamagePct()) / (far.DistanceCoef() - near.DistanceCoef()) +
                      near.DamagePct();
    // Keeps the line from running on past either point: at 100 the example gives 0.33, raised to
    // 0.5. Min and max allow damage that grows with distance.
    return Engine::Clamp(pct, std::min(near.DamagePct(), far.DamagePct()), std::max(near.DamagePct(), far.DamagePct()));
}

const std::string& ProjectileInfo::GetRandomKey(const std::vector<std::string>& from) {
    // Checked first, because an empty list has no index to draw.
    if (from.empty()) throw Engine::IndexOutOfRangeError("The projectile has no sound of this kind.");
    return from[Engine::Random::Shown().Next(static_cast<int>(from.size()))];
}

}

namespace GameCore::InventorySystem::WeaponEvents {

// WeaponEventInfo holds its event by the base class, so the concrete classes are registered under
// IWeaponEvent.
REGISTER_SUBTYPE(IWeaponEvent, WeaponBulletEvent)
REGISTER_SUBTYPE(IWeaponEvent, MuzzleEffectEvent)
REGISTER_SUBTYPE(IWeaponEvent, WeaponSoundShotEvent)
REGISTER_SUBTYPE(IWeaponEvent, WeaponSoundRechargeEvent)
REGISTER_SUBTYPE(IWeaponEvent, WeaponAnimationEvent)
REGISTER_SUBTYPE(IWeaponEvent, RecoilAnimationEvent)

}
