/*
 * Builds node trees from short YAML texts through Show and compares the rectangles that come out
 * on screen with hand-worked ones. The expected numbers rest on a screen of 1920 by 1080 with y
 * pointing up, until a test sets another size. Changes to the tree reach rows, columns and
 * overlays in Loop::Step, so those tests step before they look again, while rectangle sizes and
 * the root state of a canvas are read straight after a change.
 */
#include "platform/canvas/layout/layout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/canvas/graphics/label.h"
#include "tests/support/touch_screen.h"

namespace Engine {
namespace {

using namespace TouchScreen;

// Adds up how far the lower and upper corners are off, so one limit of 0.01 covers place and size
// together and leaves room for float rounding. A failure prints the rectangle found.
void ExpectAt(const Ref<Node>& node, Rect expected) {
    const Rect actual = ScreenRectOf(*node);
    EXPECT_LT(Distance(actual.Min(), expected.Min()) + Distance(actual.Max(), expected.Max()), 0.01f)
        << node->Name() << " is at " << actual.x << ", " << actual.y << ", " << actual.width << ", " << actual.height;
}

}

TEST(RectTransform, ShorthandPinsStretchesAndSurvivesCloning) {
    const auto root = Show(R"(
children:
  - {name: Bar, RectTransform: {anchor: Top, size: [0, 100], margin: 20}}
  - {name: Corner, RectTransform: {anchor: BottomRight, size: [200, 50], at: [-10, 10]}}
  - {name: Inset, RectTransform: {margin: [1, 2, 3, 4]}}
)");
    // Size 0 across means the full width less the margin: 1920 - 2 * 20 = 1880. The top edge lies
    // at 1080 - 20 = 1060, so the bottom is at 960.
    ExpectAt(root->Find("Bar"), {20, 960, 1880, 100});
    ExpectAt(root->Find("Corner"), {1710, 10, 200, 50});
    // The four margins go left, top, right, bottom: x is 1, y is 4, the width 1920 - 1 - 3 = 1916
    // and the height 1080 - 2 - 4 = 1074.
    ExpectAt(root->Find("Inset"), {1, 4, 1916, 1074});
    ExpectAt(Instantiate(*root->Find("Bar"), root), {20, 960, 1880, 100});

    Screen::SetSize({1200, 540});
    Loop::Step();
    // The height now sets the scale, 540 / 1080 = 0.5, not the width with 1200 / 1920. Margin 20
    // becomes 10 and height 100 becomes 50, so y is 540 - 10 - 50 = 480.
    ExpectAt(root->Find("Bar"), {10, 480, 1180, 50});
}

TEST(RectTransform, PositionsStayConsistentWithoutDepthScale) {
    // A depth scale of 0 leaves the full 3D matrix without an inverse, so going from screen to
    // local must not depend on one.
    const auto root = Show("scale: [2, 2, 0]\nchildren: [{name: Box, RectTransform: {size: 100, pivot: 0}}]");
    RectTransform& box = *RectTransform::Of(*root->Find("Box"));
    box.SetPosition({1000, 500, 0});
    // The anchor is the screen's middle, (960, 540). The box is (40, -40) away from it, which the
    // parent's scale of 2 halves to (20, -20).
    EXPECT_EQ(box.AnchoredPosition(), Vector2(20, -20));
    EXPECT_EQ(box.ScreenToLocal({1010, 540}), Vector2(5, 20));

    box.SetOffsetMax(box.OffsetMax() + Vector2(10, 0));
    // Ten more units on the upper right edge make the width 110, or 220 on screen. With the pivot
    // at the lower left corner the position stays.
    ExpectAt(box.GetNode(), {1000, 500, 220, 200});
}

// A rectangle finds its parent's through the parent transform that its own keeps, which must follow every move and
// every change of the parent's kind of transform.
TEST(RectTransform, StretchesOverTheParentItHasNow) {
    const auto root = Show(R"(
children:
  - {name: Wide, RectTransform: {size: [800, 100]}, children: [{name: Fill, RectTransform: {margin: 10}}]}
  - {name: Tall, RectTransform: {size: [100, 600]}}
)");
    const RectTransform& fill = *RectTransform::Of(*root->Find("Wide/Fill"));
    EXPECT_EQ(fill.Size(), Vector2(780, 80));
    // The margin of 10 is kept as a size of -20 relative to the parent, so each new parent gives a
    // new size: 100 - 20 = 80 and 600 - 20 = 580.
    fill.GetNode().SetParent(root->Find("Tall"), false);
    EXPECT_EQ(fill.Size(), Vector2(80, 580));
    const Ref<Node> plain = Node::Create("Plain", root);
    fill.GetNode().SetParent(plain, false);
    EXPECT_EQ(fill.Size(), Vector2(-20, -20)) << "below a plain transform there is nothing to stretch over";
    const Ref<RectTransform> given = plain->AddComponent<RectTransform>();
    given->Pin(Anchor::Center);
    given->SetSizeDelta({300, 200});
    EXPECT_EQ(fill.Size(), Vector2(280, 180)) << "the parent's new rectangle";
}

// Whether a canvas is a root is kept between frames, so it must follow every change of the tree above it.
TEST(Canvas, IsARootExactlyWhileNoCanvasIsAboveIt) {
    const auto root = Show("children: [{name: Holder, children: [{name: Inner, Canvas: {}}]}]");
    const Ref<Node> holder = root->Find("Holder");
    const Ref<Canvas> inner = root->Find("Holder/Inner")->GetComponent<Canvas>();
    // Exactly one entry is asked for, so a canvas listed twice fails as well.
    const auto listed = [&] { return std::ranges::count(Canvas::Roots(), inner.Get()) == 1; };
    const auto expectRoot = [&](bool expected, const char* when) {
        EXPECT_EQ(inner->IsRoot(), expected) << when;
        EXPECT_EQ(listed(), expected) << when;
    };
    expectRoot(false, "below the shown canvas");
    holder->SetParent(Ref<Node>());
    expectRoot(true, "taken out");
    inner->SetEnabled(false);
    EXPECT_FALSE(listed()) << "switched off";
    inner->SetEnabled(true);
    EXPECT_TRUE(listed()) << "switched on again";
    // Even a switched-off canvas above keeps the inner one from being a root; only destroying it
    // or leaving its branch changes that.
    const Ref<Canvas> added = holder->AddComponent<Canvas>();
    added->SetEnabled(false);
    expectRoot(false, "below a switched-off canvas");
    DestroyNow(added);
    expectRoot(true, "once that canvas is gone");
    holder->SetParent(root);
    expectRoot(false, "put back");
    DestroyNow(root->GetComponentInParent<Canvas>(Search::IncludeInactive));
    expectRoot(true, "once the shown canvas is gone");
}

// An overlay is fitted again only when the fit would come out otherwise, so each thing that it depends on must bring a
// fit: the screen's size, a rectangle moved by someone else, and a parent that moves.
TEST(Canvas, FitsAgainWheneverTheScreenOrItsRectangleChanges) {
    const auto root = Show("children: [{name: Bar, RectTransform: {anchor: Top, size: [0, 100]}}]");
    Node& canvas = *root->Parent();
    RectTransform& rect = *RectTransform::Of(canvas);
    // The version stands still as long as the rectangle is not moved, so an equal number after a
    // frame shows that no fit took place.
    const uint32_t fitted = rect.PoseVersion();
    Loop::Step();
    EXPECT_EQ(rect.PoseVersion(), fitted) << "a frame that changes nothing moves nothing";

    Screen::SetSize({1200, 540});
    Loop::Step();
    ExpectAt(root->Find("Bar"), {0, 490, 1200, 50});

    // Spoils the size and scale of the canvas's own rectangle; the next step has to put both back.
    rect.SetSizeDelta({100, 100});
    rect.SetLocalScale(Vector3(3));
    Loop::Step();
    ExpectAt(root->Find("Bar"), {0, 490, 1200, 50});

    const Ref<Node> holder = Node::Create("Holder");
    canvas.SetParent(holder);
    Loop::Step();
    holder->GetTransform().SetPosition({300, 200, 0});
    Loop::Step();
    ExpectAt(root->Find("Bar"), {0, 490, 1200, 50});
    // The canvas returns to the middle of the 1200 by 540 screen although its parent was moved by
    // (300, 200).
    EXPECT_EQ(rect.Position(), Vector3(600, 270, 0));
}

TEST(Layout, RowSharesWhatIsLeftAndFollowsItsChildren) {
    const auto root = Show(R"(
RectTransform: {anchor: BottomLeft, size: [640, 100]}
Row: {spacing: 10, padding: 10}
children:
  - {name: A, RectTransform: {size: [150, 40]}}
  - {name: B}
  - {name: C, LayoutElement: {flex: 2}}
  - {name: D, LayoutElement: {ignore: true}}
)");
    // Inside the padding 620 units are left, less two gaps of 10 makes 600. A keeps its 150, and
    // the other 450 are shared one to two: 150 for B and 300 for C. D takes no part. A also keeps
    // its height of 40, centred in the 80 available: 10 + 20 = 30.
    ExpectAt(root->Find("A"), {10, 30, 150, 40});
    ExpectAt(root->Find("B"), {170, 10, 150, 80});
    ExpectAt(root->Find("C"), {330, 10, 300, 80});

    root->Find("B")->SetActive(false);
    root->Find("C")->SetSiblingIndex(0);
    Loop::Step();
    // Without B there is one gap, so C gets 620 - 10 - 150 = 460 and, now first, starts at the
    // padding.
    ExpectAt(root->Find("C"), {10, 10, 460, 80});
}

TEST(Layout, FittedColumnGrowsWithWrappedTextAndGrid) {
    const auto root = Show(R"(
RectTransform: {anchor: TopLeft, size: [230, 0]}
Column: {}
SizeFitter: {height: true}
children:
  - {name: Text, Label: {text: short, size: 50, wrap: true}}
  - {name: Cells, Grid: {cell: 100, spacing: 10}, children: [{name: A}, {name: B}, {name: C}]}
)");
    // A width of 230 holds two cells of 100 with their gap, so three cells need two rows, 210
    // high. One line of text adds 60, which makes 270, and hanging from the top that gives y =
    // 1080 - 270 = 810.
    ExpectAt(root, {0, 810, 230, 270});
    root->Find("Text")->GetComponent<Label>()->SetText("short words wrap");
    Loop::Step();
    // The longer text wraps to three lines, 180 high, so the column grows to 390 and the grid
    // below the text moves down with it.
    ExpectAt(root, {0, 690, 230, 390});
    ExpectAt(root->Find("C"), {0, 690, 100, 100});
}

}
