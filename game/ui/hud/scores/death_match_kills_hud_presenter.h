// The leader of a free-for-all match beside the local player. No mode's HUD opens it, and nothing sets its clock.
#pragma once

#include "game/ui/hud/rounds/match_screen.h"

namespace GameLayer::UserInterface::Panels::GameHud {

// The reactive properties are both what the view shows and the state that CheckPlaces compares
// against, so no separate tally of the top or local kills is kept here. The manager and controller
// are held by reference and must outlive the presenter.
class DeathMatchKillsHudPresenter final : public PresenterBase {
public:
    DeathMatchKillsHudPresenter(ISessionController& sessionController, IUserStatisticsManager& userStatistics)
        : _sessionController(sessionController), _userStatistics(userStatistics) {}

    std::string ViewKey() const override { return "deathmatch_kills_hud"; }

private:
    void OnInit() override;
    // Ends the statistics subscription made in OnInit, so no change reaches the presenter after
    // closing.
    void OnClose() override { _disposable.Clear(); }
    void OnPlayerStatisticChanged(GameStatisticKey statisticType, UserId id, StatisticChanges changes);
    void CheckPlaces();

    ISessionController& _sessionController;
    IUserStatisticsManager& _userStatistics;
    Rx::ReactiveProperty<Engine::TimeSpan> _gameTimeProperty;
    Rx::ReactiveProperty<float> _topPlayerKillsProperty, _topPlayerPlaceProperty;
    Rx::ReactiveProperty<float> _localPlayerKillsProperty, _localPlayerPlaceProperty;
    Rx::ReactiveProperty<std::string> _topPlayerNameProperty, _localPlayerNameProperty;
    Rx::CompositeDisposable _disposable;
};

}
