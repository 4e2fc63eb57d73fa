#include <gtest/gtest.h>

#include <limits>

#include "platform/base/pace.h"

namespace {

using Engine::Pace;

TEST(Pace, LetsABurstThroughThenOneEachIntervalAndRestsWhenAllIsEarnedBack) {
    // Twenty, then one every five minutes, in Unix milliseconds.
    const double start = 1'700'000'000'123, interval = 300'000;
    Pace pace(20, interval, start);
    int taken = 0;
    while (pace.Take(start)) ++taken;
    EXPECT_EQ(taken, 20);
    EXPECT_FALSE(pace.Allows(start + interval - 1));
    EXPECT_TRUE(pace.Allows(start + interval));

    // Taken a millisecond late, the next is still due on its own millisecond: nothing is lost to rounding.
    EXPECT_TRUE(pace.Take(start + interval + 1));
    EXPECT_FALSE(pace.Take(start + 2 * interval - 1));
    EXPECT_TRUE(pace.Take(start + 2 * interval));

    // What is counted beyond the allowance is earned back before anything else.
    for (int i = 0; i < 3; ++i) pace.Count(start + 2 * interval);
    EXPECT_FALSE(pace.Allows(start + 6 * interval - 1));
    EXPECT_TRUE(pace.Allows(start + 6 * interval));

    // Rested once the whole burst is back, and no more than the burst after a long wait.
    EXPECT_FALSE(pace.IsRested(start + 25 * interval - 1));
    EXPECT_TRUE(pace.IsRested(start + 25 * interval));
    taken = 0;
    while (pace.Take(start + 1000 * interval)) ++taken;
    EXPECT_EQ(taken, 20);
}

TEST(Pace, AnInfiniteIntervalGivesTheBurstAndNoMore) {
    Pace pace(3, std::numeric_limits<double>::infinity(), 10);
    EXPECT_TRUE(pace.IsRested(10));
    EXPECT_TRUE(pace.Take(10));
    EXPECT_TRUE(pace.Take(20));
    EXPECT_TRUE(pace.Take(1e9));
    EXPECT_FALSE(pace.Take(1e12));
    EXPECT_FALSE(pace.IsRested(1e15));
}

TEST(Pace, CountsACostAndLetsThroughOnlyWhatTheAllowanceCovers) {
    // Bytes: a burst of 1000, and 100 more a second.
    Pace pace(1000, 0.01, 0);
    EXPECT_DOUBLE_EQ(pace.Available(0), 1000);
    EXPECT_TRUE(pace.Take(0, 600));
    EXPECT_FALSE(pace.Take(0, 500));
    EXPECT_DOUBLE_EQ(pace.Available(0), 400);
    EXPECT_TRUE(pace.Allows(1, 500));

    // Counted beyond the burst, it is owed: nothing is allowed until it is earned back.
    pace.Count(1, 1500);
    EXPECT_DOUBLE_EQ(pace.Available(1), -1000);
    EXPECT_DOUBLE_EQ(pace.Available(11), 0);
    EXPECT_FALSE(pace.Allows(11.99, 100));
    EXPECT_TRUE(pace.Allows(12, 100));
    EXPECT_TRUE(pace.IsRested(21));
    EXPECT_DOUBLE_EQ(pace.Available(100), 1000);
}

}
