/*
 * Drives HUD widgets with touches, commands and a running loop, then measures where they land on
 * screen and how opaque they are. Views are built from inline yaml under a root that takes a bind
 * context, through which reactive values reach the binders by name. Where a move is tweened, the
 * loop must run past its end before the final position is read. A slider 600 wide with three items
 * in view moves in steps of 200.
 */
#include <gtest/gtest.h>

#include "game/ui/hud/notices/notify_slot_component.h"
#include "game/ui/hud/widgets/collection_slider_control.h"
#include "tests/support/game/ui_rig.h"

namespace {

using Engine::Rect;
using Engine::Vector2;
using TouchScreen::ScreenRectOf;

class Widgets : public testing::Test {
protected:
    // The ViewElement goes in front of the yaml so that the root can take the context. Tests with
    // binders fill _context before they call this.
    Engine::Node& Show(const std::string& yaml) {
        Engine::Node& view = *TouchScreen::Show("ViewElement: {}\n" + yaml);
        view.GetComponent<GameCore::UserInterfaceFramework::Views::ViewElement>()->SetContext(_context.get());
        return view;
    }

    const GameLayer::UserInterface::BindContextPtr _context = GameLayer::UserInterface::BindContext::Pool().Rent();
};

TEST_F(Widgets, TheCarouselStepsToItsLastPageAndSnapsAfterADrag) {
    Engine::Node& view = Show(R"(children:
  - name: Slider
    RectTransform: {anchor: BottomLeft, size: [600, 200]}
    ScrollView: {content: Items, horizontal: true, vertical: false}
    CollectionSliderControl: {maxViewportCount: 3, rightArrow: {Button: Right, CanvasGroup: Right}}
    children: [{name: Items, children: [{name: A}, {name: B}, {name: C}, {name: D}, {name: E}]}]
  - {name: Right, RectTransform: {anchor: TopRight, size: 100}, Button: {}, CanvasGroup: {}})");
    const auto alphaOf = [&](const char* path) {
        return view.Find(path)->GetComponent<Engine::CanvasGroup>()->Alpha();
    };

    // Five items with three in view leave the page starts 0, 1 and 2, so the third tap has nowhere
    // to go. C ends at the left edge and B is faded out.
    for (int click = 0; click < 3; ++click) TouchScreen::Tap(*view.Find("Right"));
    Engine::Loop::RunFor(1);
    EXPECT_NEAR(ScreenRectOf(*view.Find("Slider/Items/C")).Min().x, 0, 0.01f);
    EXPECT_EQ(alphaOf("Right"), 0.4f);
    EXPECT_EQ(alphaOf("Slider/Items/B"), 0);

    TouchScreen::Down({100, 100});
    // The finger covers 180 in 30 frames and then rests for 60, so the release adds no fling. The
    // offset drops from 400 to 220, and the nearest page is B's at 200.
    for (int frame = 1; frame <= 90; ++frame) TouchScreen::Move({100 + 6 * std::min(frame, 30), 100});
    TouchScreen::Up({280, 100});
    Engine::Loop::RunFor(1);
    EXPECT_NEAR(ScreenRectOf(*view.Find("Slider/Items/B")).Min().x, 0, 0.01f);
    EXPECT_EQ(alphaOf("Right"), 1);
}

// Five items, three in view, arrows on both sides.
std::string Carousel(const std::string& settings, const std::string& items =
                                                      "[{name: A}, {name: B}, {name: C}, "
                                                      "{name: D}, {name: E}]") {
    // The settings follow a trailing comma, which a yaml flow mapping permits, so the text still
    // parses when none are given.
    return R"(children:
  - name: Slider
    RectTransform: {anchor: BottomLeft, size: [600, 200]}
    ScrollView: {content: Items, horizontal: true, vertical: false}
    CollectionSliderControl: {maxViewportCount: 3, leftArrow: {Button: Left, CanvasGroup: Left},
                              rightArrow: {Button: Right, CanvasGroup: Right}, )" +
           settings + R"(}
    children: [{name: Items, children: )" +
           items + R"(}]
  - {name: Left, RectTransform: {anchor: TopLeft, size: 100}, Button: {}, CanvasGroup: {}}
  - {name: Right, RectTransform: {anchor: TopRight, size: 100}, Button: {}, CanvasGroup: {}})";
}

float AlphaOf(const Engine::Node& view, const char* path) {
    return view.Find(path)->GetComponent<Engine::CanvasGroup>()->Alpha();
}

// Four items make a second page only if the inactive D counts; otherwise the right arrow would
// start dimmed. One step puts B at 0 and C at 200.
TEST_F(Widgets, TheCarouselCountsItsHiddenItemsToo) {
    const Engine::Node& view = Show(Carousel("", "[{name: A}, {name: B}, {name: C}, {name: D, active: false}]"));
    EXPECT_EQ(AlphaOf(view, "Right"), 1);
    TouchScreen::Tap(*view.Find("Right"));
    Engine::Loop::RunFor(1);
    EXPECT_NEAR(ScreenRectOf(*view.Find("Slider/Items/C")).Min().x, 200, 0.01f);
}

TEST_F(Widgets, ADefaultPastTheLastPageIsLeftAsLaidOutAndTheArrowsStepBackToIt) {
    const Engine::Node& view = Show(Carousel("defaultSelectedIndex: 4"));
    EXPECT_EQ(AlphaOf(view, "Slider/Items/E"), 1);
    EXPECT_EQ(AlphaOf(view, "Left"), 1);
    EXPECT_EQ(AlphaOf(view, "Right"), 0.4f);

    // The last page starts at 5 - 3 = 2. The first tap goes from 4 to 3, still past it, so A stays
    // at 0; the second reaches 2 and scrolls C to the edge.
    TouchScreen::Tap(*view.Find("Left"));
    Engine::Loop::RunFor(1);
    EXPECT_NEAR(ScreenRectOf(*view.Find("Slider/Items/A")).Min().x, 0, 0.01f);
    TouchScreen::Tap(*view.Find("Left"));
    Engine::Loop::RunFor(1);
    EXPECT_NEAR(ScreenRectOf(*view.Find("Slider/Items/C")).Min().x, 0, 0.01f);
}

TEST_F(Widgets, ASelectionLeavesTheArrowsWhereTheyWereAndTheSnapOnlyMovesAcross) {
    const Engine::Node& view = Show(Carousel(""));
    auto& slider = *view.Find("Slider")->GetComponent<GameLayer::UserInterface::UIControls::CollectionSliderControl>();
    Engine::RectTransform& items = *Engine::RectTransform::Of(*view.Find("Slider/Items"));
    items.SetAnchoredPosition({items.AnchoredPosition().x, 30});

    slider.SelectElement(2);
    Engine::Loop::RunFor(1);
    EXPECT_NEAR(ScreenRectOf(*view.Find("Slider/Items/C")).Min().x, 0, 0.01f);
    EXPECT_EQ(items.AnchoredPosition().y, 30);
    // The selection scrolled to C, but the arrows still count from page 0, so this tap leads to
    // page 1 and C goes back to 200.
    TouchScreen::Tap(*view.Find("Right"));
    Engine::Loop::RunFor(1);
    EXPECT_NEAR(ScreenRectOf(*view.Find("Slider/Items/C")).Min().x, 200, 0.01f);
}

TEST_F(Widgets, ANoticeIsAppearingUntilTheShowThatStartedFirstHasEnded) {
    using GameLayer::UserInterface::UIControls::NotifySlotComponent;
    const Engine::Node& line = Show("children: [{name: Line, use: /views/widgets/notice}]");
    auto& slot = *line.Find("Line")->GetComponent<NotifySlotComponent>();
    for (const bool hiding : {false, true}) {
        const auto play = [&](float seconds) {
            const GameLayer::UserInterface::UIControls::NotifyTweenConfig config{
                .MovementDirection = {0, 1}, .MovementDuration = seconds, .AlphaDuration = seconds};
            hiding ? slot.Hide(config) : slot.Show(config);
        };
        const auto running = [&] { return hiding ? slot.Disappearance() : slot.Appearance(); };
        // The first tween spans 0 to 1 and the second 0.5 to 2.5. At 1.2 the flag is down although
        // the second still runs. The last wait, to 3.2, lets it finish before the hiding round.
        play(1);
        Engine::Loop::RunFor(0.5f);
        play(2);
        EXPECT_TRUE(running());
        Engine::Loop::RunFor(0.7f);
        EXPECT_FALSE(running()) << hiding;
        Engine::Loop::RunFor(2);
    }
}

TEST_F(Widgets, TheSignPassesItsPreTargetAndEndsOnATargetThatMoved) {
    Rx::ReactiveProperty<Rect> idle({0, 0, 10, 10}), preTarget({100, 100, 50, 50}), target({400, 400, 80, 80});
    Rx::ReactiveProperty<bool> observes(true);
    Rx::ReactiveProperty<float> seconds(2);
    Rx::ReactiveCommand<> reset;
    _context->Bind("IdleSignRect", idle);
    _context->Bind("PreTargetSignRect", preTarget);
    _context->Bind("TargetRect", target);
    _context->Bind("HasObservedEntity", observes);
    _context->Bind("LerpTime", seconds);
    _context->Trigger("ResetTween", reset);
    Engine::Node& sign = Show("RectTransform: {anchor: BottomLeft, size: 10}\nMultipartSignBinder: {}");

    reset.Execute();
    // One second is half of LerpTime, so the sign is near the pre-target's x of 100. The target
    // then moves in flight, and the end must follow it instead of the rect known at the reset.
    Engine::Loop::RunFor(1);
    EXPECT_NEAR(ScreenRectOf(sign).Min().x, 100, 10);
    target.SetValue({600, 300, 40, 40});
    Engine::Loop::RunFor(1.1f);
    EXPECT_EQ(ScreenRectOf(sign), target.Value());
}

TEST_F(Widgets, ASecondKeyboardHeightReplacesTheFirstLift) {
    Rx::ReactiveCommand<int> shown;
    Rx::ReactiveCommand<> hidden;
    _context->Trigger("Shown", shown);
    _context->Trigger("Hidden", hidden);
    Engine::Node& field = Show(R"(RectTransform: {anchor: Bottom, size: 200}
DeviceKeyboardTransformBinder: {keyboardShowKey: Shown, keyboardHideKey: Hidden, targetRectTransform: ., inputFieldTransform: .})");

    shown.Execute(600);
    // The centre rests at 100, so 740 is a lift of 640 for the second height alone. Added to the
    // first lift, it would end higher.
    shown.Execute(400);
    EXPECT_EQ(TouchScreen::CentreOf(field).y, 740);
    hidden.Execute();
    EXPECT_EQ(TouchScreen::CentreOf(field).y, 100);
}

}
