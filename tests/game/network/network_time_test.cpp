/*
 * Schedules an action through a LocalTimer and checks that disposing of the timer still cancels it
 * after the NetworkTimeManager it was built with is destroyed.
 */
#include <gtest/gtest.h>

#include <optional>

#include "game/core/flow/tick_task_scheduler.h"
#include "game/network/core/network_time_manager.h"

namespace GameCore::Network::Implementation::TimeManagement {
namespace {

using Utilities::TaskSchedulers::UpdateType;

struct StillClock final : NetworkTime::IRemoteTime {
    double GetTime() const override { return 100; }
};

TEST(LocalTimers, DisposalCancelsTheirActionsAlsoAfterTheirManagerHasGone) {
    Utilities::TaskSchedulers::LateTickableTaskScheduler late;
    Utilities::TaskSchedulers::TickableTaskScheduler frame;
    Utilities::TaskSchedulers::FixedTickableTaskScheduler fixed;
    Utilities::TaskSchedulers::TickTaskScheduler schedulers(late, frame, fixed);
    StillClock clock;

    // The optional lets the test destroy the manager while the timer built on it lives on.
    std::optional<NetworkTimeManager> manager(std::in_place, schedulers, clock);
    LocalTimer timer(schedulers, *manager, 7, 0);
    Engine::Tracked owner;
    const auto key = timer.Schedule(UpdateType::Update, 50, {&owner, [] {}});
    // Without this check the last one would pass even if nothing had been scheduled. No scheduler
    // is ticked here, so the action cannot leave by running.
    ASSERT_TRUE(frame.Contains(key));
    manager.reset();
    timer.Dispose();
    EXPECT_FALSE(frame.Contains(key));
}

}
}
