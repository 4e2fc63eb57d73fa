/*
 * Runs a tween control over a component that merely stores a float, to check when scheduled
 * changes run, how long they last and what gets reported. The fixture writes each completed change
 * into Events as its step and change numbers, and the end of the run as "all". Tests schedule
 * changes, call Run() and then advance the loop by hand.
 */
#include "game/ui/routes/tweens/tween_control.h"

#include <gtest/gtest.h>

#include "platform/base/format.h"
#include "platform/base/loop.h"
#include "tests/support/log_capture.h"

namespace GameCore::UserInterfaceFramework::TweenAnimation {

struct Dial : Engine::Component {
    float Value = -1;
};

class DialControl : public Control::TweenControlBase<Dial, Data::AlphaChangeInfo> {
    // The getter holds its own copy of the change, since the tween calls it after this reference
    // may have gone.
    Tweens::Tween ConstructChange(Dial& dial, const Data::AlphaTweenData& change) override {
        return Tweens::To(
            &dial, [change] { return change.Source(); }, [&dial](float value) { dial.Value = value; }, change.Target(),
            change.TweenSettings().Duration());
    }
};

struct TweenRuns : testing::Test {
    TweenRuns() {
        Runner->ChangeComplete.Add(&Log,
                                   [this](int step, int change) { Events += Engine::Format("{0}{1} ", step, change); });
        Runner->FullComplete.Add(&Log, [this] { Events += "all"; });
    }

    // Each change takes 1 + 0.25 + 0.5 = 1.75 seconds with its delays.
    static Data::AlphaChangeInfo ThreeChanges() {
        const Data::TweenSettingsData settings(1, Tweens::Ease::Linear, 0.25f, 0.5f);
        return {2, 0.125f, {{0, 1, settings}, {1, 2, settings}, {2, 3, settings}}};
    }

    Testing::LogCapture Log;
    Engine::Ref<Dial> Target = Engine::Node::Create()->AddComponent<Dial>();
    Engine::Ref<DialControl> Runner = Target->GetNode().AddComponent<DialControl>();
    std::string Events;
};

TEST_F(TweenRuns, StepsStartTogetherAndLastTheirDelaysAndChanges) {
    Runner->ScheduleChanges({ThreeChanges(), {0, 0, {{5, 6}}}});
    // The longer step decides: 2 at the start, 5.25 for three changes and 0.25 for the two gaps
    // make 7.5, so RunFor(8) passes the end. The short second step reports first, as "10".
    EXPECT_FLOAT_EQ(Runner->Run().Duration(), 2 + 3 * 1.75f + 2 * 0.125f);
    EXPECT_TRUE(Runner->ChangesIsEmpty());
    Engine::Loop::RunFor(8);
    EXPECT_EQ(Events, "10 00 01 02 all");
    EXPECT_EQ(Target->Value, 3);
}

TEST_F(TweenRuns, ForcedChangeCompletesWhileTheRunIsBuiltAndOnlyOnce) {
    Data::AlphaChangeInfo info = ThreeChanges();
    info.SwitchForce(1, true);
    Runner->ScheduleChanges({info});
    Runner->Run();
    // No loop time has passed, so the event came from Run() itself. The flag is cleared through
    // `info` too, although a copy was scheduled.
    EXPECT_EQ(Events, "01 ");
    EXPECT_FALSE(info.Changes()[1].IsForce());
    EXPECT_THROW(info.SwitchForce(1, 3, true), Engine::OverflowError);
}

TEST_F(TweenRuns, EndingEarlyNeverReportsTheWholeRun) {
    Runner->ScheduleChanges({ThreeChanges()});
    Runner->Run();
    Runner->ScheduleChanges({ThreeChanges()});
    Runner->Run();
    Runner->ForceComplete();
    Engine::Loop::RunFor(8);
    // Two runs were started, yet one set of changes is reported and no "all": the replaced run
    // stays silent.
    EXPECT_EQ(Events, "00 01 02 ");
    EXPECT_TRUE(Log.Warnings.empty());
    Runner->ForceComplete();
    EXPECT_TRUE(Log.HasWarning("Tween sequence can't be complete"));
}

}
