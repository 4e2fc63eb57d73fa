#include "game/ecs/systems/world/lifetime_systems.h"

#include "game/gameplay/combat/items/infos/item_logic.h"
#include "game/network/core/network_time.h"
#include "platform/base/clock.h"

namespace Entities::EntitySystems {

ItemsExecuteSystem::ItemsExecuteSystem(GameContext& context) : GameGroupSystem(context, AllOf(Kind::ItemLogic)) {}

void ItemsExecuteSystem::Process(GameEntity& item) {
    auto& logic = *item.itemLogic().Value;
    logic.Execute(Engine::Time::Delta());
    if (logic.IsUsed()) item.SetIsDestroy(true);
}

namespace LifeCircle {

namespace {

void EndIfExpired(GameEntity& entity) {
    if (entity.hasLifetimeLimit() && entity.lifetime().Seconds > entity.lifetimeLimit().Seconds)
        entity.SetIsDestroy(true);
}

}

InitLifetimeByLimitSystem::InitLifetimeByLimitSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::LifetimeLimit).NoneOf(Kind::Lifetime, Kind::Destroy)) {}

void InitLifetimeByLimitSystem::Process(GameEntity& entity) { entity.AddLifetime(0); }

LifetimeUpdateSystem::LifetimeUpdateSystem(GameContext& context, INetworkTimeManager& timeManager)
    : GameGroupSystem(context, AllOf(Kind::Lifetime).NoneOf(Kind::Destroy)), _timeManager(timeManager) {}

void LifetimeUpdateSystem::Process(GameEntity& entity) {
    entity.lifetime().Seconds += _timeManager.DeltaTime();
    EndIfExpired(entity);
}

LifetimeLimitSystem::LifetimeLimitSystem(GameContext& context)
    : GameGroupSystem(context, AllOf(Kind::Lifetime, Kind::LifetimeLimit).NoneOf(Kind::Destroy)) {}

void LifetimeLimitSystem::Process(GameEntity& entity) { EndIfExpired(entity); }

}

}
