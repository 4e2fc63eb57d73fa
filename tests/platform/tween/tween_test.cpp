/*
 * Plays tweens and sequences on one float, a string and a node, and checks values and callbacks
 * after a set number of frames. The fixture's Slide makes a linear tween of Value, Mark makes a
 * callback that adds a letter to Marks, and Quarters moves time on. Expected values therefore
 * follow from straight lines, and the order of callbacks can be read from the letters.
 */
#include <gtest/gtest.h>

#include "platform/base/loop.h"
#include "platform/scene/node.h"
#include "platform/tween/transform_tweens.h"

namespace Tweens {

struct Tweening : testing::Test, Engine::Tracked {
    Tween Slide(float end, float duration) {
        return To(
                   this, [this] { return Value; }, [this](float value) { Value = value; }, end, duration)
            .SetEase(Ease::Linear);
    }
    Engine::Callback<> Mark(char mark) {
        return {this, [this, mark] { Marks += mark; }};
    }
    // A quarter of a second is exact in binary, so the times add up without rounding and frames
    // fall exactly on the ends of tweens.
    static void Quarters(int count) { Engine::Loop::StepFrames(count, 0.25f); }

    float Value = 0;
    std::string Marks;
};

TEST_F(Tweening, EasesKeepTheirEndsAndKnownPoints) {
    for (const Ease ease : Engine::EnumValues<Ease>()) {
        EXPECT_NEAR(Evaluate(ease, 1e-6f), 0, 0.01f) << Engine::EnumName(ease);
        EXPECT_NEAR(Evaluate(ease, 1 - 1e-6f), 1, 0.01f) << Engine::EnumName(ease);
    }
    // Unset eases like 1 - (1 - t)², which gives 0.75 at one half; the cubic gives 4 * 0.25³ =
    // 0.0625.
    EXPECT_FLOAT_EQ(Evaluate(Ease::Unset, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutCubic, 0.25f), 0.0625f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1);
    EXPECT_EQ(static_cast<int>(Ease::InOutFlash), 35);
}

TEST_F(Tweening, StartIsReadAfterTheDelayAndYoyoCompletesOnce) {
    const Tween tween = Slide(8, 0.5f).SetDelay(0.5f).SetLoops(2, LoopType::Yoyo).OnComplete(Mark('!'));
    Quarters(1);
    Value = 4;
    // The start is the 4 written during the delay, not the 0 at creation. Two quarters lead up to
    // 8, two lead back, and the last finds the tween finished.
    for (const float expected : {4, 6, 8, 6, 4, 4}) {
        Quarters(1);
        EXPECT_FLOAT_EQ(Value, expected);
    }
    EXPECT_EQ(Marks, "!");
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(Tweening, SequencePlaysItemsInTimeOrderAndEachFromTheLastValue) {
    const Sequence inner = Sequence(this).Join(Slide(10, 0)).Join(Slide(20, 0.5f).OnComplete(Mark('a')));
    Sequence(this).Append(inner).AppendCallback(Mark('b')).PrependInterval(0.5f).OnComplete(Mark('c'));
    Quarters(1);
    EXPECT_EQ(Value, 0);
    Quarters(2);
    // At 0.75 s the interval of 0.5 s has passed and the inner slide is half done. It starts from
    // the 10 that the instant slide left, so it stands at 15.
    EXPECT_FLOAT_EQ(Value, 15);
    Quarters(1);
    EXPECT_EQ(Marks, "abc");
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(Tweening, EmptySequencePlaysUntilTheNextFrame) {
    const Tween empty = Sequence(this).OnComplete(Mark('!'));
    EXPECT_TRUE(empty.IsPlaying());
    EXPECT_EQ(Marks, "");
    Quarters(1);
    EXPECT_EQ(Marks, "!");
}

TEST_F(Tweening, CompleteAndKillChooseWhichCallbacksRun) {
    const auto make = [&] {
        Marks.clear();
        Value = 0;
        return Sequence(this).Append(Slide(1, 1).OnComplete(Mark('a'))).Append(Slide(2, 1)).OnComplete(Mark('z'));
    };
    make().Complete(true);
    EXPECT_EQ(std::pair(Marks, Value), std::pair(std::string("az"), 2.0f));
    // Kill(true) also jumps to the end value but runs only the sequence's own callback, where
    // Complete(true) ran the item's too.
    make().Kill(true);
    EXPECT_EQ(std::pair(Marks, Value), std::pair(std::string("z"), 2.0f));
    make().Kill();
    Quarters(9);
    EXPECT_EQ(std::pair(Marks, Value), std::pair(std::string(), 0.0f));
}

TEST_F(Tweening, SequenceKilledFromInsideStopsThere) {
    Sequence sequence(this);
    // The variable is emptied before the kill, so the sequence ends while its own callback is
    // running and the slide behind it never starts.
    sequence.AppendCallback(this, [&] { std::exchange(sequence, {}).Kill(); }).Append(Slide(5, 0.1f));
    Quarters(2);
    EXPECT_EQ(Value, 0);
}

TEST_F(Tweening, EndlessSequenceRestartsItsItems) {
    const Tween loop = Sequence(this).Append(Slide(4, 0.5f)).AppendCallback(Mark('.')).SetLoops(Endless);
    Quarters(5);
    // After 1.25 s two rounds of 0.5 s are over and the third is half done, again from 0 towards
    // 4.
    EXPECT_FLOAT_EQ(Value, 2);
    EXPECT_EQ(Marks, "..");
    EXPECT_EQ(KillAll(this), 1);
    EXPECT_FALSE(loop.IsActive());
}

TEST_F(Tweening, KeptSequencePlaysBothWaysAndNothingWhilePaused) {
    const Tween kept = Sequence(this).Append(Slide(8, 1).From(4.0f)).SetAutoKill(false).Pause();
    Quarters(2);
    EXPECT_EQ(Value, 0);
    kept.PlayForward();
    Quarters(6);
    kept.PlayBackwards();
    Quarters(1);
    // The kept sequence rests at its end, 8. A quarter back leaves it at 0.75 s: 4 + 4 * 0.75 = 7.
    EXPECT_FLOAT_EQ(Value, 7);
    kept.PlayForward();
    Quarters(1);
    EXPECT_FLOAT_EQ(Value, 8);
}

TEST_F(Tweening, RetargetingTakesTheFullDurationAgain) {
    const Tween tween = Slide(4, 1);
    Quarters(2);
    tween.ChangeEndValue(10.0f);
    Quarters(2);
    // The value was 2 at the change. Half of the new full second leads halfway from 2 to 10.
    EXPECT_FLOAT_EQ(Value, 6);
}

TEST_F(Tweening, RotationTakesTheShortWayAndEndsWithItsTarget) {
    const auto node = Engine::Node::Create();
    const Tween turn = LocalRotate(node->GetTransform(), Engine::Vector3(0, 270, 0), 1).SetEase(Ease::Linear);
    turn.OnComplete(Mark('!'));
    Quarters(2);
    // The short way to 270 degrees is 90 backwards, so halfway is -45, read as 315.
    EXPECT_NEAR(node->GetTransform().LocalEulerAngles().y, 315, 0.01f);
    Engine::Destroy(node);
    Quarters(4);
    EXPECT_FALSE(turn.IsActive());
    EXPECT_EQ(Marks, "");
}

TEST_F(Tweening, ScrambleKeepsTagsAndWholeLetters) {
    std::string shown;
    ScrambleText(
        this, [&](const std::string& text) { shown = text; }, "<b>añob</b>", 1, true)
        .SetEase(Ease::Linear);
    Quarters(2);
    // Two of four letters are settled at half time. "ñ" takes two bytes, so byte 6 is the first
    // letter still scrambled, and an upper-case one cannot be the final "o".
    EXPECT_TRUE(shown.starts_with("<b>añ") && shown.ends_with("</b>") && std::isupper(shown[6])) << shown;
    Quarters(2);
    EXPECT_EQ(shown, "<b>añob</b>");
}

}  // namespace Tweens
