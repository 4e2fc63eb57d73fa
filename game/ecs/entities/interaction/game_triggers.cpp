/*
 * Implements the component lookups and the buffering for trigger contacts. A lookup yields null
 * and false when the component is missing or holds nothing. The sensor's two callbacks append to
 * separate entry and exit lists, so both kinds of event in one step are kept.
 */
#include "game/ecs/entities/interaction/game_triggers.h"

namespace GameLayer::GameEntities::Interaction {

bool GameTriggerEntriesCollector::TryGetTriggerSensor(GameEntity& entity,
                                                      TriggerSensorBase<GameEntity>*& triggerSensor) const {
    triggerSensor = entity.hasTriggerSensor() ? entity.triggerSensor().Value.get() : nullptr;
    return triggerSensor != nullptr;
}

// Only the first entry of a step replaces the component, which is what wakes the systems.
void GameTriggerSensor::OnTriggerIn(GameEntity& triggerEntity) {
    // With two entries in one step, the first installs a fresh empty list and the second is only
    // appended.
    if (!_gameEntity.hasTriggerInBuffer() || _gameEntity.triggerInBuffer().List.empty())
        _gameEntity.ReplaceTriggerInBuffer({});
    _gameEntity.triggerInBuffer().List.emplace_back(triggerEntity);
}

void GameTriggerSensor::OnTriggerOut(GameEntity& triggerEntity) {
    if (!_gameEntity.hasTriggerOutBuffer() || _gameEntity.triggerOutBuffer().List.empty())
        _gameEntity.ReplaceTriggerOutBuffer({});
    _gameEntity.triggerOutBuffer().List.emplace_back(triggerEntity);
}

bool GameTriggerSensor::TryGetTriggerCollector(GameEntity& triggerEntity,
                                               TriggerEntriesCollectorBase<GameEntity>*& collector) const {
    collector =
        triggerEntity.hasTriggerEntriesCollector() ? triggerEntity.triggerEntriesCollector().Value.get() : nullptr;
    return collector != nullptr;
}

}
