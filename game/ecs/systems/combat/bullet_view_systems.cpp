/*
 * Shows bullets at the game time rather than at their scanned time. The update system places a
 * view between the source and target of the last step, the destroy system ends it once the game
 * time has passed its end time, and the detach system undoes the mutual retains of bullet and
 * view. The debug system only draws lines.
 */
#include "game/ecs/systems/combat/bullet_view_systems.h"

#include "game/ecs/entities/views/effects/effect_views.h"
#include "game/ecs/systems/system_helpers.h"
#include "platform/render/debug_draw.h"

namespace Entities::EntitySystems::Damage {

BulletViewUpdateSystem::BulletViewUpdateSystem(GameContext& context, INetworkTimeManager& timeManager)
    : GameHandleSystem(
          context,
          AllOf(Kind::BulletView, Kind::SourcePosition, Kind::TargetPosition, Kind::BeginTime, Kind::Time)
              .NoneOf(Kind::Destroy)
              .AddedOrRemoved(),
          AllOf(Kind::BulletView, Kind::Position, Kind::TargetPosition, Kind::Speed).NoneOf(Kind::Destroy)),
      _timeManager(timeManager) {}

void BulletViewUpdateSystem::Process(GameEntity& view) {
    const Vector3 source = view.sourcePosition().Point;
    const Vector3 target = view.targetPosition().Point;
    const float begin = view.beginTime().Value;
    // With a step from 1.00 to 1.02, a game time of 1.005 gives 0.25, a quarter of the way. Before
    // the step the view waits at the source, and after it at the target.
    const float share = (GameTime(_timeManager) - begin) / (view.time().Value - begin);
    // A point-blank hit takes no time, and its NaN share ends up at the target.
    view.ReplacePosition(share < 0 ? source : share <= 1 ? Engine::LerpUnclamped(source, target, share) : target);
}

BulletViewDestroySystem::BulletViewDestroySystem(GameContext& context, INetworkTimeManager& timeManager)
    : GameHandleSystem(context, AllOf(Kind::BulletView, Kind::EntityView, Kind::EndTime)
                                    .NoneOf(Kind::Destroy, Kind::LifetimeLimit)
                                    .AddedOrRemoved()),
      _timeManager(timeManager) {}

// The end time must be strictly past. A view that is granted a delay gets a lifetime limit, which
// takes it out of the matcher, so BeforeDestroy is not asked again.
void BulletViewDestroySystem::Process(GameEntity& view) {
    using GameLayer::GameEntities::Views::Components::IProjectileEntityViewComponent;
    if (!(view.endTime().Value < GameTime(_timeManager))) return;

    float delay = 0;
    if (const auto projectile = ViewComponent<IProjectileEntityViewComponent>(view)) projectile->BeforeDestroy(delay);
    // The limit includes the time already lived: a view 3 seconds old that asks for 0.5 gets 3.5.
    if (delay > 0)
        view.AddLifetimeLimit(delay + (view.hasLifetime() ? view.lifetime().Seconds : 0));
    else
        view.SetIsDestroy(true);
}

DetachBulletViewSystem::DetachBulletViewSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::Bullet, Kind::BulletViewEntity, Kind::Destroy)) {}

// Each side releases the other under its own address. The view is not used after its release, and
// removing the link takes the bullet out of the matcher.
void DetachBulletViewSystem::Process(GameEntity& bullet) {
    GameEntity& view = *bullet.bulletViewEntity().Value;
    bullet.UserRelease(&view);
    view.UserRelease(&bullet);
    bullet.RemoveBulletViewEntity();
}

}

namespace Entities::EntitySystems::Characters {

BulletDebugSystem::BulletDebugSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::Bullet, Kind::Rotation, Kind::Position)) {}

void BulletDebugSystem::Process(GameEntity& bullet) {
    constexpr Engine::Color Cyan{0, 1, 1}, Yellow{1, 1, 0};
    // Turns an axis by the bullet's rotation and draws it from the bullet's position.
    const auto draw = [&](Vector3 axis, Engine::Color color) {
        const Vector3 from = bullet.position().Value;
        Engine::DebugDraw::Line(from, from + bullet.rotation().Value * axis, color);
    };
    draw(Engine::Axis::Forward, Engine::Color::Blue());
    draw(Engine::Axis::Up, Cyan);
    draw(Engine::Axis::Right, Yellow);
}

}
