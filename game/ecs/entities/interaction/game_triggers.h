// The two ends of a character standing in a trigger volume. They find each other through their entities' components,
// and the sensor notes each entry and exit in a buffer on its entity, which the systems read and empty every step.
#pragma once

#include "game/ecs/model/game/game_entity.h"
#include "game/gameplay/combat/interaction/triggers/trigger_volumes.h"

namespace GameLayer::GameEntities::Interaction {

using GameCore::InteractionSystem::EntitiesInteraction::Triggers::TriggerEntriesCollectorBase;
using GameCore::InteractionSystem::EntitiesInteraction::Triggers::TriggerSensorBase;

class GameTriggerEntriesCollector final : public TriggerEntriesCollectorBase<GameEntity> {
public:
    explicit GameTriggerEntriesCollector(GameEntity& triggerEntity) : TriggerEntriesCollectorBase(triggerEntity) {}

private:
    bool TryGetTriggerSensor(GameEntity& entity, TriggerSensorBase<GameEntity>*& triggerSensor) const override;
};

// It is kept in a component of its character, and so lives no longer.
class GameTriggerSensor final : public TriggerSensorBase<GameEntity> {
public:
    explicit GameTriggerSensor(GameEntity& gameEntity) : _gameEntity(gameEntity) {}

private:
    void OnTriggerIn(GameEntity& triggerEntity) override;
    void OnTriggerOut(GameEntity& triggerEntity) override;
    bool TryGetTriggerCollector(GameEntity& triggerEntity,
                                TriggerEntriesCollectorBase<GameEntity>*& collector) const override;

    GameEntity& _gameEntity;
};

}
