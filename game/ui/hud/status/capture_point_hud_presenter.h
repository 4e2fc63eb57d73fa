// How far each side has taken the capture point, and its points. Every team but the local one is the enemy.
// Each side is drawn in its team's colour, which its base and its players' marks wear too, so the local side is
// orange for a player of an orange team.
#pragma once

#include "game/gameplay/modes/objectives/objective_manager.h"
#include "game/ui/hud/hud_screen.h"

namespace GameLayer::UserInterface::Panels::GameHud {

class CapturePointHudPresenter final : public PresenterBase,
                                       public GameCore::GameObjectivesSystem::IObjectiveListener<GameEntity> {
public:
    using ICapturePointManager = GameCore::GameObjectivesSystem::ICapturePointManager<GameEntity>;

    CapturePointHudPresenter(ICapturePointManager& capturePointManager, ITeamsStatisticsManager& teamStatistics,
                             ISessionController& sessionController)
        : _capturePointManager(capturePointManager),
          _teamStatistics(teamStatistics),
          _sessionController(sessionController) {}

    std::string ViewKey() const override { return "capture_point"; }
    void OnObjectiveValueChanged(GameEntity& objectiveEntity, float objectiveValue, float maxValue) override;
    void OnObjectiveFinished(GameEntity&, uint16_t) override {}

private:
    void OnInit() override;
    void OnClose() override;
    void OnTeamStatisticChanged(GameStatisticKey statisticType, int id, StatisticChanges changes);
    void ColorTheSides();

    ICapturePointManager& _capturePointManager;
    ITeamsStatisticsManager& _teamStatistics;
    ISessionController& _sessionController;
    Rx::ReactiveProperty<float> _ourCaptureValueProperty, _enemyCaptureValueProperty;
    Rx::ReactiveProperty<int> _ourTeamPointsProperty, _enemyTeamPointsProperty;
    Rx::ReactiveProperty<Engine::Color> _ourTeamColorProperty{{1, 1, 1}}, _enemyTeamColorProperty{{1, 1, 1}};
    SlotId _localPlaceId;
};

}
