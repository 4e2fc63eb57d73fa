// The health of the match's characters.
#pragma once

#include "game/ecs/entities/values/dynamic_value_manager_base.h"
#include "game/ecs/model/game/game_entity.h"

namespace GameLayer::GameEntities::HealthManagement {

class HealthManager final : public GameCore::Entities::DynamicValues::DynamicValueManagerBase<GameEntity> {
public:
    // Points at the value held by the entity's own component, so a change made through it is a
    // change to the entity. A component that holds no value counts as a missing one.
    bool TryGetDynamicValue(GameEntity& entity, DynamicValue*& value) const override {
        value = entity.hasDynamicHealthValue() ? entity.dynamicHealthValue().Value.get() : nullptr;
        return value != nullptr;
    }
};

}
