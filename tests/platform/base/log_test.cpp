#include <gmock/gmock.h>

#include <thread>

#include "platform/base/log.h"
#include "platform/base/log_throttle.h"
#include "platform/base/loop.h"
#include "tests/support/log_capture.h"

namespace {

using Engine::Log::Throttle;

TEST(LogThrottle, WritesABurstThenItsRateAndCountsTheRest) {
    const Testing::LogCapture log;
    double now = 100;
    Throttle throttle("Refused rooms", {.Burst = 3, .LinesPerMinute = 6, .SummarySeconds = 30}, [&] { return now; });

    int written = 0;
    for (int i = 0; i < 1000; ++i) written += throttle.Warning("refused " + std::to_string(i));
    EXPECT_EQ(written, 3);
    EXPECT_EQ(throttle.HeldBack(), 997);

    // Six a minute: one line every ten seconds, and the count once the summary is due.
    now += 10;
    EXPECT_TRUE(throttle.Warning("refused again"));
    EXPECT_FALSE(throttle.Warning("refused again"));
    throttle.Report();
    EXPECT_FALSE(log.HasWarning("more in"));
    now += 20;
    throttle.Report();
    EXPECT_THAT(log.Warnings, testing::Contains("Refused rooms: 998 more in 30 s"));
    EXPECT_EQ(throttle.HeldBack(), 0);
    EXPECT_EQ(log.Warnings.size(), 5u);

    // A quiet spell gives back the burst, and no more than it.
    now += 3600;
    written = 0;
    for (int i = 0; i < 10; ++i) written += throttle.Warning("refused");
    EXPECT_EQ(written, 3);
    throttle.ReportNow();
    EXPECT_THAT(log.Warnings, testing::Contains("Refused rooms: 7 more in 0 s"));
}

TEST(LogThrottle, TheSummaryTakesTheMostSevereKindHeldBackAndLongLinesAreCut) {
    const Testing::LogCapture log;
    double now = 0;
    Throttle throttle("Backend", {.Burst = 1, .LinesPerMinute = 0, .SummarySeconds = 1}, [&] { return now; });
    throttle.Warning("first");
    throttle.Warning("second");
    throttle.Error("third");
    now = 2;
    throttle.Report();
    EXPECT_THAT(log.Errors, testing::ElementsAre("Backend: 2 more in 2 s"));

    Throttle("Long lines").Warning(std::string(100'000, 'x'));
    EXPECT_EQ(log.Warnings.back().size(), Engine::Log::ThrottleRate::MaxLineBytes);
}

TEST(LogThrottle, LinesFromOtherThreadsDoNotPileUpWhileNoFrameRuns) {
    const Testing::LogCapture log;
    Engine::Log::SetConsoleLevel(Engine::LogType::Error);
    std::thread([] {
        for (int i = 0; i < 100'000; ++i) Engine::Log::Message("from a worker");
    }).join();
    Engine::Loop::Step();
    EXPECT_GT(log.Messages.size(), 0u);
    EXPECT_LE(log.Messages.size(), 4096u);

    // Once they are taken, the next ones arrive again.
    std::thread([] { Engine::Log::Message("later"); }).join();
    Engine::Loop::Step();
    EXPECT_EQ(log.Messages.back(), "later");
    Engine::Log::SetConsoleLevel(Engine::LogType::Warning);
}

}
