/*
 * Moves bullets along straight rays and ends them at a hit or at their distance limit. The first
 * scan brings a new bullet up to the last physics time plus one step and gives it its flown
 * distance; the regular scan matches only bullets that have one, and carries them on from there.
 * Both use the same stepping helper, which writes distance, position and time back to the bullet
 * and passes each step to its view entity. The avatar systems pair a retain with a release around
 * the life of the linking entity.
 */
#include "game/ecs/systems/combat/bullet_systems.h"

#include "game/ecs/systems/system_helpers.h"
#include "game/gameplay/combat/interaction/interaction_manager.h"
#include "platform/base/clock.h"
#include "platform/render/debug_draw.h"

namespace Entities::EntitySystems::Damage {

namespace {

Ecs::Matcher<GameEntity> LiveBullets() {
    return AllOf(Kind::Bullet, Kind::Time, Kind::Speed, Kind::BulletStartPosition).NoneOf(Kind::Destroy);
}

// The view entity is not destroyed with the bullet. It gets the end time and can go on until the
// game time has passed it.
void EndBullet(GameEntity& bullet, float time) {
    bullet.SetIsDestroy(true);
    if (bullet.hasBulletViewEntity()) bullet.bulletViewEntity().Value->ReplaceEndTime(time);
}

void DrawBlockedMuzzle(Vector3 center, float radius) {
    constexpr int Segments = 6;
    constexpr float Seconds = 5;
    const Vector3 axes[] = {Engine::Axis::Right, Engine::Axis::Up, Engine::Axis::Forward};
    for (int ring = 0; ring < 3; ++ring) {
        const auto corner = [&](int index) {
            // Starts from the next axis, which is perpendicular to the one turned about: ring 2
            // turns Right about Forward. Corner 6 is at 360 degrees and closes the ring.
            return center + Engine::AngleAxis(360.0f * index / Segments, axes[ring]) * axes[(ring + 1) % 3] * radius;
        };
        for (int i = 0; i < Segments; ++i)
            Engine::DebugDraw::Line(corner(i), corner(i + 1), Engine::Color::Red(), Seconds);
    }
}

}

int HitScanSystemHelper::HandleHitScanBulletEntity(IDamageManager<GameEntity>& damageManager, GameEntity& bullet,
                                                   float distance, float endTime, float deltaTime) {
    constexpr double ShortestStep = 0.0001;
    float time = bullet.time().Value;
    // A bullet already at or past the end time is left untouched. Otherwise the loop begins at
    // least one step.
    if (endTime <= time) return 0;

    Engine::Ray ray{bullet.position().Value, LookDirection(bullet)};
    const float fullStep = bullet.speed().MetersPerSecond * deltaTime;
    int steps = 0;
    do {
        ++steps;
        const float remaining = bullet.distanceLimit().Meters - distance;
        // Ends a bullet whose range is used up, without another scan. This also keeps the length
        // that is divided by below from being a tiny remainder of the range.
        if (remaining < ShortestStep) {
            EndBullet(bullet, time);
            break;
        }
        // The last step is cut to the range: with a limit of 100, 99 flown and a full step of 4,
        // it scans 1.
        const float length = fullStep < remaining ? fullStep : remaining;
        float covered = 0;
        const bool hasHit = damageManager.HitScan(bullet, time, distance, ray, length, covered);
        const Vector3 reached = ray.PointAt(covered);
        // A hit uses only its share of the step: 1 covered of 4 in 0.02 s adds 0.005 s. The
        // exchange keeps the old time as the start of the view's step.
        const float stepStart = std::exchange(time, time + (hasHit ? covered / length * deltaTime : deltaTime));
        distance += covered;
        bullet.ReplaceBulletDistance(distance);
        bullet.ReplacePosition(reached);
        UpdateBulletView(bullet, ray.origin, reached, stepStart, time);
        if (hasHit) {
            EndBullet(bullet, time);
            break;
        }
        // Moved on only after the view update, which needs the old origin as its source.
        ray.origin = reached;
    } while (time < endTime);
    bullet.ReplaceTime(time);
    return steps;
}

bool HitScanSystemHelper::UpdateBulletView(GameEntity& bullet, Vector3 oldPosition, Vector3 position, float oldTime,
                                           float bulletTime) {
    if (!bullet.hasBulletViewEntity()) return false;
    GameEntity& view = *bullet.bulletViewEntity().Value;
    view.ReplaceSourcePosition(oldPosition);
    view.ReplaceTargetPosition(position);
    view.ReplaceBeginTime(oldTime);
    view.ReplaceTime(bulletTime);
    return true;
}

BulletFirstScanSystem::BulletFirstScanSystem(GameContext& context, IDamageManager<GameEntity>& damageManager,
                                             InteractionManager& interaction)
    : GameReactiveSystem(
          context,
          AllOf(Kind::Bullet, Kind::DistanceLimit, Kind::Speed, Kind::BulletStartPosition).NoneOf(Kind::Destroy),
          LiveBullets()),
      _context(context),
      _damageManager(damageManager),
      _interaction(interaction) {}

// Before the match's first physics step there is no time line, and the bullets stay collected.
void BulletFirstScanSystem::Execute() {
    if (_context.hasLastFixedTime()) GameReactiveSystem::Execute();
}

void BulletFirstScanSystem::Process(GameEntity& bullet) {
    const float time = bullet.time().Value;
    const Vector3 muzzle = bullet.bulletStartPosition().World;
    // A muzzle inside the world ends the bullet before any scan, so a weapon pushed through a wall
    // does not fire from the far side.
    if (IsInsideWorld(muzzle)) {
        if constexpr (DebugLog::WritesInfo) DrawBlockedMuzzle(muzzle, CheckInsideRadius);
        return EndBullet(bullet, time);
    }

    const float step = Engine::Time::FixedDelta();
    const float lastFixedTime = _context.lastFixedTime().Time;
    const float scanEnd = lastFixedTime + step;
    // The time from the bullet to the scan end. With a step of 0.02 and a last physics time of
    // 1.00, a bullet at 1.005 has 0.015 to go and takes one short step; one at 0.97 has 0.05 and
    // must catch up; one at 1.03 is already ahead and only gets distance 0, which lets the regular
    // scan match it.
    const float lead = step - (time - lastFixedTime);
    if (lead > step)
        CatchUp(bullet, lead, scanEnd);
    else if (time >= scanEnd)
        bullet.ReplaceBulletDistance(0);
    else
        HitScanSystemHelper::HandleHitScanBulletEntity(_damageManager, bullet, 0, scanEnd, lead);
}

bool BulletFirstScanSystem::IsInsideWorld(Vector3 point) {
    _buffer.clear();
    _interaction.SphereQuery(point, CheckInsideRadius, _buffer, false, false);
    // Touched entities do not count, so a character close to the muzzle does not block the shot.
    return std::ranges::any_of(_buffer, [](const auto& touched) { return !touched.IsEntity; });
}

// A bullet from the past takes a short step onto the grid of physics steps, and whole ones from there.
void BulletFirstScanSystem::CatchUp(GameEntity& bullet, float lead, float scanEnd) {
    using HitScanSystemHelper::HandleHitScanBulletEntity;
    const float step = Engine::Time::FixedDelta();
    // A lead of 0.05 with steps of 0.02 leaves 0.01: the bullet goes from 0.97 to 0.98, then in
    // two whole steps to 1.02.
    const float toGrid = std::fmod(lead, step);
    const int steps = HandleHitScanBulletEntity(_damageManager, bullet, 0, bullet.time().Value + toGrid, toGrid);
    if (steps > 1) DebugLog::WarningFormat("First scan state is invalid, iterations {0}", steps);
    if (bullet.isDestroy()) return;

    // When the lead is a whole number of steps, the short step has no length, the helper returns
    // at once and no distance has been set yet.
    const float distance = bullet.hasBulletDistance() ? bullet.bulletDistance().Meters : 0;
    HandleHitScanBulletEntity(_damageManager, bullet, distance, scanEnd, step);
}

BulletScanSystem::BulletScanSystem(GameContext& context, IDamageManager<GameEntity>& damageManager)
    : GameHandleSystem(context,
                       LiveBullets().AllOf(Kind::BulletDistance, Kind::DistanceLimit, Kind::Position).AddedOrRemoved()),
      _context(context),
      _damageManager(damageManager) {}

void BulletScanSystem::Process(GameEntity& bullet) {
    if (!_context.hasLastFixedTime()) return;
    const float step = Engine::Time::FixedDelta();
    HitScanSystemHelper::HandleHitScanBulletEntity(_damageManager, bullet, bullet.bulletDistance().Meters,
                                                   _context.lastFixedTime().Time + step, step);
}

RetainAvatarDependenciesSystem::RetainAvatarDependenciesSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::AvatarLink)) {}

void RetainAvatarDependenciesSystem::Process(GameEntity& entity) { entity.avatarLink().Value->UserRetain(&entity); }

FreeAvatarDependenciesSystem::FreeAvatarDependenciesSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::AvatarLink, Kind::Destroy)) {}

// Releases under the same owner that the retain used. The link is removed last, as it leads to the
// avatar; without it the entity no longer matches and is not released twice.
void FreeAvatarDependenciesSystem::Process(GameEntity& entity) {
    entity.avatarLink().Value->UserRelease(&entity);
    entity.RemoveAvatarLink();
}

}
