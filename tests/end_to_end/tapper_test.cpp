/*
 * Lets a seeded tapper play 300 game seconds per seed, and passes only if it reports no fault,
 * lasts the full time and gets through at least 15 views, the main menu among them.
 */
#include "tests/support/game/player/tapper.h"

#include <gmock/gmock.h>

namespace {

class RandomTaps : public testing::TestWithParam<int> {};

TEST_P(RandomTaps, LeaveNoScreenWithoutAWayOutAndLogNoError) {
    constexpr float GameSeconds = 300;
    Testing::Tapper tapper({.Seed = GetParam()});
    const Testing::TapperReport report = tapper.Run(GameSeconds);

    // Joined only for the failure message, so that a fault can be followed back through the
    // actions before it.
    std::string trail;
    for (const std::string& action : tapper.Trail()) trail += "\n  " + action;
    EXPECT_EQ(report.Fault, "") << "after" << trail;
    EXPECT_GE(report.GameSeconds, GameSeconds);
    EXPECT_THAT(report.Views, testing::Contains("main_menu_view"));
    EXPECT_GE(report.Views.size(), 15u) << "the taps did not get round";
}

INSTANTIATE_TEST_SUITE_P(Tapper, RandomTaps, testing::Values(1, 2));

}
