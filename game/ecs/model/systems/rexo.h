// The change events of one entity, or of one group, as streams. With a component type as second template argument a
// stream passes only that kind. Each subscription keeps one handler attached until it is disposed.
#pragma once

#include <array>
#include <optional>
#include <tuple>
#include <type_traits>

#include "platform/ecs/group.h"
#include "platform/ecs/handle.h"
#include "platform/rx/observable.h"

namespace Utility::ECS_Ecsara::Rexo {

// The records point at pooled components: read them during the call.
template <class TEntity, class TComponent>
struct ChangedArgs {
    TEntity* Entity;
    int Index;
    TComponent* Component;
};

template <class TEntity, class TComponent>
struct ReplacedArgs {
    TEntity* Entity;
    int Index;
    TComponent* Previous;
    TComponent* Current;
};

template <class TEntity, class TComponent>
struct GroupChangedArgs {
    Ecs::Group<TEntity>* Group;
    TEntity* Entity;
    int Index;
    TComponent* Component;
};

template <class TEntity, class TComponent>
struct GroupUpdatedEventArgs {
    Ecs::Group<TEntity>* Group;
    TEntity* Entity;
    int Index;
    TComponent* Previous;
    TComponent* Current;
};

namespace Detail {

template <class TComponent>
TComponent* As(Ecs::IComponent& component) {
    if constexpr (std::is_same_v<TComponent, Ecs::IComponent>)
        return &component;
    else
        return dynamic_cast<TComponent*>(&component);
}

// The components of a change as TComponent, or null where one is not. A change passes when its last component, the
// new one of a replacement, is a TComponent; the untyped forms pass every change.
template <class TComponent, class... Components>
std::optional<std::array<TComponent*, sizeof...(Components)>> Passed(Components&... components) {
    std::array<TComponent*, sizeof...(Components)> cast{As<TComponent>(components)...};
    if (!cast.back()) return std::nullopt;
    return cast;
}

// Both take the event as a member.
template <class Record, class TComponent, class TEntity, class... Components>
Rx::Observable<Record> FromEntity(TEntity& entity,
                                  Engine::Event<Ecs::Entity&, int, Components...> Ecs::Entity::*event) {
    return Rx::Observable<Record>::Create([held = Ecs::Handle<TEntity>(entity), event](Rx::Observer<Record> out) {
        return ((*held).*event).Add(out.GetOwner(), [out](Ecs::Entity& changed, int index, Components... components) {
            const auto passed = Passed<TComponent>(components...);
            if (!passed) return;
            std::apply([&](auto*... cast) { out.OnNext({static_cast<TEntity*>(&changed), index, cast...}); }, *passed);
        });
    });
}

template <class Record, class TComponent, class TEntity, class... Components>
Rx::Observable<Record> FromGroup(Engine::Event<Ecs::Group<TEntity>&, TEntity&, int, Components...>& event) {
    return Rx::Observable<Record>::Create([&event](Rx::Observer<Record> out) {
        return event.Add(
            out.GetOwner(), [out](Ecs::Group<TEntity>& group, TEntity& changed, int index, Components... components) {
                const auto passed = Passed<TComponent>(components...);
                if (!passed) return;
                std::apply([&](auto*... cast) { out.OnNext({&group, &changed, index, cast...}); }, *passed);
            });
    });
}

}  // namespace Detail

namespace EcsaraRexoEntity {

template <class TEntity, class TComponent = Ecs::IComponent>
auto OnAddedAsObservable(TEntity& entity) {
    return Detail::FromEntity<ChangedArgs<TEntity, TComponent>, TComponent>(entity, &Ecs::Entity::OnComponentAdded);
}

template <class TEntity, class TComponent>
auto OnRemovedAsObservable(TEntity& entity) {
    return Detail::FromEntity<ChangedArgs<TEntity, TComponent>, TComponent>(entity, &Ecs::Entity::OnComponentRemoved);
}

template <class TEntity>
auto OnRemoveAsObservable(TEntity& entity) {
    return OnRemovedAsObservable<TEntity, Ecs::IComponent>(entity);
}

template <class TEntity, class TComponent = Ecs::IComponent>
auto OnReplacedAsObservable(TEntity& entity) {
    return Detail::FromEntity<ReplacedArgs<TEntity, TComponent>, TComponent>(entity, &Ecs::Entity::OnComponentReplaced);
}

}  // namespace EcsaraRexoEntity

// Subscribe only while the group's context exists.
namespace EcsaraRexoGroup {

template <class TEntity, class TComponent = Ecs::IComponent>
auto OnAddedAsObservable(Ecs::Group<TEntity>& group) {
    return Detail::FromGroup<GroupChangedArgs<TEntity, TComponent>, TComponent>(group.OnEntityAdded);
}

template <class TEntity, class TComponent = Ecs::IComponent>
auto OnRemovedAsObservable(Ecs::Group<TEntity>& group) {
    return Detail::FromGroup<GroupChangedArgs<TEntity, TComponent>, TComponent>(group.OnEntityRemoved);
}

template <class TEntity, class TComponent = Ecs::IComponent>
auto OnReplaceAsObservable(Ecs::Group<TEntity>& group) {
    return Detail::FromGroup<GroupUpdatedEventArgs<TEntity, TComponent>, TComponent>(group.OnEntityUpdated);
}

}  // namespace EcsaraRexoGroup
}  // namespace Utility::ECS_Ecsara::Rexo
