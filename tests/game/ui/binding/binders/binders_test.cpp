/*
 * Puts small views written as markup on a screen, feeds them through the fixture's context and
 * reads the controls back. Data travels both ways: Set and SetText push values towards the
 * controls, while taps, drags and typed keys return through signals and two-way bindings. Values
 * are given before Show in some tests and after it in others, since a binder has to take up a
 * value that already waits as well as one that comes later. Several tests also hide a node, change
 * the language or swap the context halfway, and check what the binder still hears.
 */
#include "platform/canvas/controls/dropdown.h"
#include "platform/canvas/controls/input_field.h"
#include "platform/canvas/controls/slider.h"
#include "platform/localisation/localisation.h"
#include "tests/game/ui/binding/binders/binder_fixture.h"

namespace GameCore::UserInterfaceFramework::Binder {

using Binders = BoundView;

TEST_F(Binders, ValuesReachTheControlsAndAClickComesBackOnce) {
    int clicks = 0;
    Rx::ReactiveProperty<bool> on(true);
    _context.Signal("Ok", this, [&] { ++clicks; });
    _context.Bind("On", on, DataBinding::RelationType::TwoWay);
    SetText("Score", 1234.5f);
    Set("Health", 0.25f);
    Show(R"(
Row: {}
children:
  - {Label: {}, GlyphonBinder: {formatText: "{Score:N1} pts"}}
  - {Image: {}, FilledImageBinder: {valueBindKey: Health, tween: WithoutTween}}
  - {Toggle: {}, ToggleBinder: {toggleKey: On}}
  - {Button: {}, ButtonBinder: {triggerKey: Ok}}
  - {Button: {}, ButtonBinder: {triggerKey: Misspelt}}
)");
    // The expectations below hold for controls that have been bound a second time. A subscription
    // left over from the first binding would count the one tap on the button twice.
    Rebind();
    EXPECT_EQ(The<Label>().Text(), "1,234.5 pts");
    EXPECT_EQ(The<Image>().FillAmount(), 0.25f);
    EXPECT_TRUE(The<Toggle>().IsOn());
    TouchScreen::Tap(The<Toggle>().GetNode());
    TouchScreen::Tap(The<Button>().GetNode());
    EXPECT_FALSE(on.Value());
    EXPECT_EQ(clicks, 1);
    EXPECT_THAT(_context.UnmatchedKeys(), ElementsAre(testing::StartsWith("Misspelt")));
    // The property and the counter are locals and end before the fixture does, so the view lets go
    // of the context while they still exist.
    _view->GetComponent<Views::ViewElement>()->DropContext();
}

// Score is kept as a number and formatted again when the language changes, so 1,234.5 becomes
// 1.234,5. Name was given as text, and its "0.5" keeps its point. The last value also shows the
// rounding: 2.25 with one decimal gives 2,3, the half going up.
TEST_F(Binders, ANumberIsWrittenAgainInTheMarksOfANewLanguage) {
    SetText("Score", 1234.5f);
    SetText("Name", "0.5");
    Show("Label: {}\nGlyphonBinder: {formatText: '{Score:N1} {Name}'}");
    EXPECT_EQ(The<Label>().Text(), "1,234.5 0.5");
    Localisation::SetCurrentLanguage("Español");
    EXPECT_EQ(The<Label>().Text(), "1.234,5 0.5");
    SetText("Score", 2.25f);
    EXPECT_EQ(The<Label>().Text(), "2,3 0.5");
}

TEST_F(Binders, TemplatesKeepWhatIsNoPlaceholder) {
    SetText("N", 5);
    SetText("Name", "Ann");
    // With N = 5, the inner braces of {{N}} are replaced and the outer pair stays. An empty format
    // or a space after the key makes the braces plain text. Keys match in either case, so {n:D3}
    // gives 005, and a number format on a text value is ignored. An unknown key and an unknown
    // format each show a marker of their own.
    const std::pair<std::string, std::string> cases[] = {{"{{N}}", "{5}"},
                                                         {"{N:} {N }", "{N:} {N }"},
                                                         {"{n:D3}/{Name:F2}", "005/Ann"},
                                                         {"{Absent}", "$NoDef$"},
                                                         {"{N:Q}", "$InvFrm$"}};
    for (const auto& [format, shown] : cases) {
        Show("Label: {}\nGlyphonBinder: {formatText: '" + format + "'}");
        EXPECT_EQ(The<Label>().Text(), shown) << format;
    }
}

// The first text is there as soon as the view is shown. After that a change waits for the next
// frame: with n = 2 the label still reads 1 after SetText and reads 2 after the Step. Three rounds
// show that one late update does not end the listening.
TEST_F(Binders, ALabelRenderedOnceAFrameShowsEveryChangeAtTheNextLateUpdate) {
    SetText("N", 1);
    Show("Label: {}\nGlyphonBinder: {formatText: '{N}', useLateUpdate: true}");
    EXPECT_EQ(The<Label>().Text(), "1");
    for (int n = 2; n < 5; ++n) {
        Loop::Step();
        SetText("N", n);
        EXPECT_EQ(The<Label>().Text(), std::to_string(n - 1));
        Loop::Step();
        EXPECT_EQ(The<Label>().Text(), std::to_string(n));
    }
}

// Both binders sit on the same node. The label's binder misses N = 2 while the node is inactive,
// but the activation binder must go on listening there, or nothing could show the node again. On
// waking, the label takes the current value.
TEST_F(Binders, HiddenLabelSleepsWhileItsActivationBinderListens) {
    Set("Shown", false);
    SetText("N", 1);
    Show(
        "children: [{name: Panel, ActivationBinder: {boolKey: Shown}, Label: {}, GlyphonBinder: {formatText: '{N}'}}]");
    SetText("N", 2);
    EXPECT_NE(The<Label>().Text(), "2");
    Set("Shown", true);
    EXPECT_EQ(The<Label>().Text(), "2");
}

TEST_F(Binders, BinderThatHidesItselfInItsFirstDeliveryStopsListeningEveryTime) {
    Show("children: [{name: Panel, ActivationsBinder: {boolKey: Shown, targets: [{Target: .}]}}]");
    const Ref<Node> panel = _view->Find("Panel");
    for (int round = 0; round < 2; ++round) {
        Set("Shown", false);
        // Activating the node delivers the waiting false at once, and the binder, whose target is
        // its own node, hides it in the middle of that activation. The later true must not reach
        // it, in the second round as in the first.
        panel->SetActive(true);
        EXPECT_FALSE(panel->ActiveSelf());
        Set("Shown", true);
        EXPECT_FALSE(panel->ActiveSelf()) << round;
    }
}

TEST_F(Binders, NewFillStopsTheOlderTween) {
    Show("Image: {fill: 0}\nFilledImageBinder: {valueBindKey: Fill}");
    Set("Fill", 1.0f);
    Loop::RunFor(0.1f);
    // The tween towards 1 is still under way here. If it ran on beside the new one, the fill could
    // end at 1 instead of 0.2.
    Set("Fill", 0.2f);
    Loop::RunFor(2);
    EXPECT_EQ(The<Image>().FillAmount(), 0.2f);
}

TEST_F(Binders, SliderMapsItsRangeGrowsAndReportsTheRelease) {
    std::vector<float> released;
    _context.Signal<float>("Released", this, [&](float value) { released.push_back(value); });
    Set("Max", 200.0f);
    Set("Value", 50.0f);
    Show(
        "Slider: {}\nSliderBinder: {valueBindKey: Value, maxValueBindKey: Max, deltaValueBindKey: Rate, "
        "endDrugSignalKey: Released}");
    // No minimum is bound and the range starts at 0, so 50 of 200 is 0.25.
    EXPECT_EQ(The<Slider>().Value(), 0.25f);
    TouchScreen::Drag({100, 500}, {960, 500});
    // The signal carries the value in the bound range and not the slider's own fraction: halfway
    // along is 100 of 200. It comes once, for the release.
    EXPECT_THAT(released, ElementsAre(100));
    Set("Rate", 100.0f);
    Loop::RunFor(3);
    EXPECT_EQ(The<Slider>().Value(), 1);
}

// Only a bound minimum or maximum settles whether the range is sound; an unbinding does not.
TEST_F(Binders, FillWhoseRangeBrokeWaitsForANewRangeInItsNextContext) {
    // A minimum equal to the maximum leaves a range of no width, in which no fraction can be
    // worked out, so the fill keeps the 0.5 written in the view.
    Set("Min", 5.0f);
    Set("Max", 5.0f);
    Set("Value", 5.0f);
    Show(
        "Image: {fill: 0.5}\nFilledImageWithDeltaBinder: {valueBindKey: Value, minValueBindKey: Min, "
        "maxValueBindKey: Max}");
    EXPECT_EQ(The<Image>().FillAmount(), 0.5f);

    BindContext next;
    next.Bind("Value", Rx::ReactiveProperty<float>(0.25f));
    Views::ViewElement& element = *_view->GetComponent<Views::ViewElement>();
    element.DropContext();
    element.SetContext(&next);
    EXPECT_EQ(The<Image>().FillAmount(), 0.5f);
    next.Bind("Max", Rx::ReactiveProperty<float>(2.0f));
    // The result is 1 - 0.25 / 2, which takes the minimum as 0 and not as the 5 of the context
    // that was dropped.
    EXPECT_EQ(The<Image>().FillAmount(), 0.875f);
    // The second context is a local and ends before the fixture's view, so the element is parted
    // from it first.
    element.DropContext();
}

TEST_F(Binders, NumberFieldSkipsTextThatIsNoNumber) {
    std::vector<int> values;
    Set("Count", 4);
    Show("Label: {}\nInputField: {label: .}\nInputFieldNumberBinder: {inputTextKey: Count}");
    // Binding a listener delivers the current value at once, which is the 4 at the head of the
    // list.
    _context.Bind<int>("Count", this, [&](int value) { values.push_back(value); });
    The<InputField>().Activate();
    TouchScreen::Press(Key::Backspace);
    // After the Backspace the field is empty, then holds a lone minus; neither is a number and
    // neither is reported. The x leaves no trace, since the 7 completes -7.
    for (const char* typed : {"-", "x", "7"}) TouchScreen::Type(typed);
    EXPECT_THAT(values, ElementsAre(4, -7));
}

TEST_F(Binders, DropDownTakesOptionsAndIndexWithoutAnEcho) {
    std::vector<int> picks;
    Show(
        "RectTransform: {size: [300, 80]}\nLabel: {}\nDropdown: {label: .}\nDropDownBinder: {valuesKey: Options, "
        "valueKey: Pick}");
    _context.Bind<int>("Pick", this, [&](int index) { picks.push_back(index); });
    Set("Options", std::vector<std::string>{"a", "b", "c"});
    Set("Pick", 2);
    EXPECT_EQ(The<Label>().Text(), "c");
    TouchScreen::Tap(*_view);
    TouchScreen::Tap(*_view->Parent()->Find("Option0"));
    // One 2 for the value set from outside and one 0 for the tap. Filling the options reports no
    // choice, and showing index 2 does not send it back a second time.
    EXPECT_THAT(picks, ElementsAre(2, 0));
}

TEST_F(Binders, DropNeedsTheRightTag) {
    std::vector<std::string> heard;
    for (const char* key : {"End", "Drop"}) _context.Signal(key, this, [&heard, key] { heard.push_back(key); });
    Show(R"(
Row: {}
children:
  - {name: Card, tag: Card, CanvasGroup: {}, DragHandleBinder: {beginDragKey: B, dragKey: P, dragDeltaKey: D, endDragKey: End}}
  - {name: Wrong, DropHandleBinder: {dropKey: Drop, tagFilter: Coin}}
  - {name: Right, DropHandleBinder: {dropKey: Drop, tagFilter: Card}}
)");
    for (const char* target : {"Wrong", "Right"}) {
        TouchScreen::Drag(TouchScreen::CentreOf(*_view->Find("Card")), TouchScreen::CentreOf(*_view->Find(target)));
    }
    // The drag onto Wrong gives only its end. The drag onto Right gives the drop first and the end
    // after it.
    EXPECT_THAT(heard, ElementsAre("End", "Drop", "End"));
}

}
