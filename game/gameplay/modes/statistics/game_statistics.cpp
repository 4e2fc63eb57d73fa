/*
 * Finds the leading teams in two passes, the first for the highest value and the second for the
 * teams that have it, and empties both tables when the cleanup manager is disposed.
 */
#include "game/gameplay/modes/statistics/game_statistics.h"

#include "game/network/session/session_controller.h"

namespace GameCore::CommonGameStatistics::GameStatistics::Implementation {

int GameStatistics::GetTeamsWithHighestScore(::Common::GameStatisticKey statisticKey,
                                             std::vector<int>& teamIdxes) const {
    const int teamCount = _sessionController.SlotManager().TeamCount();
    const auto valueOf = [&](int team) { return _teamsStatistics.GetById(team, statisticKey).Value; };
    // Starting below every value lets a negative score win when all are negative.
    float highest = -Engine::Infinity;
    for (int team = 0; team < teamCount; ++team) highest = std::max(highest, valueOf(team));

    const size_t before = teamIdxes.size();
    for (int team = 0; team < teamCount; ++team) {
        // The exact comparison holds, since the highest was copied from one of these values.
        if (valueOf(team) == highest) teamIdxes.push_back(team);
    }
    return static_cast<int>(teamIdxes.size() - before);
}

void StatisticsCleanupManager::Dispose() {
    _teamStatistics.Clear();
    _userStatistics.Clear();
}

}
