// Panels with the kill totals of the two teams.
#pragma once

#include <array>

#include "game/ui/hud/rounds/match_screen.h"

namespace GameCore::Network::Sessions::Interfaces {
class ISessionDataContext;
}

namespace GameLayer::UserInterface {

namespace GameHud {

// One line with both totals in the teams' colours.
class TeamScoreGamePresenter final : public PresenterBase {
public:
    // Both references must outlive the panel, which reads them again on every Refresh.
    TeamScoreGamePresenter(ITeamsStatisticsManager& teamStatistics, ISessionController& sessionController)
        : _teamStatistics(teamStatistics), _sessionController(sessionController) {}

    std::string ViewKey() const override { return "team_score_game_hud"; }

private:
    // Bound once for the panel's life; later shows only put a new text into the same property.
    void OnInit() override { Context().TextData("TeamsScore", _teamScoreProperty); }
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    // Also disposes here, so that a close without a preceding hide still ends the subscription.
    void OnClose() override { _statisticChanged.Dispose(); }

    void Refresh();

    ITeamsStatisticsManager& _teamStatistics;
    ISessionController& _sessionController;
    Rx::ReactiveProperty<std::string> _teamScoreProperty;
    // Held from show to hide, unlike the subscriptions of the panels below, which last until the
    // close.
    Engine::Subscription _statisticChanged;
};

}

namespace Panels::GameHud {

// Two numbers, which follow the changes from the panel's opening to its close.
class TeamTotalsPresenterBase : public PresenterBase {
protected:
    explicit TeamTotalsPresenterBase(ITeamsStatisticsManager& teamStatistics) : _teamStatistics(teamStatistics) {}

    // Call it once, from OnInit: each call adds another subscription to _disposable. The first key
    // receives team 0 and the second team 1.
    void PublishTotals(std::string_view firstKey, std::string_view secondKey);
    // A derived class that overrides this must call it, or the subscription made by PublishTotals
    // outlives the panel.
    void OnClose() override { _disposable.Dispose(); }

    // Open to derived classes so that their own subscriptions end at the same close;
    // TeamKillsHudPresenter puts its frame update here.
    Rx::CompositeDisposable _disposable;

private:
    void OnStatisticChanged(GameStatisticKey key, int teamId, StatisticChanges changes);

    ITeamsStatisticsManager& _teamStatistics;
    // The position is the team index, so OnStatisticChanged can write without a lookup.
    std::array<Rx::ReactiveProperty<float>, 2> _totals;
};

// Also shows the time since the game began.
class TeamKillsHudPresenter final : public TeamTotalsPresenterBase {
public:
    using ISessionDataContext = GameCore::Network::Sessions::Interfaces::ISessionDataContext;

    TeamKillsHudPresenter(ISessionDataContext& sessionCtx, ITeamsStatisticsManager& teamStatistics)
        : TeamTotalsPresenterBase(teamStatistics), _sessionCtx(sessionCtx) {}

    std::string ViewKey() const override { return "team_kills_hud"; }

private:
    void OnInit() override;
    void OnUpdate();

    ISessionDataContext& _sessionCtx;
    // Holds whole seconds and never a negative time, as OnUpdate rounds down and clamps before it
    // writes.
    Rx::ReactiveProperty<Engine::TimeSpan> _gameTimeProperty;
};

// Shows the same kill totals as TeamKillsHudPresenter under other view keys, and needs no session
// because it has no clock.
class TeamScoresHudPresenter final : public TeamTotalsPresenterBase {
public:
    explicit TeamScoresHudPresenter(ITeamsStatisticsManager& teamStatistics)
        : TeamTotalsPresenterBase(teamStatistics) {}

    std::string ViewKey() const override { return "team_scores_hud"; }

private:
    void OnInit() override { PublishTotals("FirstTeamScore", "SecondTeamScore"); }
};

}
}
