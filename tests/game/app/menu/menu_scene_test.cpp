#include <gtest/gtest.h>

#include "game/data/account/authorization_data_context.h"
#include "game/data/root_data_context.h"
#include "tests/support/game/player/scripted_player.h"

namespace {

using Testing::ScriptedPlayer;

// The menu holds the account by moving the server time on by three minutes, once at its start and then every three
// minutes.
TEST(MenuScene, TheServerTimeMovesOnEveryThreeMinutesInTheMenu) {
    ScriptedPlayer player({.Participants = 2, .Seconds = 5});
    player.ReachMenu();
    player.Wait(1);
    const auto& authorization = ScriptedPlayer::Get<GameLayer::DataContexts::DataContext>().AuthorizationDataContext();
    const auto start = authorization.ServerTime();

    player.Wait(170);
    EXPECT_EQ(authorization.ServerTime(), start);
    player.Wait(15);
    EXPECT_EQ(authorization.ServerTime() - start, std::chrono::seconds(180));
}

}
