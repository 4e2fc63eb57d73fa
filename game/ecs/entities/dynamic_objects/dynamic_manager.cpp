/*
 * Each creating method makes one entity in the game context and gives it the components from which
 * the systems draw and move it. Projectiles either fly from a point with a given speed or start at
 * a source tracker, aimed at a target; effects hang on a parent transform. The entity is returned
 * by reference so that the caller can add to it, as the overload with a hit view does here.
 */
#include "game/ecs/entities/dynamic_objects/dynamic_manager.h"

#include "game/ecs/entities/views/i_bone_tracker.h"
#include "game/ecs/model/game/game_context.h"
#include "platform/base/errors.h"
#include "platform/scene/node.h"

namespace GameLayer::DynamicObjects {

using Engine::Vector3;

GameEntity& DynamicManager::CreateProjectile(const std::string& key, Vector3 originPosition, Vector3 direction,
                                             float speed) {
    GameEntity& entity = _context.CreateEntity();
    entity.AddPosition(originPosition);
    entity.AddLookRotation(Engine::LookRotation(direction));
    entity.AddLifetime(0);
    entity.AddViewKey(key);
    // Only this overload sets a speed; the projectiles that start from a tracker get a
    // SourceTracker instead.
    entity.AddSpeed(speed);
    entity.SetIsBulletView(true);
    return entity;
}

GameEntity& DynamicManager::CreateProjectile(const std::string& key, std::shared_ptr<IBoneTracker> source,
                                             const IBoneTracker& target, Vector3) {
    // Checked before the entity is made, so a null source leaves no half-built entity behind and
    // uses up no creation index.
    if (!source) throw Engine::ArgumentNullError({}, "source");
    // Read now, because `source` is moved into the entity below and is empty after that.
    const Vector3 origin = source->Position();
    GameEntity& entity = _context.CreateEntity();
    entity.AddPosition(origin);
    entity.AddLifetime(0);
    entity.AddSourceTracker(std::move(source));
    // The difference is normalized to a pure direction: from (0, 0, 0) to a target at (0, 0, 10)
    // it is (0, 0, 1). It is worked out once, so a target that moves later does not turn the
    // projectile.
    entity.AddLookRotation(Engine::LookRotation(Engine::Normalized(target.Position() - origin)));
    entity.AddViewKey(key);
    entity.SetIsBulletView(true);
    return entity;
}

GameEntity& DynamicManager::CreateProjectile(const std::string& key, std::shared_ptr<IBoneTracker> source,
                                             const IBoneTracker& target, Vector3 destinationTrackerOffset,
                                             const std::string& hitViewKey) {
    GameEntity& entity = CreateProjectile(key, std::move(source), target, destinationTrackerOffset);
    entity.AddHitViewKey(hitViewKey);
    return entity;
}

GameEntity& DynamicManager::CreateEffect(const std::string& key, float lifetime, Engine::Transform& parentTransform,
                                         Vector3 offset) {
    return CreateEffect(key, lifetime, parentTransform, offset, Engine::Quaternion());
}

GameEntity& DynamicManager::CreateEffect(const std::string& key, float lifetime, Engine::Transform& parentTransform,
                                         Vector3 offset, Engine::Quaternion rotation) {
    GameEntity& entity = _context.CreateEntity();
    // A zero offset adds no component, so whoever reads it must take a missing EffectOffset as no
    // offset.
    if (Engine::SqrLength(offset) > 0) entity.AddEffectOffset(offset);
    // The parent's position without the offset, which travels separately in its own component.
    entity.AddPosition(parentTransform.Position());
    entity.AddRotation(rotation);
    entity.AddParentTransform(parentTransform);
    // Without this component the effect has no time limit, so 0 and negative values both mean that
    // something else must end it.
    if (lifetime > 0) entity.AddLifetimeLimit(lifetime);
    entity.AddViewKey(key);
    entity.SetIsEffect(true);
    return entity;
}

// One call stands for one CreateEntity that was skipped.
void DynamicManager::PassEffect() { _context.PassCreationIndex(); }

}
