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
    const Engine::Ref<GameCore::Entities::Views::IView>& view = effect.entityView().Value;
    if (!view) return;
    Engine::Transform& transform = view->ViewTransform();
    transform.SetParent(effect.parentTransform().Value);
    transform.SetLocalPosition(effect.hasEffectOffset() ? effect.effectOffset().Value : Vector3());
    transform.SetLocalRotation({});
    transform.SetLocalScale(Vector3(1));
}

ProjectileViewControlSystem::ProjectileViewControlSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::BulletView, Kind::EntityView)) {}

void ProjectileViewControlSystem::Process(GameEntity& projectile) {
    if (const auto activation = ViewComponent<ActivationEntityView>(projectile)) activation->SetActiveState(true);
}

EffectExecuteSystem::EffectExecuteSystem(GameContext& context, IEntityViewFactory& viewFactory)
    : GameReactiveSystem(context, AllOf(Kind::EntityView, Kind::Effect)), _viewFactory(viewFactory) {}

// An effect that nothing draws plays nothing, and lasts as long as its key's views play.
void EffectExecuteSystem::Process(GameEntity& effect) {
    const auto view = SharedViewComponent<EffectEntityView>(effect, _viewFactory);
    if (!view) return;
    if (!effect.hasLifetimeLimit()) effect.AddLifetimeLimit(view->EffectDuration());
    if (effect.entityView().Value) view->PlayEffect();
}

}
