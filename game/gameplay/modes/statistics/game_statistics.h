// The statistics of a match, by team index and by user. The two tables last for the run and are emptied after each
// match.
#pragma once

#include <vector>

#include "game/core/common/game_results.h"
#include "game/gameplay/modes/statistics/statistics_manager.h"
#include "game/network/core/user_id.h"

namespace GameCore::Network::Sessions::Interfaces {
class ISessionController;
}

namespace GameCore::CommonGameStatistics {

namespace GameStatistics::Implementation {
// Team indexes hash to themselves.
struct TeamIntEqualityComparer {
    static const TeamIntEqualityComparer Instance;

    constexpr bool Equals(int x, int y) const { return x == y; }
    constexpr int GetHashCode(int team) const { return team; }
};
// Defined out here because a constexpr object of the struct's own type needs the struct to be
// complete.
inline constexpr TeamIntEqualityComparer TeamIntEqualityComparer::Instance{};
}

// The general template is only declared, so these two must stand before the interfaces below,
// whose tables name the comparer.
template <>
struct StatisticIdComparer<int> {
    using Type = GameStatistics::Implementation::TeamIntEqualityComparer;
};
template <>
struct StatisticIdComparer<Network::UserId> {
    using Type = Network::UserIdComparer;
};

}

namespace GameCore::CommonGameStatistics::GameStatistics {

// The base is virtual because TeamStatistics also reaches it through StatisticsManager. Sharing
// one base gives it a single StatisticChanged event and lets StatisticsManager's methods fulfil
// this interface; with two bases the class would stay abstract.
class ITeamsStatisticsManager : public virtual IStatisticsManager<int, ::Common::GameStatisticKey> {};
class IUserStatisticsManager : public virtual IStatisticsManager<Network::UserId, ::Common::GameStatisticKey> {};

class IGameStatistics {
public:
    virtual ~IGameStatistics() = default;

    virtual ITeamsStatisticsManager& TeamsStatistics() const = 0;
    virtual IUserStatisticsManager& UsersStatistics() const = 0;
    // Appends every team that shares the highest value, and says how many they are. No entry counts as 0.
    virtual int GetTeamsWithHighestScore(::Common::GameStatisticKey statisticKey,
                                         std::vector<int>& teamIdxes) const = 0;
};

namespace Implementation {

class TeamStatistics final : public StatisticsManager<int, ::Common::GameStatisticKey>, public ITeamsStatisticsManager {
public:
    using IntEqualityComparer = TeamIntEqualityComparer;

    // The manager keeps the comparer and hands it to the table that it makes for each key.
    TeamStatistics() : StatisticsManager(IntEqualityComparer::Instance) {}
};
class UserStatistics final : public StatisticsManager<Network::UserId, ::Common::GameStatisticKey>,
                             public IUserStatisticsManager {
public:
    UserStatistics() : StatisticsManager(Network::UserIdComparer::Instance) {}
};

class GameStatistics final : public IGameStatistics {
public:
    GameStatistics(ITeamsStatisticsManager& teamsStatistics, IUserStatisticsManager& userStatistics,
                   Network::Sessions::Interfaces::ISessionController& sessionController)
        : _teamsStatistics(teamsStatistics), _userStatistics(userStatistics), _sessionController(sessionController) {}

    ITeamsStatisticsManager& TeamsStatistics() const override { return _teamsStatistics; }
    IUserStatisticsManager& UsersStatistics() const override { return _userStatistics; }
    // The teams come from the session, not from the table, so one that never scored takes part:
    // with -2 and no entry, the second team leads alone. With 5, 3 and 5 it appends 0 and 2 and
    // returns 2.
    int GetTeamsWithHighestScore(::Common::GameStatisticKey statisticKey, std::vector<int>& teamIdxes) const override;

private:
    // The tables are not owned here, and even a const GameStatistics hands them out for change.
    ITeamsStatisticsManager& _teamsStatistics;
    IUserStatisticsManager& _userStatistics;
    Network::Sessions::Interfaces::ISessionController& _sessionController;
};

// Goes with the match scene, and takes the match's statistics with it.
class StatisticsCleanupManager final : public Di::IDisposable {
public:
    StatisticsCleanupManager(ITeamsStatisticsManager& teamStatistics, IUserStatisticsManager& userStatistics)
        : _teamStatistics(teamStatistics), _userStatistics(userStatistics) {}

    // A reader that took a table from GetStatistics must ask again afterwards, since the next
    // scores go into new tables. No StatisticChanged is raised.
    void Dispose() override;

private:
    ITeamsStatisticsManager& _teamStatistics;
    IUserStatisticsManager& _userStatistics;
};

}

}
