#include <fcntl.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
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

// Standard error that nobody reads: a pipe that is full, until `Drain`.
class StalledStandardError {
public:
    StalledStandardError() {
        EXPECT_EQ(pipe(_pipe), 0);
        _saved = dup(STDERR_FILENO);
        dup2(_pipe[1], STDERR_FILENO);
        fcntl(_pipe[1], F_SETFL, O_NONBLOCK);
        const std::string block(4096, 'x');
        while (write(_pipe[1], block.data(), block.size()) > 0) {
        }
        fcntl(_pipe[1], F_SETFL, 0);
        fcntl(_pipe[0], F_SETFL, O_NONBLOCK);
    }
    ~StalledStandardError() {
        dup2(_saved, STDERR_FILENO);
        for (const int fd : {_saved, _pipe[0], _pipe[1]}) close(fd);
    }

    void Drain() {
        char block[4096];
        while (read(_pipe[0], block, sizeof block) > 0) {
        }
    }

private:
    int _pipe[2] = {-1, -1};
    int _saved = -1;
};

// A line is written after the throttle has decided, so that a sink that stalls holds up only the thread whose line
// it is, and not those that are only counted.
TEST(LogThrottle, ThreadsThatOnlyCountALineDoNotWaitForAStalledSink) {
    std::future<double> counting;
    std::future_status counted;
    {
        StalledStandardError standardError;
        std::atomic<int> clockReads = 0;
        Throttle throttle("Stalled", {.Burst = 1, .LinesPerMinute = 0, .SummarySeconds = 1e9}, [&] {
            ++clockReads;
            return 0.0;
        });
        std::thread writer([&] { throttle.Error("the line that the sink holds up"); });
        // The writer reads the clock once it has its turn, and then writes.
        while (clockReads < 2) std::this_thread::yield();
        counting = std::async(std::launch::async, [&] {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < 1000; ++i) throttle.Error("counted");
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
        counted = counting.wait_for(std::chrono::seconds(5));

        std::atomic<bool> written = false;
        std::thread reader([&] {
            while (!written) standardError.Drain();
        });
        writer.join();
        written = true;
        reader.join();
        counting.wait();
        EXPECT_EQ(throttle.HeldBack(), 1000);
    }
    EXPECT_TRUE(counted == std::future_status::ready)
        << "the thread that only counts waited " << counting.get() << " s, as long as the sink was stalled";
}

// A listener that writes through the throttle whose line it hears, on the thread that wrote it, is given its turn.
// In a child process that an alarm ends, so that a deadlock fails the test rather than hangs it.
TEST(LogThrottleDeathTest, AListenerThatWritesThroughTheThrottleItHearsReturns) {
    EXPECT_EXIT(
        {
            alarm(10);
            const Engine::Tracked listener;
            Throttle throttle("Echoes");
            bool echoed = false;
            Engine::Log::Received().Add(&listener, [&](const std::string& text, const std::string&, Engine::LogType) {
                if (text == "heard") echoed = throttle.Warning("echo");
            });
            throttle.Warning("heard");
            std::_Exit(echoed ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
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
