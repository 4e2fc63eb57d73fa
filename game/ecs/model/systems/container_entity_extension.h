// How installers put contexts, system groups and systems into a match's container.
#pragma once

#include "game/ecs/model/systems/features.h"
#include "platform/di/container.h"
#include "platform/ecs/context.h"

namespace GameCore::Ecsara::SystemsExtension::Features::ContainerEntityExtension {

template <class TContext>
void BindContext(Di::Container& container) {
    container.Bind<TContext>().template As<Ecs::Context<typename TContext::EntityType>, Ecs::ContextBase>();
}

// Made with all its systems when the container starts, so that their collectors miss nothing.
template <class TFeature>
void BindFeature(Di::Container& container) {
    container.Bind<TFeature>().template As<FeatureBase>().AtOnce();
}

// The order of these calls is the order in which the group runs its systems.
template <class TSystem, class TFeature>
void BindSystem(Di::Container& container) {
    container.Bind<TSystem>().template Only<Ecs::ISystem>().PerRequest().template WhenInjectedInto<TFeature>();
}

// Every group gets an instance.
template <class TSystem>
void BindSystem(Di::Container& container) {
    container.Bind<TSystem>().template Only<Ecs::ISystem>().PerRequest();
}

}  // namespace GameCore::Ecsara::SystemsExtension::Features::ContainerEntityExtension
