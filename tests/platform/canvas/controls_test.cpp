/*
 * Drives the canvas controls as a user would, with touches, keys and typed text. Each test shows a
 * small scene written as text, feeds input at screen positions, then checks the components'
 * values, what is drawn or which events fired. Positions count from the bottom left of the screen.
 * Handlers are added before the input that should fire them.
 */
#include <gmock/gmock.h>

#include "platform/canvas/canvas_items.h"
#include "platform/canvas/controls/dropdown.h"
#include "platform/canvas/controls/input_field.h"
#include "platform/canvas/controls/scroll_view.h"
#include "platform/canvas/graphics/label.h"
#include "tests/support/touch_screen.h"

namespace Engine {

using namespace TouchScreen;
using testing::ElementsAre;

TEST(Controls, TwoFingersDragTwoSlidersAtOnce) {
    const auto root = Show(R"(
children:
  - {name: A, RectTransform: {anchor: BottomLeft, size: [400, 50]}, Slider: {fill: Fill}, children: [{name: Fill}]}
  - {name: B, RectTransform: {anchor: TopLeft, size: [400, 50]}, Slider: {max: 10, wholeNumbers: true}}
)");
    Down({0, 20}, 0);
    Down({0, 1060}, 1);
    // Both fingers leave their sliders vertically, yet each goes on driving the one it pressed,
    // and only x counts. 100 of 400 is 0.25; 290 of 400 on a scale to 10 is 7.25, which whole
    // numbers make 7.
    Input::Feed(TouchEvent{0, TouchPhase::Moved, {100, 700}});
    Move({290, 300}, 1);
    EXPECT_FLOAT_EQ(root->Find("A")->GetComponent<Slider>()->Value(), 0.25f);
    EXPECT_FLOAT_EQ(ScreenRectOf(*root->Find("Fill")).width, 100);
    EXPECT_EQ(root->Find("B")->GetComponent<Slider>()->Value(), 7);
}

TEST(Controls, ListScrollsAndFlingsWithoutClickingItsRow) {
    const auto root = Show(R"(
RectTransform: {size: 400}
ScrollView: {content: Rows, verticalBar: Bar}
children:
  - {name: Rows, RectTransform: {anchor: Top, size: [0, 1400]}, Button: {}}
  - {name: Bar, RectTransform: {anchor: Right, size: [20, 0]}, ScrollBar: {handle: Handle}, children: [{name: Handle}]}
)");
    const auto scroll = root->GetComponent<ScrollView>();
    int clicks = 0;
    root->Find("Rows")->GetComponent<Button>()->Clicked.Add(root, [&] { ++clicks; });

    Down({960, 400});
    Move({960, 450});
    Move({960, 500});
    // The rows are 1400 high in a view of 400, which leaves 1000 to scroll. The finger went up
    // 100, so the position falls from 1 to 0.9.
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition().y, 0.9f);
    Up({960, 500});
    // Long enough for the fling to carry on after the finger lifts and then come to a full stop.
    Loop::RunFor(5);
    EXPECT_LT(scroll->NormalizedPosition().y, 0.5f);
    EXPECT_EQ(scroll->Velocity(), Vector2(0));
    // The rows are themselves a button. Once the press has turned into a scroll, letting go must
    // not click it.
    EXPECT_EQ(clicks, 0);

    // The handle is pulled far past the end of its bar, and the position must stop at exactly 0.
    // The tap after it shows that the rows can still be clicked.
    Drag(CentreOf(*root->Find("Handle")), {1150, 0});
    EXPECT_EQ(scroll->NormalizedPosition().y, 0);
    Tap({960, 540});
    EXPECT_EQ(clicks, 1);
}

TEST(Controls, DisabledGroupStopsAToggle) {
    const auto root = Show("CanvasGroup: {}\nToggle: {checked: Mark}\nchildren: [{name: Mark}]");
    EXPECT_FALSE(root->Find("Mark")->ActiveSelf());
    // The first tap turns the mark on, so the second would turn it off if the group let it
    // through.
    Tap(*root);
    root->GetComponent<CanvasGroup>()->SetInteractable(false);
    Tap(*root);
    EXPECT_TRUE(root->Find("Mark")->ActiveSelf());
}

TEST(Controls, SwitchedOffButtonIsDrawnDimmed) {
    const auto root = Show("RectTransform: {size: 200}\nImage: {}\nButton: {}\nchildren: [{name: Caption, Label: {}}]");
    const auto button = root->GetComponent<Button>();
    const auto tints = [] {
        std::vector<CanvasItem> items;
        CollectCanvasItems(items);
        std::vector<float> alphas;
        for (const CanvasItem& item : items) {
            // Items without a picture carry no tint of interest; the two left are the image and
            // the caption.
            if (item.Picture) alphas.push_back(item.Tint.a);
        }
        return alphas;
    };
    EXPECT_THAT(tints(), ElementsAre(1, 1));
    button->SetEnabled(false);
    const std::vector<float> off = tints();
    // Stops the test here if the count is wrong, since the lines below index both entries.
    ASSERT_EQ(off.size(), 2u);
    EXPECT_LT(off[0], 1);
    // The caption is a child and not the button's own image, yet it has to fade by the same
    // amount.
    EXPECT_EQ(off[1], off[0]);
    button->SetEnabled(true);
    EXPECT_THAT(tints(), ElementsAre(1, 1));
}

TEST(Controls, DropdownPicksFromItsListAndClosesOnAPressOutside) {
    const auto root = Show("RectTransform: {size: [300, 80]}\nLabel: {}\nDropdown: {label: ., options: [One, Two]}");
    const auto dropdown = root->GetComponent<Dropdown>();
    std::vector<int> picked;
    dropdown->ValueChanged.Add(root, [&](int index) { picked.push_back(index); });

    Tap(*root);
    // The open list hangs beside the dropdown under its parent, not below the dropdown itself.
    // Options count from 0, so Option1 is "Two".
    Tap(*root->Parent()->Find("Option1"));
    EXPECT_EQ(root->GetComponent<Label>()->Text(), "Two");
    Tap(*root);
    EXPECT_TRUE(dropdown->IsOpen());
    // A press outside closes the list without choosing, so `picked` still holds only the first
    // choice.
    Tap({5, 5});
    EXPECT_FALSE(dropdown->IsOpen());
    EXPECT_THAT(picked, ElementsAre(1));
}

TEST(Controls, FieldEditsWholeCharactersAndSubmits) {
    const auto root = Show("RectTransform: {size: [200, 80]}\nLabel: {align: Left}\nInputField: {label: .}");
    const auto field = root->GetComponent<InputField>();
    std::vector<std::string> submitted;
    field->Submitted.Add(root, [&](const std::string& text) { submitted.push_back(text); });

    // No field has the focus yet, so this text must go nowhere.
    Type("ignored");
    Tap(*root);
    Type("añb");
    // The caret moves to before the "b", and Backspace then removes "ñ" whole, though it is two
    // bytes in UTF-8. The "<i>" goes in at that place as plain characters, not as markup.
    Press(Key::Left);
    Press(Key::Backspace);
    Type("<i>");
    Press(Key::Return);
    EXPECT_THAT(submitted, ElementsAre("a<i>b"));
    EXPECT_FALSE(Input::TextEntryActive());

    field->Activate();
    Type(" and far more than fits, to the end");
    // When the text is wider than the field, the label shows the part around the caret, here the
    // end, and stays within the 200 of its width.
    EXPECT_THAT(root->GetComponent<Label>()->Text(), testing::EndsWith("the end"));
    EXPECT_LE(root->GetComponent<Label>()->PreferredSize(Horizontal), 200);
}

TEST(Controls, TypingGoesInBeforeAClickOfTheSameFrame) {
    const auto root = Show(R"(
children:
  - {name: Field, RectTransform: {anchor: Top, size: [400, 80]}, Label: {}, InputField: {label: .}}
  - {name: Other, RectTransform: {anchor: Center, size: [400, 80]}, Label: {}, InputField: {label: .}}
  - {name: Confirm, RectTransform: {anchor: Bottom, size: [200, 80]}, Button: {}}
)");
    const auto field = root->Find("Field")->GetComponent<InputField>();
    const auto other = root->Find("Other")->GetComponent<InputField>();
    std::vector<std::string> confirmed;
    root->Find("Confirm")->GetComponent<Button>()->Clicked.Add(root, [&] { confirmed.push_back(field->Text()); });

    Tap(*root->Find("Field"));
    Type("Tes");
    // Fed without running a frame, so the text and the tap that follows wait together. The click
    // handler must already see "Tester".
    Input::Feed(TextEvent{"ter"});
    Tap(*root->Find("Confirm"));
    EXPECT_THAT(confirmed, ElementsAre("Tester"));

    Tap(*root->Find("Field"));
    Press(Key::End);
    // The same with a change of focus: the "!" came before the tap, so it belongs to the field
    // being left.
    Input::Feed(TextEvent{"!"});
    Tap(*root->Find("Other"));
    Type("?");
    EXPECT_EQ(field->Text(), "Tester!");
    EXPECT_EQ(other->Text(), "?");
}

TEST(Controls, FieldFiltersAndMasksByContentType) {
    // Refused characters are dropped and take up none of the limit of four. In "1.5.2" the second
    // point goes and the 2 still fits. The password loses its line break, keeps "abcd" and shows
    // four dots.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"IntegerNumber", "-1x-2.", "-12"}, {"DecimalNumber", "1.5.2", "1.52"}, {"Password", "a\nbcdef", "••••"}};
    for (const auto& [type, typed, shown] : cases) {
        const auto root =
            Show(std::string("Label: {}\nInputField: {label: ., characterLimit: 4, contentType: ") + type + "}");
        Tap(*root);
        Type(typed);
        EXPECT_EQ(root->GetComponent<Label>()->Text(), shown);
    }
}

}
