// The facts that can end a round: its time is up, or a team has reached a count.
#pragma once

#include "game/gameplay/modes/rules/game_mode_rules.h"
#include "game/gameplay/modes/statistics/game_statistics.h"
#include "game/network/core/network_time.h"
#include "platform/base/ordered_map.h"

namespace GameLayer::GameModes::GameRules {

class RoundTimeRule final : public GameCore::SessionModes::Game::GameModeRules::GameModeRuleBase {
public:
    // Complete once the timer reads more than `time`. Disposing the timer is up to its maker.
    void Setup(GameCore::Network::NetworkTime::TimerPtr timer, float time);
    bool IsDirty() const override { return true; }

private:
    bool IsComplete() override { return _timer && _timer->Time() > _timerOffset; }
    void OnDispose() override { _timer.reset(); }

    GameCore::Network::NetworkTime::TimerPtr _timer;
    float _timerOffset = 0;
};

// Complete once any team's value of one statistic reaches the target. Only changes after the rule's making count.
class TeamStatisticRule : public GameCore::SessionModes::Game::GameModeRules::GameModeRuleBase {
public:
    void Setup(int target) { _target = static_cast<float>(target); }
    // Of equal teams, the one that scored first; -1 when none is above 0.
    int GetTeamWithMaxKills() const;

protected:
    using TeamStatistics = GameCore::CommonGameStatistics::GameStatistics::ITeamsStatisticsManager;

    TeamStatisticRule(TeamStatistics& teamStatistics, ::Common::GameStatisticKey statistic);

private:
    bool IsComplete() final { return _highest >= _target; }
    void OnDispose() final;
    void OnStatisticChanged(::Common::GameStatisticKey statistic, int team,
                            GameCore::CommonGameStatistics::StatisticChanges changes);

    TeamStatistics& _teamStatistics;
    ::Common::GameStatisticKey _statistic;
    Engine::OrderedMap<int, float> _lastValues;
    float _highest = 0;
    float _target = 0;
};

class TeamKillsRule final : public TeamStatisticRule {
public:
    explicit TeamKillsRule(TeamStatistics& teamStatistics)
        : TeamStatisticRule(teamStatistics, ::Common::GameStatisticKey::Kills) {}
};

class TeamObjectivePointsRule final : public TeamStatisticRule {
public:
    explicit TeamObjectivePointsRule(TeamStatistics& teamStatistics)
        : TeamStatisticRule(teamStatistics, ::Common::GameStatisticKey::Points) {}
};

}
