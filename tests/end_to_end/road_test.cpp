// The whole game in one process, from the first start to the reward, played through its real controls.
#include <gtest/gtest.h>

#include "game/app/scene_loading/i_scene_loader.h"
#include "game/backend/account_providers.h"
#include "game/data/root_data_context.h"
#include "game/data/store/inventory_money_data_context.h"
#include "game/gameplay/modes/sessions/game_result_holder.h"
#include "game/gameplay/modes/sessions/i_game_manager.h"
#include "game/network/room/net_manager.h"
#include "platform/base/files.h"
#include "tests/support/game/player/scripted_player.h"

namespace {

using Testing::MatchReport;
using Testing::ScriptedPlayer;

// Kills are counted per user, so the match total is the sum of the map's values. A match without a
// kill gives 0.
int AllKills(const MatchReport& report) {
    int kills = 0;
    for (const auto& [user, count] : report.Kills) kills += count;
    return kills;
}

class EachMode : public testing::TestWithParam<const char*> {};

// PlayMatch runs twice with no ReachMenu between, so the first match has to hand the player back
// in a state from which the next can start.
TEST_P(EachMode, ANewPlayerFightsBotsAndIsPaidTwiceInARow) {
    ScriptedPlayer player({.Seconds = 40});
    player.ReachMenu();

    const MatchReport first = player.PlayMatch(GetParam());
    const MatchReport second = player.PlayMatch(GetParam());

    for (const MatchReport& report : {first, second}) {
        EXPECT_EQ(report.Mode, GetParam());
        EXPECT_GE(report.Participants, 8);
        EXPECT_GT(AllKills(report), 0);
        EXPECT_GT(report.Paid, 0);
    }
    EXPECT_NE(second.Room, first.Room);
    // Money is the balance after the pay. With 450 after the first match and 60 paid for the
    // second, the second must report 510, so nothing else may be credited or charged between them.
    EXPECT_EQ(second.Money, first.Money + second.Paid);
}

// The mode becomes the last part of the test's name. GoogleTest takes only letters, digits and
// underscores there, so a new mode string has to keep to them.
INSTANTIATE_TEST_SUITE_P(Road, EachMode, testing::Values("deathmatch", "team_deathmatch", "capture_point"),
                         [](const auto& mode) { return std::string(mode.param); });

TEST(Road, OneSeedGivesOneResult) {
    const std::string folder = Engine::Profile::Folder();
    // The player is destroyed when the lambda returns, so the two games never run together. Each
    // has its own profile folder, because progress left by the first would change the second.
    const auto play = [&](const std::string& profile) {
        ScriptedPlayer player({.Game = {.Profile = folder + profile}, .Seed = 7, .Seconds = 30});
        player.ReachMenu();
        const MatchReport report = player.PlayMatch("deathmatch");
        // The traffic rate is compared as well, which shows a difference in what was sent even
        // when kills and pay happen to agree.
        return std::tuple(report.Room, report.Kills, report.Paid, report.BytesSentPerSecond);
    };

    const auto first = play("/first");
    EXPECT_EQ(play("/second"), first);
}

TEST(Road, ProgressIsThereAtTheNextStart) {
    const Testing::PlayerOptions options{
        .Game = {.Profile = Engine::Profile::Folder()}, .Participants = 2, .Seconds = 5};
    // Both runs share one profile folder and differ in the seed alone, so the second starts from
    // whatever the first has stored.
    const auto play = [&](std::int64_t seed) {
        Testing::PlayerOptions seeded = options;
        seeded.Seed = seed;
        ScriptedPlayer player(seeded);
        player.ReachMenu();
        return player.PlayMatch("deathmatch");
    };

    const MatchReport before = play(1);
    const MatchReport after = play(2);
    // Taking the second match's pay away gives the balance at its start. If the first run ended
    // with 460 and the second paid 40, the second must end with 500.
    EXPECT_EQ(after.Money - after.Paid, before.Money);
}

TEST(Road, BackendFailuresInAMatchShowOneBoxAndTheGameRecoversThroughThePreloader) {
    ScriptedPlayer player({.Participants = 2, .Seconds = 10});
    player.ReachMenu();
    player.EnterMatch("deathmatch");

    player.AllowsErrors = true;
    auto& backend = player.Get<GameCore::Backend::Account::IBackendResponseProvider>();
    // Two failures come in a row, but the box is closed once. A second box stacked behind the
    // first would still be showing at the check below.
    for (int failure = 0; failure < 2; ++failure)
        backend.InvokeBackEndError(GameCore::Backend::BackendResponseType::Money,
                                   Online::BackendError::AccountNotFound);
    player.Press("message_box_view", "ButtonClick");
    player.Wait(1);
    EXPECT_FALSE(player.View("message_box_view"));

    // The failures have sent the game back to its start, so the way to the menu is walked again
    // before a match can be played.
    player.ReachMenu();
    EXPECT_GT(player.PlayMatch("deathmatch").Paid, 0);
}

// The record that reaches the backend in full differs from the proof, so the backend pays nothing. There are no rewards
// to show then, but the player still sees how the match went.
TEST(Road, AMatchWhoseReportIsRefusedStillShowsItsResult) {
    ScriptedPlayer player({.Participants = 2, .Seconds = 5});
    player.ReachMenu();
    // The context is looked up at each call, so no reference to it is held across the scene
    // changes between the two readings.
    const auto money = [] {
        return ScriptedPlayer::Get<GameLayer::DataContexts::DataContext>().InventoryMoneyDataContext().Money();
    };
    const int moneyBefore = money();
    player.EnterMatch("deathmatch");

    // This is the container of the scene loaded now, so it must be taken after EnterMatch.
    auto& match = ScriptedPlayer::Get<GameCore::SceneControllers::ISceneLoader>().SceneController()->SceneContainer();
    auto& game = match.Resolve<GameCore::SessionModes::Game::Interfaces::IGameManager>();
    game.StateManager()
        .LocalState()
        .WhenEntry(::Common::GameState::GameResultPushing)
        .Subscribe(&player, [&match](const auto& transition) {
            // The death is added before the results are recalculated, so that the recalculation
            // includes it.
            match.Resolve<GameCore::CommonGameStatistics::GameStatistics::IUserStatisticsManager>().IncreaseBy(
                transition.UserId, ::Common::GameStatisticKey::Deaths, 1);
            match.Resolve<GameCore::SessionModes::Game::Interfaces::IGameResultHolder>().RecalculateUserResults(false);
        });
    player.AwaitView("game_over_result_view", 120);
    player.AwaitView("last_game_view", 60);
    // The wait gives a rewards view time to open. Without it, the check for its absence could pass
    // too early.
    player.Wait(2);
    EXPECT_FALSE(player.View("menu_game_result_view"));
    EXPECT_EQ(money(), moneyBefore);

    player.Press("last_game_view", "BackClick");
    player.AwaitView("main_menu_view");
    player.Wait(1);
    EXPECT_FALSE(player.View("last_game_view"));
    // Opening the view again from the menu shows that the result was kept, not just displayed
    // once.
    player.Press("main_menu_view", "LastGameClick");
    player.AwaitView("last_game_view");
}

TEST(Road, ATimeOutInTheMenuReconnectsWithoutAWord) {
    ScriptedPlayer player({.Participants = 2, .Seconds = 5});
    player.ReachMenu();
    auto& network = player.Get<GameCore::Network::Interfaces::INetManager>();
    network.Disconnect();
    player.Await("the end of the connection", [&] { return network.IsDisconnected(); });

    // The connection is really down by now, and the timeout is then reported by hand. Since Await
    // has seen the disconnection, IsConnected below can only mean a new connection.
    network.OnForceNetworkDisconnected(GameCore::Network::DisconnectReason::ServerTimeout);
    player.Wait(5);

    EXPECT_TRUE(network.IsConnected());
    EXPECT_FALSE(player.View("message_box_view"));
    EXPECT_GT(player.PlayMatch("deathmatch").Paid, 0);
}

}
