/*
 * Subscribes the configurable parts of a pooled view to settings changes when the pool creates the
 * clone, and unsubscribes them when it disposes of it. Renting and returning do not touch the
 * subscriptions.
 */
#include "game/ecs/entities/views/factory/configurable_view.h"

#include "platform/assets/registry.h"

namespace GameLayer::GameEntities::Views::Components {

REGISTER_TYPE(ActivateGraphicsEntityView)

}

namespace GameCore::Entities::Views::ConfigurableView {

using GameSettings::GameSettingsType;
using GameSettings::IGameSettings;

namespace {

std::vector<Engine::Ref<IConfigurableViewComponent>> ConfigurableParts(const EntityView& view) {
    std::vector<Engine::Ref<IConfigurableViewComponent>> components;
    view.GetComponents(components);
    return components;
}

}

void EntityViewConfigStrategy::PoolCreateInstance(EntityView& instance) {
    for (const auto& component : ConfigurableParts(instance)) {
        // The event tells only of later changes, so a new clone has to be given the current
        // settings here.
        component->OnSettingsChanged(GameSettingsType::Graphics, _gameSettingsManager);
        // Registered under the component's life, the same key by which PoolDisposeInstance removes
        // it.
        _gameSettingsManager.SettingsChanged.Add(component.Life(),
                                                 [component](GameSettingsType type, IGameSettings& settings) {
                                                     // The type is passed on unfiltered, so the component
                                                     // has to tell by itself which settings concern it.
                                                     component->OnSettingsChanged(type, settings);
                                                 });
    }
}

void EntityViewConfigStrategy::PoolDisposeInstance(EntityView& instance) {
    for (const auto& component : ConfigurableParts(instance))
        _gameSettingsManager.SettingsChanged.RemoveAll(component.Life());
}

}
