// The balance of weapons and of whole matches. Every weapon kills in a few seconds up close, and none is the best of
// its slot at every range. In matches of bots and the scripted player the rounds end by the mode's rule, both sides
// score, no bot stands about, and in capture point the teams meet on the point.
#include <gtest/gtest.h>

#include <set>

#include "tests/support/game/player/firing_range.h"
#include "tests/support/game/player/match_watch.h"
#include "tests/support/game/player/scripted_player.h"

namespace {

using Testing::FiringRange;
using Testing::KillTime;
using Testing::MatchBalance;
using Testing::MatchReport;
using Testing::ScriptedPlayer;

// Longer than any bot stands still outside a point while it has somewhere to go.
constexpr double LongestIdleSeconds = 15;

struct Played {
    MatchReport Report;
    MatchBalance Balance;
};

Played Play(const std::string& mode, std::int64_t seed, int seconds) {
    ScriptedPlayer player({.Seed = seed, .Seconds = seconds});
    Testing::MatchWatch watch(player);
    player.ReachMenu();
    Played played{player.PlayMatch(mode)};
    played.Balance = watch.Take(played.Report);
    return played;
}

class EveryMode : public testing::TestWithParam<const char*> {};

// Deathmatch and team deathmatch end by their time, here after a minute. Capture point plays its own rounds, most of
// which end by a capture, and bots of both teams meet on the point without the player.
TEST_P(EveryMode, RoundsEndByTheRuleWithKillsOnBothSidesAndNoBotIdles) {
    const bool hasPoint = std::string_view(GetParam()) == "capture_point";
    for (const std::int64_t seed : {3, 5}) {
        const auto [report, balance] = Play(GetParam(), seed, hasPoint ? 0 : 60);
        SCOPED_TRACE(report.ToJson() + balance.ToJson().ToString());
        int botContests = 0;
        for (const auto& [id, point] : balance.Points) botContests += point.BotContests;
        if (hasPoint) {
            EXPECT_GE(balance.RoundsByTime + balance.RoundsByObjective, 3);
            EXPECT_GT(balance.RoundsByObjective, balance.RoundsByTime);
            EXPECT_GT(botContests, 0);
        } else {
            EXPECT_EQ(balance.RoundsByTime, 1);
            EXPECT_EQ(balance.RoundsByObjective, 0);
        }
        EXPECT_GE(balance.SidesWithKills(), 2);
        EXPECT_LT(report.LongestBotIdleSeconds, LongestIdleSeconds);
    }
}

INSTANTIATE_TEST_SUITE_P(Bots, EveryMode, testing::Values("deathmatch", "team_deathmatch", "capture_point"),
                         [](const auto& mode) { return std::string(mode.param); });

TEST(Weapons, EachKillsInOneToFourSecondsUpCloseAndNoneIsTheBestOfItsSlotAtEveryRange) {
    ScriptedPlayer player;
    player.ReachMenu();
    std::map<std::pair<bool, float>, const KillTime*> best;
    const std::vector<KillTime> times = FiringRange::MeasureCatalog(15);
    for (const KillTime& time : times) {
        if (time.Range == FiringRange::Ranges.front()) {
            EXPECT_GE(time.MedianSeconds, 1) << time.Weapon;
            EXPECT_LE(time.MedianSeconds, 4) << time.Weapon << (time.Moving ? " on a moving target" : "");
        }
        if (time.Moving) continue;
        const KillTime*& slotBest = best[{time.IsPrimary, time.Range}];
        if (!slotBest || time.MedianSeconds < slotBest->MedianSeconds) slotBest = &time;
    }
    for (const bool primary : {true, false}) {
        std::set<std::string> bestOnes;
        for (const float range : FiringRange::Ranges) bestOnes.insert(best.at({primary, range})->Weapon);
        EXPECT_GT(bestOnes.size(), 1u) << *bestOnes.begin() << " is the best at every range";
    }
}

}
