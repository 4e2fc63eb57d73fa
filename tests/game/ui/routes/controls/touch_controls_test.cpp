/*
 * Feeds touches, keys and screen keyboard events to the stick, the track pad and the keyboard
 * manager, and checks what they report. The fixture lays the stick over the left 960 units and the
 * pad over the right 960, so fingers on each side work independently. Pad events are collected as
 * strings in one list, which makes their order part of each check. The keyboard manager is tested
 * apart from the fixture, with two listeners that record heights.
 */
#include <gmock/gmock.h>

#include "game/ui/routes/controls/device_keyboard_manager.h"
#include "game/ui/routes/controls/ui_stick.h"
#include "game/ui/routes/controls/ui_track_pad.h"
#include "platform/base/format.h"
#include "tests/support/touch_screen.h"

namespace GameCore::UserInterfaceFramework::UserControls {
namespace {

using namespace Engine;
using namespace TouchScreen;
using testing::ElementsAre;
using UiInputStick::UiStick;

class TouchControls : public testing::Test, public Tracked {
protected:
    TouchControls() {
        _pad.ButtonPress.Add(this, [this](auto&) { _heard.push_back("press"); });
        _pad.BeginDrag.Add(this, [this](auto&) { _heard.push_back("begin"); });
        _pad.EndDrag.Add(this, [this](auto&) { _heard.push_back("end"); });
        _pad.Drag.Add(this,
                      [this](auto&, Vector2 value) { _heard.push_back(Format("{0:F2} {1:F2}", value.x, value.y)); });
    }

    // The stick and pad references below are looked up in this tree, so it has to be declared
    // before them.
    const Ref<Node> _hud = Show(R"(
children:
  - name: Zone
    RectTransform: {anchor: Left, size: [960, 0]}
    UiStick: {stickAvailableZone: ., stickAnchor: Base, stickVisual: Knob, stickMoveRadius: 100, useKeyboardInputs: true}
    children: [{name: Base, RectTransform: {anchor: Left, size: 200, pivot: 0.5}, children: [{name: Knob}]}]
  - name: Pad
    RectTransform: {anchor: Right, size: [960, 0]}
    UiTrackPadWithButton: {buttonRect: Fire}
    children: [{name: Fire, RectTransform: {anchor: BottomRight, size: 200}, KeyPointer: {keys: [Space]}}]
)");
    UiStick& _stick = *_hud->GetComponentInChildren<UiStick>();
    UiTrackPadWithButton& _pad = *_hud->GetComponentInChildren<UiTrackPadWithButton>();
    std::vector<std::string> _heard;
};

struct KeyboardEar : Tracked, DeviceKeyboardManagement::IDeviceKeyboardListener {
    void OnKeyboardShown(int height) override { Heard.push_back(height); }
    // Hiding is recorded as -1, which no shown height can be mistaken for.
    void OnKeyboardHidden() override { Heard.push_back(-1); }

    std::vector<int> Heard;
};

}

TEST_F(TouchControls, TwoFingersDriveStickAndPadAtOnce) {
    Down({300, 300}, 0);
    Down({1800, 100}, 1);
    Input::Feed(TouchEvent{0, TouchPhase::Moved, {300, 350}});
    Move({1860, 70}, 1);
    // The finger rose 50 pixels with a move radius of 100, hence 0.5.
    EXPECT_EQ(_stick.Value(), Vector2(0, 0.5f));
    Loop::StepFrames(3);
    Up({1860, 70}, 1);
    // Moving 60 right and 30 down gives "0.20 -0.10". The three still frames add one zero drag
    // between them, not one each.
    EXPECT_THAT(_heard, ElementsAre("press", "begin", "0.20 -0.10", "0.00 0.00", "end"));
}

TEST_F(TouchControls, BaseFollowsTheFingerUnlessFixed) {
    for (const bool fixed : {false, true}) {
        _stick.SetFixedDragPointState(fixed);
        EXPECT_FALSE(_hud->Find("Base")->ActiveSelf());
        Down({300, 300});
        Move({550, 300});
        // The finger is 250 pixels from where it landed, 150 beyond the radius. A free base is
        // pulled along to 550 - 100 = 450, while a fixed one stays at 300.
        EXPECT_NEAR(CentreOf(*_hud->Find("Base")).x, fixed ? 300 : 450, 0.01f);
        Up({550, 300});
        // The value is read after the finger has lifted: the stick keeps its last direction,
        // capped at length 1, although the base is hidden again when the next round starts.
        EXPECT_TRUE(Near(_stick.Value(), Vector2(1, 0)));
    }
}

TEST_F(TouchControls, KeysSteerOnlyWithoutAFingerAndFireThroughThePad) {
    std::vector<Vector2> values;
    _stick.Drag.Add(this, [&](auto&, Vector2 value) { values.push_back(value); });
    Input::Feed(KeyEvent{Key::W, true});
    Input::Feed(KeyEvent{Key::D, true});
    // The KeyPointer on the Fire rectangle turns the key into a press there, so the pad reports it
    // like a finger.
    Press(Key::Space);
    Down({300, 300});
    Loop::Step();
    // W and D are still held when the finger lands, yet no further drag follows. Two keys give (1,
    // 1), which is not scaled down to length 1.
    EXPECT_THAT(values, ElementsAre(Vector2(1, 1)));
    EXPECT_THAT(_heard, ElementsAre("press", "begin", "end"));
}

TEST(DeviceKeyboard, ReportsEachHeightOnceAndCatchesUpLateListeners) {
    DeviceKeyboardManagement::DeviceKeyboardManager manager;
    KeyboardEar early, late;
    manager.RegisterListener(early);
    const auto tickWith = [&](int height) {
        // A height of 0 also marks the keyboard as not visible. The loop steps before the manager
        // ticks, so that the tick sees the new state.
        Input::Feed(ScreenKeyboardEvent{height > 0, height});
        Loop::Step();
        manager.Tick();
    };
    for (const int height : {600, 600, 0, 0, 600, 680}) tickWith(height);
    manager.RegisterListener(late);
    manager.RemoveListener(early);
    tickWith(0);
    // The repeated 600 and the repeated 0 are each reported once, and a change from 600 to 680
    // counts as a new showing. The final hiding is missing because the listener was removed before
    // it.
    EXPECT_THAT(early.Heard, ElementsAre(600, -1, 600, 680));
    // Registering while the keyboard is up delivers the current height of 680 straight away.
    EXPECT_THAT(late.Heard, ElementsAre(680, -1));
}

}
