/*
 * Checks how a match is scored, from the credit for a kill through the statistic tables to round
 * rules, team places and spawn points. The early tests build their objects directly and feed them
 * literal input. TeamStatistics is what they mostly share: it reports changes, hands out tables
 * and drives the objective rule. The last two tests run on MatchRig, because they need joined
 * clients and one of them the container of an open map.
 */
#include "game/gameplay/modes/deaths/kill_credit.h"
#include "game/gameplay/modes/spawning/spawn_manager.h"
#include "tests/game/gameplay/modes/match_rig.h"

namespace GameCore::SessionModes {
namespace {

using ::Common::GameStatisticKey;
using CommonGameStatistics::StatisticChanges;
using CommonGameStatistics::GameStatistics::Implementation::TeamStatistics;
using Entities::LifeCircle::UserDamage;

// Number 0 deals no damage in the cases below, so Dealer(0) can stand for nobody when a credit is
// empty.
Network::UserId Dealer(int number) { return {Network::UserTag::Bot, number}; }

TEST(KillCredits, FollowTheDamageThatFitsTheBudget) {
    struct Case {
        float Budget;
        std::vector<std::pair<int, float>> Hits;
        int Killer;
        int Assistant;
    };
    // Nineteen dealers with 1 damage, then dealer 20 with 9. The sum of 28 is well inside the
    // budget of 100, so dealer 20 gets the kill, and a share of 1 is too small for an assist.
    std::vector<std::pair<int, float>> crowd;
    for (int dealer = 1; dealer <= 20; ++dealer) crowd.emplace_back(dealer, dealer == 20 ? 9 : 1);

    // Hits use up the budget from the front. With 150, the 60 and 70 fit and leave 20, so the 400
    // of dealer 3 wins nothing and dealer 1 kills with 70. With 120, the 50 and 30 of dealer 1 add
    // up to 80, while 40 from dealer 2 earns no assist. Two equal shares of 50 favour the dealer
    // listed first.
    for (const Case& each : std::vector<Case>{{150, {{2, 60}, {1, 70}, {3, 400}}, 1, 2},
                                              {100, {{1, 100}, {2, 500}}, 1, 0},
                                              {120, {{1, 50}, {2, 40}, {1, 30}}, 1, 0},
                                              {100, {{2, 50}, {1, 50}}, 2, 1},
                                              {100, crowd, 20, 0},
                                              {100, {}, 0, 0}}) {
        std::vector<UserDamage> records;
        for (const auto& [dealer, damage] : each.Hits) records.push_back({Dealer(dealer), damage});
        const auto credit = GameLayer::GameModes::CreditKill(records, each.Budget);
        EXPECT_EQ(credit.Killer.value_or(Dealer(0)), Dealer(each.Killer));
        EXPECT_EQ(credit.Assistant.value_or(Dealer(0)), Dealer(each.Assistant));
    }
}

TEST(StatisticTables, KeepTheMaximumAndReportEachChange) {
    TeamStatistics teams;
    std::vector<StatisticChanges> changes;
    teams.StatisticChanged.Add(teams,
                               [&](GameStatisticKey, int, StatisticChanges change) { changes.push_back(change); });
    teams.IncreaseBy(0, GameStatisticKey::Kills, 3);
    teams.IncreaseBy(0, GameStatisticKey::Kills, -1);
    teams.Clear();
    teams.SetValue(0, GameStatisticKey::Kills, -2);
    // A change reads as new value, new maximum, old value, old maximum. Clear adds no entry of its
    // own, and after it the maximum starts at -2 and not at 0, so a negative first value is kept
    // as it is.
    EXPECT_EQ(changes, (std::vector<StatisticChanges>{{3, 3, 0, 0}, {2, 3, 3, 3}, {-2, -2, 0, 0}}));
}

TEST(StatisticTables, ClearingDropsTheTablesThatReadersHold) {
    TeamStatistics teams;
    teams.SetValue(2, GameStatisticKey::Kills, 4);
    teams.SetValue(0, GameStatisticKey::Kills, 1);
    const auto held = teams.GetStatistics(GameStatisticKey::Kills);
    // Clearing leaves the held table as it was, so a reader has to call GetStatistics again to see
    // later values.
    teams.Clear();
    ASSERT_EQ(held->Count(), 2);
    // Keys come in the order in which they were first set, 2 before 0.
    EXPECT_EQ(held->Keys().ToArray(), (std::vector{2, 0}));
    EXPECT_EQ(held->GetValue(2), (CommonGameStatistics::StatisticData{4, 4}));
    EXPECT_EQ(teams.GetStatistics(GameStatisticKey::Kills)->Count(), 0);
    teams.SetValue(1, GameStatisticKey::Kills, 5);
    EXPECT_EQ(held->Count(), 2);
}

TEST(RoundRules, CountOnlyNewPointsAndCompleteOnce) {
    TeamStatistics teams;
    // These 5 points come before the rule is built. If they counted, its target of 1 would be met
    // at once.
    teams.IncreaseBy(0, GameStatisticKey::Points, 5);
    const auto points = std::make_shared<GameLayer::GameModes::GameRules::TeamObjectivePointsRule>(teams);
    points->Setup(1);
    int completions = 0;
    Game::GameModeRules::AnyConditionRule root;
    root.AddRule(points).AddListener(
        std::make_shared<Game::GameModeRules::ActionRuleListener>(Engine::Callback<>(teams, [&] { ++completions; })));

    teams.IncreaseBy(1, GameStatisticKey::Points, 0.5f);
    teams.IncreaseBy(1, GameStatisticKey::Kills, 9);
    EXPECT_FALSE(root.Check());
    teams.IncreaseBy(1, GameStatisticKey::Points, 0.5f);
    // Two halves reach the target, and the 9 kills play no part. The second Check must stay true
    // without running the listener again.
    EXPECT_TRUE(root.Check() && root.Check());
    EXPECT_EQ(completions, 1);
}

class MatchTables : public MatchRig {};

TEST_F(MatchTables, TiedTeamsShareTheLeadAndTheirPlace) {
    using namespace CommonGameStatistics::GameStatistics;
    Di::Container& match = OpenMap(Join("1", "simple"));
    auto& results = match.Resolve<Game::Interfaces::IGameResultHolder>();
    for (const auto& [team, points] : {std::pair{0, 1}, {1, 2}, {3, 2}}) results.AddTeamPoint(team, points);
    // The fields are team, points and place. Teams 1 and 3 tie on 2 points and share place 1, and
    // team 0 follows in place 2, not 3. Team 2 never scored but is still listed.
    EXPECT_EQ(results.TeamStats(),
              (std::vector<Backend::GameStatistics::TeamStat>{{1, 2, 1}, {3, 2, 1}, {0, 1, 2}, {2, 0, 3}}));

    const auto statistics = match.Instantiate<CommonGameStatistics::GameStatistics::Implementation::GameStatistics>();
    std::vector<int> leaders;
    EXPECT_EQ(statistics->GetTeamsWithHighestScore(GameStatisticKey::Points, leaders), 2);
    EXPECT_EQ(leaders, (std::vector{1, 3}));
    // No kills were added, so the four teams tie and all of them lead. The two leaders left in the
    // vector by the call above must not add to the count.
    EXPECT_EQ(statistics->GetTeamsWithHighestScore(GameStatisticKey::Kills, leaders), 4);
}

TEST_F(MatchTables, SpawnPointsFollowFlagsAndSlots) {
    using namespace SpawnManagement;
    struct Preset : ISpawnPointsPreset {
        std::vector<SpawnPointInfo> SpawnPoints() const override {
            // The last value of a point is its rotation, equal here to its index, so Rotation()
            // tells which point was chosen.
            return {{SpawnPointFlags::Player, {}, 0},
                    {SpawnPointFlags(5), {}, 1},
                    {SpawnPointFlags::Team2, {}, 2},
                    {SpawnPointFlags(9), {}, 3}};
        }
    } preset;
    Testing::SessionClient& first = Join("1");
    Testing::SessionClient& second = Join("2");
    SpawnManager spawns(preset, second.Session());
    spawns.Initialize();

    // Offset 4 is past the last of the four indexes, so it has to wrap round instead of failing.
    EXPECT_EQ(spawns.GetSpawnPointByOffset(4, SpawnPointFlags::Player).Rotation(), 1);
    spawns.SetSpawnConstraints(SpawnConstraint::TeamPlace);
    EXPECT_EQ(spawns.GetSpawnPointForPlayer(first.Id()).Rotation(), 1);
    EXPECT_EQ(spawns.GetSpawnPointForPlayer(second.Id()).Rotation(), 2);
    // Points 0 and 1 remain, but neither is given to the second user under TeamPlace, so the
    // request throws.
    spawns.ClearSpawnPoint(2);
    spawns.ClearSpawnPoint(3);
    EXPECT_THROW(spawns.GetSpawnPointById(2), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(spawns.GetSpawnPointForPlayer(second.Id()), Engine::InvalidOperationError);
}

}
}
