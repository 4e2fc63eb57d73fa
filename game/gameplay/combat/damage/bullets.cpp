// The damage manager's bullets: making them, and finding what each step of one hits.
#include "game/core/logging/debug_log.h"
#include "game/ecs/entities/dynamic_objects/i_dynamic_manager.h"
#include "game/gameplay/combat/damage/damage_manager.h"
#include "game/gameplay/combat/damage/shot_spread.h"
#include "game/gameplay/combat/items/infos/item_catalogs.h"
#include "game/gameplay/combat/items/records/i_items.h"
#include "game/network/session/session_controller.h"
#include "game/presentation/i_decal_manager.h"
#include "platform/base/audience.h"
#include "platform/base/log.h"

namespace GameLayer::DamageManagement {

// Makes one entity per projectile of a shot, all from the same position and owner, each with its
// own part index and rotation. The weapon must already have its avatar link and item info, as both
// are read unchecked.
void DamageManager::CreateBullet(float syncTime, float startTime, GameEntity& weapon, Vector3 sourcePosition,
                                 Vector3 direction) {
    GameEntity& avatar = *weapon.avatarLink().Value;
    const auto item = weapon.weaponItemInfo().Value;
    const auto& projectile = _projectileCatalog.GetItem(item->Info()->ProjectileId());
    const float count = item->ProjectileCount(), speed = item->ProjectileSpeed();
    const ShotSpread spread(syncTime, avatar.owner().Id, direction, item->Accuracy(), count);

    Engine::Quaternion rotation = spread.FirstRotation;
    // The count is a float compared with a whole index: 2.5 gives the parts 0, 1 and 2, and 0
    // gives no bullet. Each step multiplies the turn onto the last rotation, so part 2 has been
    // turned twice from the first.
    for (int index = 0; static_cast<float>(index) < count; ++index, rotation *= spread.Turn) {
        GameEntity& bullet = _gameContext.CreateEntity();
        bullet.AddAvatarLink(avatar);
        bullet.SetIsBullet(true);
        bullet.AddWeaponItemInfo(item);
        bullet.AddTime(startTime);
        bullet.AddBulletRadius(projectile.PhysicsRadius());
        bullet.AddBulletPart(index);
        bullet.AddDistanceLimit(item->Info()->ProjectileDistance());
        bullet.AddOwner(avatar.owner().Id);
        bullet.AddSpeed(speed);
        bullet.AddBulletStartPosition(sourcePosition);
        bullet.AddPosition(sourcePosition);
        bullet.AddBulletDecalKey(projectile.DecalViewKey());
        bullet.AddLookRotation(rotation);

        // Only a picture shows the flight, and the bullet scans and hits alike without one.
        if (!Engine::Audience::Drawn()) {
            _dynamicManager.PassEffect();
            // The loop's own step still runs, so the following parts get the same rotation as they
            // would with views.
            continue;
        }
        GameEntity& view =
            _dynamicManager.CreateProjectile(projectile.BulletViewKey(), sourcePosition, spread.Direction, speed);
        bullet.UserRetain(&view);
        view.UserRetain(&bullet);
        bullet.AddBulletViewEntity(view);
    }
}

// Tests one step of a bullet's flight. `bulletDistance` is what it flew before this step and
// `distance` is the length of the step. Gives true when something stopped the bullet, with
// `hitDistance` measured from the ray's origin; otherwise false, with `hitDistance` equal to the
// whole step.
bool DamageManager::HitScan(GameEntity& bulletEntity, float gameTime, float bulletDistance, const Engine::Ray& ray,
                            float distance, float& hitDistance) {
    _hitBuffer.clear();
    _interactionManager.RayCastAll(ray.origin, ray.direction, bulletEntity.bulletRadius().Value, distance, _hitBuffer);
    // The first hit in the buffer's order that stops the bullet wins, and those before it are
    // passed through. The order in which RayCastAll fills the buffer therefore decides what is
    // hit.
    const auto stop =
        std::ranges::find_if(_hitBuffer, [&](const BulletHit& hit) { return StopsBullet(bulletEntity, hit); });
    hitDistance = distance;
    if (stop == _hitBuffer.end()) {
        _hitBuffer.clear();
        return false;
    }

    // The buffer is empty between scans: it holds entities that may be gone by the next.
    const BulletHit hit = *stop;
    // `hit` is a copy, so it outlives this call, while `stop` is invalid from here on.
    _hitBuffer.clear();
    hitDistance = hit.Hit.distance;
    if (hit.IsEntity)
        HitEnemy(bulletEntity, hit, gameTime, bulletDistance, ray, distance);
    else
        LeaveDecal(bulletEntity, hit.Hit);
    return true;
}

// Anything that is not an entity stops a bullet. Of entities, only those with an owner outside the
// shooter's team and a network id do, and HitEnemy relies on that id being present.
bool DamageManager::StopsBullet(GameEntity& bullet, const BulletHit& hit) const {
    using namespace GameCore::Logging;
    if (!hit.IsEntity) return true;
    GameEntity& target = *hit.Entity;
    // Tested before the network id, so a teammate that lacks one is passed through without a
    // warning.
    if (target.hasOwner() && _userRegistry.InOneTeam(bullet.owner().Id, target.owner().Id)) return false;
    if (target.hasOwner() && target.hasUniqueNetworkId()) return true;
    DebugLog::Warning(LogCtg::Damage, "Damaged entity haven't \"OwnerComponent\" or/and \"UniqueNetworkIdComponent\"");
    return false;
}

void DamageManager::LeaveDecal(GameEntity& bullet, const Engine::RaycastHit& hit) {
    constexpr float DecalScale = 0.15f;
    _decalManager.Create(bullet.bulletDecalKey().Value, bullet.CreationIndex(), Engine::Color::White(), hit.point,
                         Engine::LookRotation(hit.normal), DecalScale);
}

// Works out the damage of a hit, reports it if this machine manages the shooter, and applies the
// predicted result locally in either case.
void DamageManager::HitEnemy(GameEntity& bullet, const BulletHit& hit, float gameTime, float bulletDistance,
                             const Engine::Ray& ray, float distance) {
    GameEntity& shooter = *bullet.avatarLink().Value;
    GameEntity& target = *hit.Entity;
    const auto& item = *bullet.weaponItemInfo().Value;
    // The falloff goes by the whole flight: a hit 5 into a step that began after 30 is looked up
    // at 35. If that gives 0.5 and the item's damage is 40, the hit deals 20.
    const float damage = item.Info()->DamagePctAt(hit.Hit.distance + bulletDistance) * item.Damage();

    if (shooter.hasUniqueNetworkId() && shooter.isLocallyManaged()) {
        // A remote target is shown in the past, and that is when it was hit.
        const bool seenLate = !target.isLocallyManaged() && target.hasInterpolateTime();
        // With a game time of 12.0 and a remote target shown at 11.9, the message carries 11.9.
        // The ray is sent as its origin and the vector of the full step, not cut off at the hit.
        SendDamageHit({seenLate ? target.interpolateTime().Seconds : gameTime, ray.origin, ray.direction * distance,
                       damage, shooter.uniqueNetworkId().Value, target.uniqueNetworkId().Value,
                       target.isLocallyManaged()});
    }
    // The prediction uses the current game time even when the message carried the target's earlier
    // one.
    const ApplyDamageInfo prediction = CalculateDamage(gameTime, target, damage);
    Engine::Guarded([&] { HandledNaiveDamage(shooter, bullet, target, HitData(hit.Hit), damage, prediction); });
}

}
