/*
 * Checks that events, references, routines and loop hooks stop when the object they belong to
 * goes. Listeners append their letter to one string, so its text shows who was called and in what
 * order. Loop, Time and Audience are shared by the whole program; hooks therefore belong to
 * objects local to a test, and ResetAll separates the rounds of a test that plays several. Most
 * tests move time by stepping the loop themselves, and only those on the real clock depend on the
 * machine's speed.
 */
#include <gmock/gmock.h>

#include <thread>

#include "platform/base/audience.h"
#include "platform/base/errors.h"
#include "platform/base/loop.h"
#include "platform/base/routine.h"
#include "tests/support/log_capture.h"

namespace Engine {
namespace {

// Being Tracked is what lets others notice its end. It only refers to the string, which therefore
// has to be declared before it and outlive it.
struct Listener : Tracked {
    Listener(std::string& heard, char name) : heard(heard), name(name) {}
    void Hear() { heard += name; }

    Routine Wait(float seconds) {
        // Writes '.' when the routine finishes or is stopped. It is tied to the listener, so
        // nothing is written once the listener itself is gone.
        const Finally cleanUp(this, [this] { heard += '.'; });
        Hear();
        co_await Seconds(seconds);
        Hear();
    }

    Routine FailLater() {
        // Waits first, so that the failure comes out of a later frame and not out of Start.
        co_await NextFrame();
        throw InvalidOperationError("inner");
    }

    Routine Nest() {
        co_await Wait(0);
        // The exception passes through here and ends Nest too, so the Hear below is not reached.
        co_await FailLater();
        Hear();
    }

    std::string& heard;
    char name;
};

TEST(Event, CallsASnapshotAndSkipsWhatIsGone) {
    std::string heard;
    Listener a(heard, 'a'), b(heard, 'b'), late(heard, 'l'), disposed(heard, 'd');
    auto doomed = std::make_unique<Listener>(heard, 'x');
    Event<> event;
    Subscription subscription;
    event.Add(doomed.get(), [&] {
        doomed.reset();
        // A removal during a call counts from the next call on: b is still in the snapshot and is
        // heard once more.
        event.Remove(&b, &Listener::Hear);
        event.Add(&late, &Listener::Hear);
        // Unlike Remove, disposing works at once, so 'd' is not heard even in the running call.
        subscription.Dispose();
    });
    event.Add(&a, &Listener::Hear);
    event.Add(doomed.get(), &Listener::Hear);
    event.Add(&b, &Listener::Hear);
    subscription = event.Add(&disposed, &Listener::Hear);

    event();
    // The second handler of doomed is skipped because its owner died in the first one, and late
    // was added after the snapshot. Taking the text out leaves heard empty for the second call.
    EXPECT_EQ(std::exchange(heard, ""), "ab");
    event();
    EXPECT_EQ(heard, "al");
}

TEST(Event, AHandlerMayDestroyTheEvent) {
    std::string heard;
    Listener listener(heard, 'a');
    auto event = std::make_unique<Event<>>();
    // Destroys the event while it is calling its handlers. The next handler is still called, so
    // the running call can't depend on the event itself.
    event->Add(&listener, [&] { event.reset(); });
    event->Add(&listener, &Listener::Hear);
    event->Invoke();
    EXPECT_EQ(heard, "a");
}

TEST(Event, HeardAgainAfterItsLastHandlerWentAndANewOneCame) {
    std::string heard;
    Listener a(heard, 'a');
    Event<> event;
    event();
    event.Add(&a, &Listener::Hear);
    event.Remove(&a, &Listener::Hear);
    // Calls an event whose only handler has been removed, which must neither call it nor spoil the
    // list for the next one.
    event();
    event.Add(&a, &Listener::Hear);
    event();
    EXPECT_EQ(heard, "a");
}

// A cleared event keeps its list for the handlers to come; one that is added while a cleared handler is let go stays.
TEST(Event, ClearingDropsEveryHandlerButOneAddedMeanwhile) {
    std::string heard;
    Listener a(heard, 'a'), b(heard, 'b');
    Event<> event;
    // Holds no object, only a deleter, which runs when the last copy goes and adds b at that
    // moment.
    std::shared_ptr<void> addsWhenLetGo(nullptr, [&](void*) { event.Add(&b, &Listener::Hear); });
    event.Add(&a, [&heard, addsWhenLetGo] { heard += 'x'; });
    // Leaves the handler with the last copy, so that the deleter runs inside Clear. Otherwise
    // nothing would be added there.
    addsWhenLetGo.reset();
    event.Add(&a, &Listener::Hear);
    event();
    event.Clear();
    event();
    event.Clear();
    event();
    event.Add(&a, &Listener::Hear);
    event();
    // "xa" from the first call, 'b' from the handler added during Clear, nothing after the second
    // Clear, then 'a'.
    EXPECT_EQ(heard, "xaba");
}

struct Part {
    virtual ~Part() = default;
};

// Part is not Tracked, so a reference to it can learn of its end only through the Listener side.
struct Whole : Listener, Part {
    using Listener::Listener;
};

struct Counter : Tracked {
    virtual void Count(int amount, int& total) { total += amount; }
};

// Its counter lies after another base, so that calling a counter's method on it has to find the counter first.
struct Doubler : Part, Counter {
    // Counts double, so that the total tells which override ran.
    void Count(int amount, int& total) override { total += 2 * amount; }
    void Note(const std::string& text) const { notes += text; }
    mutable std::string notes;
};

TEST(Event, AMethodGetsTheArgumentsAndIsCalledAsTheObjectsOwn) {
    Counter counter;
    Doubler doubler;
    Event<int, int&> counted;
    counted.Add(&counter, &Counter::Count);
    counted.Add(&doubler, &Counter::Count);
    int total = 0;
    counted(3, total);
    // 3 from the counter and 6 from the doubler, both added to the caller's own variable. Calling
    // the base version on both would give 6.
    EXPECT_EQ(total, 9);

    const Doubler& constant = doubler;
    Event<std::string> noted;
    noted.Add(&constant, &Doubler::Note);
    noted("x");
    // The handler is found again by its object and method, so "y" is not noted.
    noted.Remove(&constant, &Doubler::Note);
    noted("y");
    EXPECT_EQ(doubler.notes, "x");
}

// A handler's memory is kept for the next one, from any thread; what the handler held goes when it does.
TEST(Event, AHandlerLetGoLeavesItsMemoryAndNothingElse) {
    std::string heard;
    Listener a(heard, 'a'), b(heard, 'b');
    Event<> event;
    const auto held = std::make_shared<int>();
    event.Add(&a, [&heard, held] { heard += 'x'; });
    event.Add(&a, &Listener::Hear);
    event();
    event.Clear();
    // Only the local pointer is left: Clear destroyed the handler's copy although the memory is
    // kept.
    EXPECT_EQ(held.use_count(), 1);

    // Joined at once, so two threads never use the event at the same time. Each round adds "byy":
    // both handlers, then only the second after b is removed.
    std::thread([&] {
        for (int round = 0; round < 3; ++round) {
            event.Add(&b, &Listener::Hear);
            event.Add(&a, [&heard] { heard += 'y'; });
            event();
            event.Remove(&b, &Listener::Hear);
            event();
            event.Clear();
        }
    }).join();
    event.Add(&b, &Listener::Hear);
    event();
    EXPECT_EQ(heard, "xabyybyybyyb");

#ifndef __SANITIZE_ADDRESS__
    void* block = Detail::TakeSpareBlock(100);
    Detail::GiveSpareBlock(block, 100);
    // 100 and 112 bytes share one size of block, so the block just given back serves the larger
    // request. A block goes back with the size it was taken with.
    void* again = Detail::TakeSpareBlock(112);
    EXPECT_EQ(again, block);
    Detail::GiveSpareBlock(again, 112);
#endif
}

TEST(Ref, ASharedRefEndsWithItsTarget) {
    std::string heard;
    auto whole = std::make_unique<Whole>(heard, 'w');
    const Ref<Listener> listener = whole.get();
    // Points to the Part but lives as long as the listener's target.
    const Ref<Part> part = listener.Share<Part>(whole.get());
    EXPECT_EQ(part.Get(), static_cast<Part*>(whole.get()));
    EXPECT_FALSE(listener.Share<Part>(nullptr));
    whole.reset();
    EXPECT_FALSE(part);
    // A reference whose target is gone throws instead of handing out a dangling pointer.
    EXPECT_THROW(part.operator->(), NullReferenceError);
}

TEST(Routine, EndsByItselfByItsHandleOrWithItsOwner) {
    std::string heard;
    Listener finishes(heard, 'f'), stopped(heard, 's');
    auto dies = std::make_unique<Listener>(heard, 'd');
    const RoutineHandle finishing = Start(&finishes, finishes.Wait(1));
    RoutineHandle stopping = Start(&stopped, stopped.Wait(1));
    Start(dies.get(), dies->Wait(1));
    // Start runs a routine at once up to its first wait, before any frame.
    EXPECT_EQ(heard, "fsd");

    stopping.Dispose();
    dies.reset();
    Loop::RunFor(0.9f);
    // One '.' for two ended routines: the stopped one cleans up, the one whose owner died does
    // not. After 0.9 of 1 second the third still waits.
    EXPECT_EQ(heard, "fsd.");
    Loop::RunFor(0.2f);
    EXPECT_EQ(heard, "fsd.f.");
    EXPECT_TRUE(finishing.IsDone());
}

TEST(Routine, AnInnerFailureEndsOnlyThatRoutine) {
    Testing::LogCapture log;
    std::string heard;
    Listener outer(heard, 'o'), other(heard, 'x');
    Start(&outer, outer.Nest());
    Start(&other, other.Wait(0.5f));
    Loop::RunFor(1);
    // "ox" comes from the two starts, "o." from the inner Wait as it ends, and "x." from the other
    // routine, which the failure did not touch.
    EXPECT_EQ(heard, "oxo.x.");
    EXPECT_THAT(log.Errors, testing::ElementsAre("InvalidOperationError: inner"));
}

TEST(Loop, HooksRunByOrderThenAsAddedUntilDisposedOrTheirOwnerGoes) {
    std::string heard;
    auto early = std::make_unique<Listener>(heard, 'e');
    Listener late(heard, 'l'), other(heard, 'o');
    // Declared before the hook that disposes it, as its lambda refers to it.
    Subscription second;
    Subscription first = Loop::On(Phase::Update, &late, [&] {
        late.Hear();
        second.Dispose();
        // Added during its phase: first runs in the next frame, after the hooks of its order.
        if (heard.size() == 2) Loop::On(Phase::Update, &other, [&] { other.Hear(); });
    });
    second = Loop::On(Phase::Update, &other, [&] { other.Hear(); });
    // Added last but with order -1, so it runs before the two hooks of the default order.
    Loop::On(
        Phase::Update, early.get(), [&] { early->Hear(); }, -1);
    Loop::Step();
    // The second hook was disposed by the one before it in the same phase, so its 'o' is missing.
    EXPECT_EQ(heard, "el");

    early.reset();
    Loop::Step();
    // With early gone, 'l' is the third letter, so no further hook is added; 'o' comes from the
    // hook added in the first frame.
    EXPECT_EQ(heard, "ello");
    first.Dispose();
    Loop::Step();
    EXPECT_EQ(heard, "elloo");
}

// Frames with nothing posted come between, and an action posts the next one from inside its run.
TEST(Loop, PostedActionsRunInTheNextFrameFromAnyThreadAndOnlyWhileTheirOwnerLives) {
    std::string heard;
    Listener owner(heard, 'o');
    auto gone = std::make_unique<Listener>(heard, 'g');
    Loop::Step();
    std::thread([&] {
        Loop::Post(&owner, [&] {
            owner.Hear();
            // Posted while the posted actions are running, so it waits for the following frame
            // instead of joining this one.
            Loop::Post(&owner, [&] { heard += '+'; });
        });
        Loop::Post(gone.get(), [&] { heard += '!'; });
    }).join();
    // The owner goes after posting but before the frame, so the '!' is dropped.
    gone.reset();
    EXPECT_EQ(heard, "");
    Loop::Step();
    EXPECT_EQ(heard, "o");
    Loop::Step();
    EXPECT_EQ(heard, "o+");
    Loop::StepFrames(2);
    Loop::Post(&owner, [&] { owner.Hear(); });
    Loop::Step();
    EXPECT_EQ(heard, "o+o");
}

TEST(Loop, FixedStepsFollowTheClockAndAFailingHookStopsNothing) {
    Testing::LogCapture log;
    int steps = 0, frames = 0;
    // Counts a step only if the time seen inside it is the fixed one, so a wrong delta would lower
    // the count.
    Loop::On(Phase::FixedUpdate, &log, [&] { steps += Time::Delta() == Time::FixedDelta(); });
    Loop::On(Phase::Update, &log, [&] { ++frames; });
    // Order -1 puts the failing hook before the frame counter, which must still reach 2.
    Loop::On(
        Phase::Update, &log, [] { throw InvalidOperationError(); }, -1);
    Loop::StepFrames(2, 0.105f);
    // Two frames make 0.21 seconds. Ten steps fit a fixed step of 0.02, as 0.21 / 0.02 is 10.5,
    // and the half step over keeps rounding from changing the result.
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(frames, 2);
    // One error for each frame: a hook that throws stays and is called again.
    EXPECT_EQ(log.Errors.size(), 2u);
}

// Frames are drawn while it lives, as while the graphics device is open, by cameras that see nothing.
struct Drawn {
    explicit Drawn(bool drawing) {
        if (drawing) Audience::SetSight([](const Bounds&, int, float) { return false; });
    }
    // Takes the sight away even if none was set, so that no later test draws by accident.
    ~Drawn() { Audience::SetSight(nullptr); }
};

// The frames and fixed steps of a stretch of the real clock, after the first frame, which starts it.
struct Paced {
    int frames = 0, steps = 0, framesWithoutStep = 0;
};

// Plays until at least the given number of fixed steps has run; a single frame may run several and
// pass it. The hook and the sight end with this function, but the target rate and the clock stay
// set.
Paced PlayOnTheRealClock(int targetFrameRate, bool drawing, int steps) {
    const Drawn drawn(drawing);
    Loop::SetTargetFrameRate(targetFrameRate);
    Time::UseRealClock();
    std::string heard;
    Listener owner(heard, 'o');
    int stepsOfFrame = 0;
    Loop::On(Phase::FixedUpdate, &owner, [&] { ++stepsOfFrame; });
    // Starts the clock and is not counted; whatever steps it ran are cleared at the top of the
    // loop.
    Loop::Step();
    Paced paced;
    while (paced.steps < steps) {
        stepsOfFrame = 0;
        Loop::Step();
        ++paced.frames;
        paced.steps += stepsOfFrame;
        paced.framesWithoutStep += stepsOfFrame == 0;
    }
    return paced;
}

TEST(Loop, OnTheRealClockAFrameThatDrawsNothingRunsAFixedStepEachTime) {
    for (const int target : {-1, 60, 240}) {
        const Paced paced = PlayOnTheRealClock(target, false, 25);
        EXPECT_EQ(paced.framesWithoutStep, 0) << "target " << target;
        EXPECT_LE(paced.frames, paced.steps) << "target " << target;
        // Puts the shared loop and clock back before the next target.
        ResetAll();
    }
}

TEST(Loop, OnTheRealClockADrawnFrameKeepsItsTargetRate) {
    const Paced paced = PlayOnTheRealClock(240, true, 10);
    // Near five frames for each step, less what a busy machine takes.
    EXPECT_GT(paced.frames, paced.steps);
    EXPECT_GT(paced.framesWithoutStep, 0);
}

TEST(Loop, TheVirtualClockTakesWhatEachFrameIsGivenDrawnOrNot) {
    for (const bool drawing : {false, true}) {
        // Each round counts frames and time from zero.
        ResetAll();
        const Drawn drawn(drawing);
        Loop::SetTargetFrameRate(60);
        std::string heard;
        Listener owner(heard, 'o');
        int steps = 0;
        Loop::On(Phase::FixedUpdate, &owner, [&] { ++steps; });
        Loop::StepFrames(23, 1.0f / 240);
        EXPECT_EQ(Time::FrameCount(), 23);
        EXPECT_NEAR(Time::RealSeconds(), 23.0 / 240, 1e-6);
        // 23 frames of 1/240 make about 0.096 seconds, which is four steps of 0.02 and a rest.
        // Frames stretched to the target of 60 would make 0.38 seconds and far more steps.
        EXPECT_EQ(steps, 4);
    }
}

}
}
