// The teams' round points and places, and each user's record for the backend and the result screens.
#pragma once

#include "game/backend/user_stats.h"
#include "game/gameplay/modes/statistics/game_statistics.h"
#include "platform/base/ordered_map.h"

namespace GameCore::SessionModes::Game::Interfaces {

// The read-only side, which `GameManager` hands out; it keeps the changing side,
// `IGameResultHolder`, for itself.
class IGameResult {
public:
    virtual ~IGameResult() = default;

    // The leading team's points at the last recalculation.
    virtual int MaxRoundPoint() const = 0;
    // Entries are added or overwritten, not removed. A user not yet online at a recalculation has
    // none, so check what `Find` gives back.
    virtual const Engine::OrderedMap<Network::UserId, Backend::GameStatistics::UserStats>& CollectedUserStats()
        const = 0;
    // In place order. Equal points share a place, and no place is skipped.
    virtual const std::vector<Backend::GameStatistics::TeamStat>& TeamStats() const = 0;
    // Read from the live counter, so it can be ahead of the table between recalculations.
    virtual int GetRoundPoint(int teamIdx) const = 0;
};

class IGameResultHolder : public IGameResult {
public:
    // The teams are ranked again before this returns, so `TeamStats` and `MaxRoundPoint` already
    // include the points.
    virtual void AddTeamPoint(int teamIdx, int pointCount) = 0;
    // With true, the teams are ranked first. With false, the records take points and places from
    // the table as it was last built.
    virtual void RecalculateUserResults(bool recalculateTeams) = 0;
    // With true, the user records are rebuilt after the ranking, from the new table.
    virtual void RecalculateTeamResults(bool recalculateUsers) = 0;
};

}

namespace GameCore::SessionModes::Implementation::Game {

// Holds references to the session and both statistics managers, which must outlive it; its own
// data are two snapshots derived from them.
class GameResultHolder final : public SessionModes::Game::Interfaces::IGameResultHolder {
public:
    using TeamStat = Backend::GameStatistics::TeamStat;
    using UserStats = Backend::GameStatistics::UserStats;

    GameResultHolder(Network::Sessions::Interfaces::ISessionController& sessionController,
                     CommonGameStatistics::GameStatistics::ITeamsStatisticsManager& teamStatistics,
                     CommonGameStatistics::GameStatistics::IUserStatisticsManager& userStatistics)
        : _sessionController(sessionController), _teamStatistics(teamStatistics), _userStatistics(userStatistics) {}

    // Relies on the table being sorted by falling points. Gives 0 before the first recalculation
    // or when there are no teams.
    int MaxRoundPoint() const override { return _teamStat.empty() ? 0 : _teamStat.front().Points; }
    const Engine::OrderedMap<Network::UserId, UserStats>& CollectedUserStats() const override {
        return _collectedUserStats;
    }
    const std::vector<TeamStat>& TeamStats() const override { return _teamStat; }
    int GetRoundPoint(int teamIdx) const override;

    void AddTeamPoint(int teamIdx, int pointCount) override;
    void RecalculateUserResults(bool recalculateTeams) override;
    void RecalculateTeamResults(bool recalculateUsers) override;

private:
    TeamStat TeamStatOf(Network::UserId user) const;

    Network::Sessions::Interfaces::ISessionController& _sessionController;
    CommonGameStatistics::GameStatistics::ITeamsStatisticsManager& _teamStatistics;
    CommonGameStatistics::GameStatistics::IUserStatisticsManager& _userStatistics;
    Engine::OrderedMap<Network::UserId, UserStats> _collectedUserStats;
    // Ordered by points, so a position is not a team index: look a team up by `Idx`, as
    // `TeamStatOf` does.
    std::vector<TeamStat> _teamStat;
};

}
