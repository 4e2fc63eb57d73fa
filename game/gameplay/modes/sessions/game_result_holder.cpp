/*
 * Turns the raw team and user counters into a ranked team table and one record for each online
 * user. Data flows one way: the table is built from the team counters, and each user record then
 * copies the row of its team, so a stale table gives stale places. Each recalculation can ask for
 * the other, but passes false when it does, which keeps the two from calling each other without
 * end.
 */
#include "game/gameplay/modes/sessions/game_result_holder.h"

#include <algorithm>

#include "game/gameplay/modes/configs/game_mode_info.h"
#include "game/network/session/session_controller.h"

namespace GameCore::SessionModes::Implementation::Game {

using ::Common::GameStatisticKey;

int GameResultHolder::GetRoundPoint(int teamIdx) const {
    return Engine::ToInteger(_teamStatistics.GetById(teamIdx, GameStatisticKey::Points).Value);
}

void GameResultHolder::AddTeamPoint(int teamIdx, int pointCount) {
    _teamStatistics.IncreaseBy(teamIdx, GameStatisticKey::Points, static_cast<float>(pointCount));
    // Only the table is refreshed; user records keep their old team rows until the next user
    // recalculation.
    RecalculateTeamResults(false);
}

void GameResultHolder::RecalculateTeamResults(bool recalculateUsers) {
    _teamStat.clear();
    for (int team = 0; team < _sessionController.SlotManager().TeamCount(); ++team) {
        // Place 1 is provisional: only the leader is sure to keep it after the loop below.
        _teamStat.push_back({team, GetRoundPoint(team), 1});
    }
    // Highest points first. A stable sort leaves tied teams in index order, so the same points
    // give the same table.
    std::ranges::stable_sort(_teamStat, std::greater(), &TeamStat::Points);
    for (size_t i = 1; i < _teamStat.size(); ++i) {
        const TeamStat& ahead = _teamStat[i - 1];
        // Must run from the front, since each place builds on the finished one ahead. Points 5, 3,
        // 3, 1 give places 1, 2, 2, 3.
        _teamStat[i].Place = _teamStat[i].Points == ahead.Points ? ahead.Place : ahead.Place + 1;
    }
    if (recalculateUsers) RecalculateUserResults(false);
}

void GameResultHolder::RecalculateUserResults(bool recalculateTeams) {
    if (recalculateTeams) RecalculateTeamResults(false);
    for (const Network::UserId user : _sessionController.Users()) {
        // A user who is offline keeps the record from the last recalculation that found it online.
        if (!_sessionController.IsOnline(user)) continue;
        const auto count = [&](GameStatisticKey key) {
            return Engine::ToInteger(_userStatistics.GetById(user, key).Value);
        };
        _collectedUserStats[user] = {_sessionController.GameModeInfo().ModeScoreKey(),
                                     TeamStatOf(user),
                                     count(GameStatisticKey::Kills),
                                     count(GameStatisticKey::Deaths),
                                     count(GameStatisticKey::Assists),
                                     count(GameStatisticKey::Objective)};
    }
}

// Gives a default row when the user has no slot or its team is not in the table.
GameResultHolder::TeamStat GameResultHolder::TeamStatOf(Network::UserId user) const {
    Network::SlotId slot;
    if (!_sessionController.SlotManager().TryGetSlot(user, slot)) return {};
    const auto found = std::ranges::find(_teamStat, slot.TeamIdx(), &TeamStat::Idx);
    return found == _teamStat.end() ? TeamStat{} : *found;
}

}
