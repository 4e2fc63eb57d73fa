/*
 * Feeds the view with the capture progress, points and colours of two sides. Objective and team
 * statistic events arrive through listeners added in OnInit and removed in OnClose. Each event is
 * sorted to a side by comparing its team with the local player's, which is looked up once when the
 * panel opens.
 */
#include "game/ui/hud/status/capture_point_hud_presenter.h"

#include "game/ecs/model/game/game_entity.h"
#include "game/gameplay/modes/configs/lobby_config.h"
#include "game/gameplay/modes/sessions/i_lobby_manager.h"
#include "game/network/session/slot_manager.h"

namespace GameLayer::UserInterface::Panels::GameHud {

void CapturePointHudPresenter::OnInit() {
    Context().Bind("CaptureProgressOurTeam", _ourCaptureValueProperty);
    Context().Bind("CaptureProgressEnemyTeam", _enemyCaptureValueProperty);
    Context().TextData("OurTeamScore", _ourTeamPointsProperty);
    Context().TextData("EnemyTeamScore", _enemyTeamPointsProperty);
    Context().Bind("OurTeamColor", _ourTeamColorProperty, RelationType::OneWay);
    Context().Bind("EnemyTeamColor", _enemyTeamColorProperty, RelationType::OneWay);
    _capturePointManager.AddListener(this, 0);
    _teamStatistics.StatisticChanged.Add(this, &CapturePointHudPresenter::OnTeamStatisticChanged);
    // Must come before ColorTheSides, which reads the team index from it, as both event handlers
    // do later.
    _localPlaceId = _sessionController.SlotManager().GetSlot(_sessionController.LocalPlayerId());
    ColorTheSides();
}

// The enemy wears the colour of the first other team. A side without a team keeps white.
void CapturePointHudPresenter::ColorTheSides() {
    const auto& teams = _sessionController.LobbyManager().Config().Teams();
    // Local team 0 faces team 1, and any other local team faces team 0. A negative index, meaning
    // no team, also gives 0 for the enemy, while the test below leaves the local side white.
    const int local = _localPlaceId.TeamIdx(), enemy = local == 0 ? 1 : 0;
    if (local >= 0 && local < std::ssize(teams)) _ourTeamColorProperty.SetValue(teams[local].TeamColor());
    if (enemy < std::ssize(teams)) _enemyTeamColorProperty.SetValue(teams[enemy].TeamColor());
}

void CapturePointHudPresenter::OnClose() {
    _capturePointManager.RemoveListener(this);
    _teamStatistics.StatisticChanged.Remove(this, &CapturePointHudPresenter::OnTeamStatisticChanged);
}

void CapturePointHudPresenter::OnObjectiveValueChanged(GameEntity& objectiveEntity, float objectiveValue,
                                                       float maxValue) {
    // Progress without an owner cannot be given to a side, so both bars stay as they were.
    if (!objectiveEntity.hasCurrentOwnerTeamId()) return;
    // Only the owner's bar is written and the other keeps its last value. A value of 30 out of 120
    // gives 0.25.
    const bool isOurs = objectiveEntity.currentOwnerTeamId().Value == _localPlaceId.TeamIdx();
    (isOurs ? _ourCaptureValueProperty : _enemyCaptureValueProperty).SetValue(objectiveValue / maxValue);
}

void CapturePointHudPresenter::OnTeamStatisticChanged(GameStatisticKey statisticType, int id,
                                                      StatisticChanges changes) {
    // The same event also reports other statistics, which would otherwise overwrite the points.
    if (statisticType != GameStatisticKey::Points) return;
    (id == _localPlaceId.TeamIdx() ? _ourTeamPointsProperty : _enemyTeamPointsProperty)
        .SetValue(Engine::ToInteger(changes.Value));
}

}
