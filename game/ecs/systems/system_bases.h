#pragma once

#include <vector>

#include "game/ecs/model/game/game_context.h"
#include "game/ecs/model/game/game_matcher.h"
#include "game/ecs/model/input/input_context.h"
#include "game/ecs/model/input/input_matcher.h"
#include "game/ecs/model/systems/handle_group_system.h"
#include "game/ecs/model/systems/handle_system.h"
#include "game/ecs/systems/services.h"
#include "platform/ecs/reactive_system.h"

// Nearly every match system selects entities by their kinds of component and then deals with each by itself. These
// bases take the selection in the constructor and leave `Process` to write:
//
//     IsMovingCheckSystem::IsMovingCheckSystem(GameContext& context)
//         : GameReactiveSystem(context, AllOf(Kind::Velocity)) {}
//
// The trigger says when an entity is collected; a bare matcher, when it comes to match or has a named kind replaced.
// The filter says what it must still be when the system runs, and is the trigger's own matcher unless one is given.
namespace Entities::EntitySystems {

using Kind = GameComponentsLookup;
using InputKind = InputComponentsLookup;
using GameEntities = Ecs::EntityList<GameEntity>;
using InputEntities = Ecs::EntityList<InputEntity>;

inline Ecs::Matcher<GameEntity> AllOf(auto... kinds) { return GameMatcher::AllOf(kinds...); }
inline Ecs::Matcher<GameEntity> AnyEntity() { return {}; }

template <class TEntity, class TBase>
class SelectingSystem : public TBase {
public:
    using Trigger = Ecs::Trigger<TEntity>;
    using Matcher = Ecs::Matcher<TEntity>;
    using TBase::Execute;

    SelectingSystem(Ecs::Context<TEntity>& context, Trigger trigger)
        : SelectingSystem(context, trigger, trigger.Entities) {}
    SelectingSystem(Ecs::Context<TEntity>& context, Trigger trigger, Matcher filter)
        : TBase(context), _triggers{trigger}, _filter(filter) {}
    SelectingSystem(Ecs::Context<TEntity>& context, Trigger first, Trigger second, Matcher filter)
        : TBase(context), _triggers{first, second}, _filter(filter) {}

protected:
    bool Filter(TEntity& entity) override { return entity.IsEnabled() && _filter.Matches(entity.Mask()); }

    // A system that works on its entities as a whole overrides this in place of Process.
    void Execute(const Ecs::EntityList<TEntity>& entities) override {
        for (TEntity* entity : entities) Process(*entity);
    }
    virtual void Process(TEntity&) {}

    Ecs::CollectorPtr<TEntity> MakeCollector(Ecs::Context<TEntity>& context) const {
        auto collector = context.CreateCollector();
        for (const Trigger& trigger : _triggers) collector->Watch(context.GetGroup(trigger.Entities), trigger.Event);
        return collector;
    }

private:
    std::vector<Trigger> _triggers;
    Matcher _filter;
};

// Processes each collected entity once.
template <class TEntity>
class SelectingReactiveSystem : public SelectingSystem<TEntity, Ecs::ReactiveSystem<TEntity>> {
public:
    using SelectingSystem<TEntity, Ecs::ReactiveSystem<TEntity>>::SelectingSystem;

private:
    Ecs::CollectorPtr<TEntity> GetCollector(Ecs::Context<TEntity>& context) final {
        return this->MakeCollector(context);
    }
};

// Processes an entity in every run, until it is collected again and fails the filter.
template <class TEntity>
class SelectingHandleSystem : public SelectingSystem<TEntity, Utility::ECS_Ecsara::HandleSystem<TEntity>> {
public:
    using SelectingSystem<TEntity, Utility::ECS_Ecsara::HandleSystem<TEntity>>::SelectingSystem;

private:
    Ecs::CollectorPtr<TEntity> GetTrigger(Ecs::Context<TEntity>& context) final { return this->MakeCollector(context); }
};

// Processes every member of a group in every run.
class GameGroupSystem : public Utility::ECS_Ecsara::HandleGroupSystem<GameEntity> {
public:
    using HandleGroupSystem::Execute;

    GameGroupSystem(GameContext& context, Ecs::Matcher<GameEntity> members)
        : HandleGroupSystem(context), _members(members) {}

protected:
    // A system that prepares its members as a whole overrides this, and calls it.
    void Execute(const GameEntities& entities) override {
        for (GameEntity* entity : entities) Process(*entity);
    }

private:
    Ecs::Matcher<GameEntity> GetMatcher() final { return _members; }
    virtual void Process(GameEntity& entity) = 0;

    Ecs::Matcher<GameEntity> _members;
};

using GameReactiveSystem = SelectingReactiveSystem<GameEntity>;
using GameHandleSystem = SelectingHandleSystem<GameEntity>;
using InputReactiveSystem = SelectingReactiveSystem<InputEntity>;
using InputHandleSystem = SelectingHandleSystem<InputEntity>;

}
