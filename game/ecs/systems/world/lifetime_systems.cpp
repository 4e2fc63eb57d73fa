#include "game/ecs/systems/world/lifetime_systems.h"

#include <algorithm>

#include "game/gameplay/combat/items/infos/item_logic.h"
#include "game/network/core/network_time.h"
#include "platform/base/clock.h"
#include "platform/base/maths.h"
#include "platform/base/prefetch.h"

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
    : _timeManager(timeManager), _members(context.GetGroup(AllOf(Kind::Lifetime).NoneOf(Kind::Destroy))) {
    // A replacement announces the entity as added again, so these also tell of a lifetime or a limit replaced.
    _members.OnEntityAdded.Add(this, &LifetimeUpdateSystem::Noted);
    auto& limited = context.GetGroup(AllOf(Kind::Lifetime, Kind::LifetimeLimit).NoneOf(Kind::Destroy));
    limited.OnEntityAdded.Add(this, &LifetimeUpdateSystem::Noted);
    limited.OnEntityRemoved.Add(this, &LifetimeUpdateSystem::Noted);
}

void LifetimeUpdateSystem::Execute() {
    if (_isTornDown) return;
    if (_members.MembershipChanges() != _followedAt || !_changed.empty()) Follow();

    const float delta = _timeManager.DeltaTime();
    // What ends here leaves the members at once, and the list follows at the next run, as a copy of them would. The
    // lifetimes lie apart, each on a line of its own: those a few entries ahead are asked for while one is aged.
    constexpr std::size_t ahead = 8;
    for (std::size_t i = 0, count = _aging.size(); i < std::min(ahead, count); ++i)
        Engine::PrefetchLine(_aging[i].Lifetime);
    for (std::size_t i = 0, count = _aging.size(); i < count; ++i) {
        if (i + ahead < count) Engine::PrefetchLine(_aging[i + ahead].Lifetime);
        const Aging aging = _aging[i];
        aging.Lifetime->Seconds += delta;
        if (aging.Lifetime->Seconds > aging.Limit) aging.Entity->SetIsDestroy(true);
    }
}

void LifetimeUpdateSystem::TearDown() {
    _aging.clear();
    _changed.clear();
    _isTornDown = true;
}

void LifetimeUpdateSystem::Follow() {
    // The members keep the order in which they joined, and one that joins again comes last, so those that stayed are
    // the list's entries that the members still hold in the same order, and after them come those that joined.
    _members.GetEntities(_buffer);
    std::size_t kept = 0, member = 0;
    for (const Aging& aging : _aging) {
        if (member == _buffer.size() || aging.Entity != _buffer[member]) continue;
        _aging[kept++] = aging;
        ++member;
    }
    _aging.resize(kept);
    for (; member < _buffer.size(); ++member) _aging.push_back(Read(*_buffer[member]));

    // Most of what was noted has just joined, and was read above; the few others are read again.
    const auto joined = _aging.begin() + static_cast<std::ptrdiff_t>(kept);
    for (GameEntity* entity : _changed) {
        if (std::ranges::find(joined, _aging.end(), entity, &Aging::Entity) != _aging.end()) continue;
        const auto stayed = std::ranges::find(_aging.begin(), joined, entity, &Aging::Entity);
        if (stayed != joined) *stayed = Read(*entity);
    }
    _changed.clear();
    _followedAt = _members.MembershipChanges();
}

LifetimeUpdateSystem::Aging LifetimeUpdateSystem::Read(GameEntity& entity) {
    return {&entity, &entity.lifetime(), entity.hasLifetimeLimit() ? entity.lifetimeLimit().Seconds : Engine::Infinity};
}

LifetimeLimitSystem::LifetimeLimitSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::Lifetime, Kind::LifetimeLimit).NoneOf(Kind::Destroy)) {}

void LifetimeLimitSystem::Process(GameEntity& entity) { EndIfExpired(entity); }

}

}
