/*
 * Supplies the leaves of the rule tree: one compares a timer with a limit, the other records team
 * statistics as they change and waits to be polled.
 */
#include "game/gameplay/modes/rules/round_rules.h"

namespace GameLayer::GameModes::GameRules {

void RoundTimeRule::Setup(GameCore::Network::NetworkTime::TimerPtr timer, float time) {
    _timer = std::move(timer);
    _timerOffset = time;
}

TeamStatisticRule::TeamStatisticRule(TeamStatistics& teamStatistics, ::Common::GameStatisticKey statistic)
    : _teamStatistics(teamStatistics), _statistic(statistic) {
    _teamStatistics.StatisticChanged.Add(this, &TeamStatisticRule::OnStatisticChanged);
}

int TeamStatisticRule::GetTeamWithMaxKills() const {
    std::pair<int, float> best{-1, 0};
    for (const auto& team : _lastValues) {
        // Strictly greater, so the earlier entry wins a tie: values of 5, 8 and 8 give the second
        // team.
        if (team.second > best.second) best = team;
    }
    return best.first;
}

void TeamStatisticRule::OnDispose() {
    _teamStatistics.StatisticChanged.Remove(this, &TeamStatisticRule::OnStatisticChanged);
    _lastValues.clear();
    _highest = 0;
}

void TeamStatisticRule::OnStatisticChanged(::Common::GameStatisticKey statistic, int team,
                                           GameCore::CommonGameStatistics::StatisticChanges changes) {
    if (statistic != _statistic) return;
    _lastValues[team] = changes.Value;
    // Never falls, even if a team's value later does, so a target once reached between two polls
    // still counts.
    _highest = std::max(_highest, changes.Value);
    SetDirty();
}

}
