// The check that a target's own client makes of a hit.
#include "game/core/logging/debug_log.h"
#include "game/core/networking/interpolator_base.h"
#include "game/ecs/model/game/transform_snapshot.h"
#include "game/gameplay/combat/damage/damage_manager.h"

namespace GameLayer::DamageManagement {
namespace {

using Engine::Vector3;

// Stand in for an entity that has no body radius or height of its own.
constexpr float DefaultBodyRadius = 0.5f;
constexpr float DefaultBodyHeight = 1.75f;

// Where a ray from outside first comes within the radius of the origin, in lengths of its direction.
std::optional<float> EntryDistance(Vector3 start, Vector3 direction, float radius) {
    // This is the squared length. For start (-5, 0, 0), direction (2, 0, 0) and radius 1 it is 4,
    // closest is 2.5 and depth is 1, so the entry is 2.5 - 0.5 = 2 lengths, at x = -1.
    const float speed = Engine::SqrLength(direction);
    // Happens for a vertical ray against the cylinder's side. It avoids a division by almost zero
    // and leaves the hit to the end spheres.
    if (speed < 1e-8f) return std::nullopt;
    const float closest = -Engine::Dot(start, direction) / speed;
    const float depth = radius * radius - Engine::SqrLength(start + direction * closest);
    // Either the ray leads away from the origin or it passes outside the radius.
    if (closest < 0 || depth < 0) return std::nullopt;
    return closest - std::sqrt(depth / speed);
}

bool RefuseProof(const std::string& warning) {
    GameCore::Logging::DebugLog::Warning(GameCore::Logging::LogCtg::Damage, warning);
    return false;
}

}

bool DamageManager::CheckEntityHit(float gameTime, Vector3 source, Vector3 dir, GameEntity& hitEntity,
                                   float increaseRadiusSize) {
    if (!hitEntity.hasInterpolator()) return RefuseProof("Entity " + hitEntity.FullName() + " hasn't interpolator");
    ::Entities::Components::Common::WorldTransforms::Remote::TransformSnapshot then;
    if (!hitEntity.interpolator().Value->Interpolate(gameTime, then)) {
        return RefuseProof(Engine::Format("Interpolator can't interpolate this time {0}", gameTime));
    }

    const float radius =
        (hitEntity.hasBodyRadius() ? hitEntity.bodyRadius().Value : DefaultBodyRadius) * increaseRadiusSize;
    const float height = hitEntity.hasBodyHeight() ? hitEntity.bodyHeight().Value : DefaultBodyHeight;
    float distance = 0;
    Vector3 normal;
    // The centre lies half the height above the snapshot's position, so the cylinder stands on
    // that position.
    return CapsuleHitTest(then.Position() + Engine::Axis::Up * (height / 2), radius, height, source, dir, distance,
                          normal) ||
           RefuseProof(
               Engine::Format("Damage not proof because capsule cast in time is invalid. \nSnapshot: {0}", then));
}

// The capsule is a cylinder and two spheres, and the ray enters it where it first enters any of them.
bool DamageManager::CapsuleHitTest(Vector3 pos, float capsuleRadius, float capsuleLength, Vector3 origin,
                                   Vector3 direction, float& t, Vector3& normal) {
    const float half = capsuleLength / 2;
    // The offset from the nearest point of the axis. Its length tells inside from outside, and its
    // direction is the surface normal, on the side and the caps alike.
    const auto fromAxis = [half](Vector3 point) {
        return point - Engine::Axis::Up * Engine::Clamp(point.y, -half, half);
    };
    const Vector3 start = origin - pos, unit = Engine::Normalized(direction), level(1, 0, 1);

    float entry = Engine::Length(fromAxis(start)) <= capsuleRadius ? 0 : Engine::Infinity;
    if (entry > 0) {
        // Only the height is dropped and the vector is not normalized again, so the result still
        // counts along the full ray.
        const auto side = EntryDistance(start * level, unit * level, capsuleRadius);
        // An entry above or below the cylinder is no hit on its side, but a cap may still be met.
        if (side && *side >= 0 && std::abs(start.y + unit.y * *side) <= half) entry = *side;
        // The start is outside both spheres here, so their entries cannot be negative.
        for (const float capHeight : {-half, half}) {
            entry = std::min(entry,
                             EntryDistance(start - Engine::Axis::Up * capHeight, unit, capsuleRadius).value_or(entry));
        }
    }

    const bool hit = std::isfinite(entry);
    // An entry 6 away along a direction of length 3 gives 2.
    t = hit && entry > 0 ? entry / Engine::Length(direction) : 0;
    normal = hit ? Engine::Normalized(fromAxis(start + unit * entry)) : Vector3(0);
    return hit;
}

}
