/*
 * Feeds raw touch, key and focus events, steps the loop and reads the input state that the step
 * leaves behind.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include "platform/base/errors.h"
#include "platform/base/loop.h"

namespace Engine {

TEST(Input, TwoTapsInOneFrameAreBothSeen) {
    // All four events arrive before the first step. Both taps use the id 0, so the second is held
    // back a frame, and each step shows one touch that both began and ended.
    for (const float x : {10.0f, 20.0f}) {
        Input::Feed(TouchEvent{0, TouchPhase::Began, {x, 0}});
        Input::Feed(TouchEvent{0, TouchPhase::Ended, {x, 0}});
    }
    for (const float x : {10.0f, 20.0f}) {
        Loop::Step();
        ASSERT_EQ(Input::Touches().size(), 1u);
        EXPECT_TRUE(Input::Touches()[0].Began && Input::Touches()[0].Ended);
        EXPECT_EQ(Input::Touches()[0].Position.x, x);
    }
    Loop::Step();
    EXPECT_TRUE(Input::Touches().empty());
}

TEST(Input, RepeatsTypeButDoNotPressAgain) {
    Input::Feed(KeyEvent{Key::Backspace, true});
    Loop::Step();
    // A second key down with no key up between them is a repeat: it types again but is not a new
    // press.
    Input::Feed(KeyEvent{Key::Backspace, true});
    Loop::Step();
    EXPECT_FALSE(Input::Pressed(Key::Backspace));
    EXPECT_EQ(Input::Keystrokes().size(), 1u);
}

TEST(Input, AxesRestWhileTypingAndAfterLosingFocus) {
    Input::Feed(KeyEvent{Key::A, true});
    Loop::Step();
    EXPECT_EQ(Input::Axis("Horizontal"), -1);
    Input::SetTextEntryActive(true);
    EXPECT_EQ(Input::Axis("Horizontal"), 0);
    Input::SetTextEntryActive(false);

    // No key up is fed for A, so losing the focus itself must release it.
    Input::Feed(FocusLostEvent{});
    Loop::Step();
    EXPECT_TRUE(Input::Released(Key::A));
    EXPECT_EQ(Input::Axis("Horizontal"), 0);
    EXPECT_THROW(Input::Axis("Diagonal"), ArgumentError);
}

}
