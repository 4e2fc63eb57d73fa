/*
 * Moves an entity's objective value up or down by the amounts passed to UpdateValue, depending on
 * which team owns the point. The base class records the members and then calls the hooks here,
 * which keep the current owner.
 */
#include "game/gameplay/modes/objectives/capture_point_objective.h"

#include "game/ecs/model/game/game_entity.h"

namespace GameLayer::GameObjectiveSystem {

GameCapturePointObjective::GameCapturePointObjective(GameEntity& objectiveEntity)
    : CapturePointObjectiveBase(objectiveEntity) {}

uint16_t GameCapturePointObjective::Id() const { return ObjectiveEntity().uniqueNetworkId().Value; }

float GameCapturePointObjective::MaxValueForCapture() const {
    constexpr float withoutCaptureTime = 100;
    return ObjectiveEntity().hasObjectiveCaptureTime() ? ObjectiveEntity().objectiveCaptureTime().Value
                                                       : withoutCaptureTime;
}

void GameCapturePointObjective::UpdateValue(float amount) {
    if (Teams().size() > 1 || !_currentOwner) return;
    // The first update with an owner takes it as the previous one too, so the value starts by
    // growing.
    if (!_previousOwner) _previousOwner = _currentOwner;

    float& value = ObjectiveEntity().objectiveValue().Value;
    if (_currentOwner == _previousOwner) {
        // The limit is checked before adding, so the last step may pass it: 99 of 100 plus 3 gives
        // 102.
        if (value < MaxValueForCapture()) value += amount;
    } else if (value > 0) {
        value -= amount;
    } else {
        _previousOwner.reset();
    }
}

void GameCapturePointObjective::OnAddMember(uint16_t teamId, GameCore::Network::UserId) {
    // The base has already added the member, so a size of 1 means that this is the only team known
    // so far.
    if (Teams().size() == 1) _currentOwner = teamId;
}

void GameCapturePointObjective::OnRemoveMember(uint16_t, GameCore::Network::UserId) {
    if (Teams().empty()) _currentOwner.reset();
}

}
