/*
 * Finishes effects and projectiles whose view has arrived: it hangs the view on its parent,
 * activates a projectile and plays an effect. Each system waits for EntityView plus one more
 * component, so it doesn't matter which of the two is added first.
 */
#include "game/ecs/systems/combat/effect_systems.h"

#include "game/ecs/entities/views/effects/effect_views.h"
#include "game/ecs/entities/views/simple_views.h"
#include "game/ecs/systems/system_helpers.h"

namespace Entities::EntitySystems::DynamicObjects {

using GameLayer::GameEntities::Views::Components::ActivationEntityView;
using GameLayer::GameEntities::Views::Components::EffectEntityView;

EffectParentingSystem::EffectParentingSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::EntityView, Kind::ParentTransform)) {}

void EffectParentingSystem::Process(GameEntity& effect) {
    Engine::Transform& transform = effect.entityView().Value->ViewTransform();
    transform.SetParent(effect.parentTransform().Value);
    // Set after the parent, so the offset is relative to it; without one the effect sits at the
    // parent's origin.
    transform.SetLocalPosition(effect.hasEffectOffset() ? effect.effectOffset().Value : Vector3());
    transform.SetLocalRotation({});
    transform.SetLocalScale(Vector3(1));
}

ProjectileViewControlSystem::ProjectileViewControlSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::BulletView, Kind::EntityView)) {}

void ProjectileViewControlSystem::Process(GameEntity& projectile) {
    if (const auto activation = ViewComponent<ActivationEntityView>(projectile)) activation->SetActiveState(true);
}

EffectExecuteSystem::EffectExecuteSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::EntityView, Kind::Effect)) {}

void EffectExecuteSystem::Process(GameEntity& effect) {
    const auto view = ViewComponent<EffectEntityView>(effect);
    // A view without the effect component gets neither a lifetime nor a start.
    if (!view) return;
    // A lifetime set beforehand wins over the view's own duration.
    if (!effect.hasLifetimeLimit()) effect.AddLifetimeLimit(view->EffectDuration());
    view->PlayEffect();
}

}
