/*
 * Tests the lobby controller's user count checks in a session with a single user, and its helper
 * that disposes a timer and clears the caller's pointer.
 */
#include "game/gameplay/modes/controllers/lobby_controller.h"
#include "game/gameplay/modes/configs/game_mode_info.h"
#include "tests/support/game/session_rig.h"

namespace GameLayer::Network {
namespace {

class LobbyControllers : public Testing::SessionRig {};

// Neither requirement passes below its count, and each passes on reaching it.
TEST_F(LobbyControllers, CountTheUsersAgainstTheConfig) {
    auto& session = Join("1").Session();
    ASSERT_EQ(session.UserCount(), 1);

    const GameCore::SessionModes::Lobby::LobbyConfig twoToSixteen;
    const SimpleLobbyController waiting(session, twoToSixteen);
    // Ready even though the minimum is not met, so this status can't stand in for
    // CheckMinRequirements.
    EXPECT_TRUE(waiting.ReadyStatus());
    EXPECT_FALSE(waiting.CheckMinRequirements());
    EXPECT_FALSE(waiting.CheckMaxRequirements());

    // The mode hands out its lobby config by a base type; if it were of another type, the
    // reference cast would throw and end the test here.
    const auto& oneToSixteen =
        dynamic_cast<const GameCore::SessionModes::Lobby::LobbyConfig&>(session.GameModeInfo().LobbyConfig());
    ASSERT_EQ(oneToSixteen.MinPlayers(), 1);
    const SimpleLobbyController enough(session, oneToSixteen);
    EXPECT_TRUE(enough.CheckMinRequirements());
    EXPECT_FALSE(enough.CheckMaxRequirements());
}

// Only a running timer is disposed and forgotten; one disposed already stays in place.
TEST_F(LobbyControllers, ResetOnlyARunningTimer) {
    auto& time = Join("1").Session().NetworkTimeManager();
    SimpleLobbyController::TimerPtr none;
    EXPECT_FALSE(SimpleLobbyController::TryResetTimer(none));
    EXPECT_EQ(none, nullptr);

    auto running = time.CreateNetworkTimer(7, time.GetNetTime());
    // A second pointer keeps the timer reachable, since the reset clears the first and the
    // disposal could not be checked otherwise.
    const auto made = running;
    EXPECT_TRUE(SimpleLobbyController::TryResetTimer(running));
    EXPECT_EQ(running, nullptr);
    EXPECT_TRUE(made->IsDisposed());
    SimpleLobbyController::TimerPtr left;
    // The time manager has forgotten the timer too, which leaves number 7 free for the next one.
    EXPECT_FALSE(time.TryGetTimer(7, left));

    auto disposed = time.CreateNetworkTimer(7, time.GetNetTime());
    disposed->Dispose();
    const auto kept = disposed;
    EXPECT_FALSE(SimpleLobbyController::TryResetTimer(disposed));
    EXPECT_EQ(disposed, kept);
}

}
}
