// Lets parts of a view follow the graphics quality for as long as the view exists, rented or not.
#pragma once

#include "game/core/pooling/distributor_pool.h"
#include "game/ecs/entities/views/entity_view.h"
#include "game/settings/local/quality/quality_components.h"

namespace GameCore::Entities::Views::ConfigurableView {

// Both bases are virtual, so a class that also reaches one of them by another path still holds a
// single copy of it.
class IConfigurableViewComponent : public virtual GameSettings::GameQuality::IConfigurableQualityComponent,
                                   public virtual IEntityViewComponent {};

// The two methods are a pair: what creation subscribes, disposal removes.
class EntityViewConfigStrategy final : public Utility::Pooling::Distribution::IPoolInstanceStrategy<EntityView> {
public:
    explicit EntityViewConfigStrategy(GameSettings::IGameSettingsManager& gameSettingsManager)
        : _gameSettingsManager(gameSettingsManager) {}

    void PoolCreateInstance(EntityView& instance) override;
    void PoolDisposeInstance(EntityView& instance) override;

private:
    // Not owned; it has to outlive the strategy.
    GameSettings::IGameSettingsManager& _gameSettingsManager;
};

}

namespace GameLayer::GameEntities::Views::Components {

// Adds no code of its own. The interface is what lets the strategy find the component and makes
// the factory choose a pool with a strategy.
class ActivateGraphicsEntityView final
    : public GameCore::GameSettings::GameQuality::ActivateGraphicsComponent,
      public GameCore::Entities::Views::ConfigurableView::IConfigurableViewComponent {};

}
