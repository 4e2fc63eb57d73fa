/*
 * Exercises time keys and the time-ordered deque, the schedulers built on due times, the coroutine
 * dispatchers and the fixed-step updater. Callbacks and routines append letters to one shared
 * string, so a single comparison shows what ran, how often and in which order. Some tests advance
 * the engine loop, while others call DoTime, Do or Update by hand to control each batch.
 */
#include <gtest/gtest.h>

#include <thread>

#include "game/core/flow/fixed_time_update.h"
#include "game/core/flow/routine_dispatcher.h"
#include "game/core/flow/tick_task_scheduler.h"
#include "game/core/flow/utilities_installer.h"
#include "platform/base/loop.h"
#include "platform/di/container.h"
#include "tests/support/log_capture.h"

namespace Utility::Flow {
namespace {

using namespace GameCore::Utilities::TaskSchedulers;
using namespace Routines;
using namespace Schedulers;

// The fixture is itself the tracked owner that callbacks and routines are registered with, so they
// count as owned for as long as the test runs.
class Flow : public testing::Test, public Engine::Tracked {
protected:
    Engine::Callback<> Note(char name) {
        return {this, [this, name] { trace += name; }};
    }

    TaskRoutine Steps(char name, int count, bool failAtEnd = false) {
        // The letter is added in the loop condition, so a routine writes once per resume and count
        // times in all, the last time in the step that ends it. The yielded status does not stop
        // it.
        for (int step = 1; trace += name, step < count; ++step) co_yield TaskStatus::TaskFailed;
        if (failAtEnd) throw Engine::InvalidOperationError("broken");
    }

    TaskRoutine Spawn(IRoutineDispatcher* dispatcher) {
        dispatcher->EnqueueRoutine(this, Steps('n', 1));
        co_return;
    }

    std::string trace;
};

}

TEST(TimeKey, InvalidEqualsItselfAndZerosAreOne) {
    // NaN differs from itself under ==, so comparing the times directly would make the invalid key
    // unequal to itself.
    EXPECT_EQ(TimeKey(0, NAN), TimeKey::Invalid);
    EXPECT_NE(TimeKey(), TimeKey::Invalid);
    // 0.0 and -0.0 are equal but differ in their bits. Their keys must hash alike, here 1 * 397
    // with nothing from the time.
    EXPECT_EQ(TimeKey(1, -0.0f).GetHashCode(), 397);
    EXPECT_EQ(TimeKey::Invalid.ToString(), "[TimeKey: Invalid]");
    EXPECT_EQ(TimeKey(3, 1.5f).ToString(), "[TimeKey: {Id: 3, Time: 1.5}]");
}

TEST(TimeDeque, KeepsTimeOrderAndCountsCancelledKeys) {
    TimeDeque<int> deque;
    deque.Insert(2, 20);
    // Items with the same time keep the order of insertion, so this one lies between 20 and 22.
    const TimeKey cancelled = deque.Insert(2, 21);
    deque.Insert(3, 30);
    deque.Insert(2, 22);
    deque.Insert(1, 10);
    EXPECT_TRUE(deque.TryRemove(cancelled));
    EXPECT_FALSE(deque.TryRemove(cancelled));

    std::vector<int> slots, newer, older, last;
    EXPECT_EQ(deque.ReverseCopyTo(slots), 5);
    // Removal empties the slot but leaves it in place, so the copy shows a 0 between 22 and 20.
    EXPECT_EQ(slots, (std::vector{30, 22, 0, 20, 10, 0, 0, 0}));
    EXPECT_EQ(deque.TakeNewer(2, newer), 5);
    EXPECT_EQ(newer, (std::vector{20, 22, 30}));
    // Four slots go, the cancelled one included, but only three values come out.
    EXPECT_EQ(deque.RemoveOlder(2, older), 4);
    EXPECT_EQ(older, (std::vector{10, 20, 22}));

    // Ids count insertions from 0, so the sixth gets 5 even though an earlier key was cancelled.
    EXPECT_EQ(deque.Insert(4, 40).Id, 5);
    EXPECT_EQ(deque.RemoveNewer(3, last), 2);
    EXPECT_EQ(last, (std::vector{40, 30}));
}

TEST_F(Flow, InstalledSchedulersRunCallbacksInTheirPhaseAndOrder) {
    Di::Container container;
    container.Install<GameCore::Utilities::UtilitiesInstaller>();
    container.Start();
    auto& schedulers = container.Resolve<ITickTaskScheduler>();

    schedulers.Schedule(UpdateType::LateUpdate, 0.1f, Note('L'));
    schedulers.Schedule(UpdateType::Update, 0.2f, Note('b'));
    const TimeKey cancelled = schedulers.Schedule(UpdateType::Update, 0.2f, Note('x'));
    schedulers.Schedule(UpdateType::Update, 0.2f, Note('c'));
    schedulers.Schedule(UpdateType::Update, 0.15f, Note('a'));
    schedulers.Schedule(UpdateType::FixedUpdate, 0, Note('F'));
    schedulers.Schedule(UpdateType::Update, 1, Note('!'));
    EXPECT_TRUE(schedulers.GetScheduler(UpdateType::Update).TryRemove(cancelled));

    // The phase comes before the due time: F runs in the fixed phase, and L runs last although it
    // was due first. Within Update, a is due earliest and b and c keep their order of scheduling.
    // The callback due at 1 has to wait.
    Engine::Loop::Step(0.3f);
    EXPECT_EQ(trace, "FabcL");
    EXPECT_THROW(schedulers.GetScheduler(UpdateType{3}), Engine::IndexOutOfRangeError);
}

TEST_F(Flow, ABatchIsWhatWasDueAtItsStartAndEndsAtAFailure) {
    TaskSchedulerManager scheduler;
    scheduler.Schedule(1, {this, [&] { scheduler.Schedule(0, Note('n')); }});
    scheduler.Schedule(1, Note('a'));
    scheduler.Schedule(1, nullptr);
    scheduler.Schedule(1, Note('x'));

    // The first callback schedules n while the batch is running, so n is left for the next one.
    // The null callback then ends the batch with an exception.
    EXPECT_THROW(scheduler.DoTime(1), Engine::NullReferenceError);
    EXPECT_EQ(trace, "a");
    scheduler.DoTime(1);
    // The x that stood behind the failure is gone and does not run in a later batch.
    EXPECT_EQ(trace, "an");

    TaskSchedulerManagerOf<char> withData;
    withData.Schedule(1, 'd', {this, [this](char data) { trace += data; }});
    withData.DoTime(1);
    EXPECT_EQ(trace, "and");
}

TEST_F(Flow, TheSharedDispatcherIsThePerFrameOneWhateverIsMadeAfterInstalling) {
    Di::Container container;
    container.Install<GameCore::Utilities::UtilitiesInstaller>();
    // Nothing steps this dispatcher here. Had it become the shared one, the routine below would
    // never run and the trace would stay empty.
    const ManualRoutineDispatcher madeBeforeStart;
    container.Start();

    RoutineDispatcher::Enqueue(this, Steps('a', 5));
    Engine::Loop::StepFrames(2);
    EXPECT_EQ(trace, "aa");
}

TEST_F(Flow, TheLastRoutineFillsTheHoleOfOneThatFails) {
    Testing::LogCapture log;
    ManualRoutineDispatcher dispatcher;
    dispatcher.EnqueueRoutine(this, Steps('A', 2));
    dispatcher.EnqueueRoutine(this, Steps('B', 1, true));
    dispatcher.EnqueueRoutine(this, Steps('C', 3));
    dispatcher.EnqueueRoutine(this, Steps('D', 2));

    dispatcher.Do();
    // B ends with an exception, so D, the last in the list, moves into its place and runs in the
    // same pass, before C.
    EXPECT_EQ(std::exchange(trace, ""), "ABDC");
    EXPECT_TRUE(log.HasError("Coroutine exception"));
    dispatcher.Do();
    // A ends in this pass and C, now the last, takes its place, so C runs before D.
    EXPECT_EQ(trace, "ACD");
    dispatcher.Do();
    EXPECT_FALSE(dispatcher.HaveActiveRoutines());
}

TEST_F(Flow, AnEmptyDispatcherTakesARoutineFromAnotherThreadAndStillRefusesToStepItself) {
    Testing::LogCapture log;
    ManualRoutineDispatcher dispatcher;
    dispatcher.Do();
    // The thread is joined before the next Do, so the two threads never use the dispatcher at the
    // same time.
    std::thread([&] { dispatcher.EnqueueRoutine(this, Steps('t', 2)); }).join();
    dispatcher.Do();
    EXPECT_EQ(trace, "t");
    dispatcher.Do();
    EXPECT_EQ(trace, "tt");
    EXPECT_FALSE(dispatcher.HaveActiveRoutines());

    // The dispatcher is passed as a parameter and not captured. The lambda object is gone before
    // the routine first runs, while parameters live on in the coroutine's own frame.
    dispatcher.EnqueueRoutine(this, [](ManualRoutineDispatcher& self) -> TaskRoutine {
        self.Do();
        co_return;
    }(dispatcher));
    dispatcher.Do();
    EXPECT_TRUE(log.HasError("Coroutine exception"));
}

TEST_F(Flow, ARoutineAddedInAStepWaitsAndOneWithoutOwnerNeverRuns) {
    ManualRoutineDispatcher dispatcher;
    // The owner is a temporary that dies at the end of this statement, so the routine is dropped
    // before its first step.
    dispatcher.EnqueueRoutine(Engine::Tracked(), Steps('x', 1));
    dispatcher.EnqueueRoutine(this, Spawn(&dispatcher));
    dispatcher.Do();
    EXPECT_EQ(trace, "");
    EXPECT_TRUE(dispatcher.HaveActiveRoutines());
    dispatcher.Do();
    EXPECT_EQ(trace, "n");
}

TEST_F(Flow, FixedStepsRunAsOwedAndTheBudgetCutsACatchUp) {
    int steps = 0;
    const auto slowStep = [&](float, float) {
        ++steps;
        // A step costs 0.1 seconds on the virtual clock, which lets the time budget below run out
        // without any real waiting.
        Engine::Time::Spend(0.1);
    };
    auto update = FixedTimeUpdate::TimeStepUpdate({this, slowStep}, 0.5f);
    update.Update(0);
    EXPECT_EQ(steps, 0);
    update.Update(1.25f);
    // Part of an interval is enough for a step: 1.25 seconds cover the steps at 0, 0.5 and 1.
    EXPECT_EQ(steps, 3);

    update.SetMaxAllowedTimeStep(0.05f);
    update.Update(1);
    // Two steps are owed, at 1.5 and 2, but the first uses up the budget of 0.05. The second is
    // kept and not lost, and runs on the next update even though no time is added.
    EXPECT_EQ(steps, 4);
    update.Update(0);
    EXPECT_EQ(steps, 5);
    EXPECT_THROW(FixedTimeUpdate::TimeStepUpdate({this, slowStep}, 0), Engine::ArgumentError);
    EXPECT_THROW(FixedTimeUpdate::UpdatePerSecond(nullptr, 2), Engine::ArgumentError);
}

}
