/*
 * Exercises the small UI helpers one by one: anchor and pivot presets, screen rectangles,
 * click-through buttons, polygon meshes, a blinking tween, text clipping and pooled list controls.
 * The tests share no state of their own; each builds the nodes it needs, mostly from YAML, and
 * compares the resulting geometry, colour or text with values worked out by hand.
 */
#include <gmock/gmock.h>

#include "game/ui/routes/lines/ui_rent_controls.h"
#include "game/ui/routes/primitives/ui_primitives.h"
#include "game/ui/routes/utilities/hidden_button.h"
#include "game/ui/routes/utilities/im_gui_utility.h"
#include "game/ui/routes/utilities/rect_transform_utils.h"
#include "platform/canvas/controls/button.h"
#include "platform/render/camera.h"
#include "tests/support/touch_screen.h"

namespace Utility::UserInterface {

using namespace Engine;
using namespace TouchScreen;
using namespace AnchorPresets::RectTransformExtensions;
using AnchorPresets::PivotPreset;
using testing::ElementsAre;

TEST(AnchorPresets, BottomStretchKeepsTheAnchorsUnlessTweened) {
    using enum AnchorPresets::AnchorPresets;
    RectTransform& rect = RectTransform::Create("Rect");
    SetAnchor(rect, HorStretchTop);
    SetAnchor(rect, BottomStretch, 5, -3);
    // The anchors are still those of HorStretchTop; the plain call has applied just the offset.
    // The tweened call below does move them.
    EXPECT_EQ(rect.AnchorMin(), Vector2(0, 1));
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(5, -3));
    SetTweenAnchor(rect, BottomStretch, 0, 0, 1, ::Tweens::Ease::Linear).Complete();
    Loop::RunFor(1.1f);
    EXPECT_EQ(rect.AnchorMax(), Vector2(0, 0));
}

TEST(AnchorPresets, FlipsMirrorThePivot) {
    for (const PivotPreset original : EnumValues<PivotPreset>()) {
        PivotPreset preset = original;
        Vector2 offset(1, 2);
        FlipHorizontal(preset, offset);
        // PivotOffset runs from 0 to 1 on each axis, so a mirrored pivot is 1 minus the old value,
        // and a centred one stays where it is.
        EXPECT_EQ(PivotOffset(preset), Vector2(1 - PivotOffset(original).x, PivotOffset(original).y));
        FlipVertical(preset, offset);
        EXPECT_EQ(PivotOffset(preset), 1.0f - PivotOffset(original));
        // Each flip negates its own axis of the offset, so after both (1, 2) has become (-1, -2).
        EXPECT_EQ(offset, Vector2(-1, -2));
    }
}

TEST(RectTransformUtils, SizesAndScreenRectangles) {
    using namespace RectTransformUtils;
    RectTransform& rect = *RectTransform::Of(*Show("", {960, 540}));
    // A quarter of the 540 high screen is 135, and hanging from the top puts its lower edge at 540
    // - 135 = 405.
    EXPECT_EQ(GetScreenRect(SetSizeFromTop(rect, 0.25f)), (Rect{0, 405, 960, 135}));
    SetSize(rect, {200, 100});
    // This screen is half the width the canvas is laid out for, so 200 by 100 units cover 100 by
    // 50 pixels.
    EXPECT_EQ(GetScreenRect(rect), (Rect{0, 490, 100, 50}));
    // The same rectangle with y counted from the top of the screen, where GetScreenRect counts
    // from the bottom.
    EXPECT_EQ(RectTransformToScreenSpace(rect), (Rect{0, 0, 100, 50}));
    // A rectangle outside any canvas yields an empty Rect instead of an error.
    EXPECT_EQ(GetScreenRect(RectTransform::Create("Alone")), Rect{});

    const Ref<Canvas> canvas = Canvas::Of(rect.GetNode());
    canvas->SetMode(CanvasMode::Camera);
    // The point lies inside the rectangle, but in camera mode the canvas has no camera yet to map
    // it with, so the answer is false.
    EXPECT_FALSE(RectTransformUtils::Contains(rect, {50, 500}));
    canvas->SetWorldCamera(Node::Create()->AddComponent<Camera>());
    EXPECT_TRUE(RectTransformUtils::Contains(rect, {50, 500}));
    EXPECT_NEAR(GetScreenRect(rect).y, 490, 0.1f);
}

TEST(HiddenButton, PassesTheClickThroughItsChildAndAnotherHiddenButtonOnce) {
    const auto root = Show(R"(
children:
  - {name: Real, Button: {}}
  - {name: Lower, HiddenButton: {}}
  - {name: Upper, HiddenButton: {}, children: [{Image: {}}]}
)");
    std::vector<std::string> heard;
    for (const auto& button : root->GetComponentsInChildren<HiddenButton>()) {
        button->OnClick().Add(root, [&heard, button] { heard.push_back(button->Name()); });
    }
    root->GetComponentInChildren<Button>()->Clicked.Add(root, [&] { heard.push_back("Real"); });
    Tap(*root);
    // The second tap shows that passing a click on leaves the buttons able to take the next one.
    Tap(*root);
    // The click goes from the topmost button down to the real one, and each hears it once,
    // although what lies uppermost is the image child of Upper.
    EXPECT_THAT(heard, ElementsAre("Upper", "Lower", "Real", "Upper", "Lower", "Real"));
}

TEST(UiPolyMeshRenderer, ResolvesRelativePointsAndNeedsThree) {
    const auto polygon = Show(R"(
RectTransform: {size: [200, 100]}
UiPolyMeshRenderer:
  relativeOffset: true
  points:
    - {Offset: 0.5, Anchor: BottomLeft}
    - {Offset: 0.5, Anchor: BottomLeft, RelativeOffsetX: NonRelative}
    - {Anchor: TopRight}
)")
                             ->GetComponent<Primitives::UiPolyMeshRenderer>();
    std::vector<Vector2> corners;
    for (const UiMesh::Vertex& vertex : polygon->CurrentMesh().Vertices) corners.push_back(vertex.Position);
    // The corners are measured from the centre of a 200 by 100 rectangle. The first is -100 + 0.5
    // * 200 = 0 and -50 + 0.5 * 100 = 0. The second takes its x offset as plain units, -100 + 0.5
    // = -99.5. The third has no offset and sits on the corner (100, 50).
    EXPECT_THAT(corners, testing::UnorderedElementsAre(Vector2(0, 0), Vector2(-99.5f, 0), Vector2(100, 50)));

    polygon->SetPoints({});
    // An empty list still leaves a mesh, whereas two points, one short of a triangle, give none.
    EXPECT_FALSE(polygon->CurrentMesh().Empty());
    polygon->SetPoints(std::vector<Primitives::LinePoint>(2));
    EXPECT_TRUE(polygon->CurrentMesh().Empty());
}

TEST(BlinkingTween, LeavesTheColourAsItFoundIt) {
    const auto root = Show("Image: {color: '#000000'}\nBlinkingTween: {graphics: [.]}");
    Loop::RunFor(3);
    EXPECT_GT(root->GetComponent<Graphic>()->GetColor().r, 0.9f);
    root->SetActive(false);
    // Deactivating the node in mid blink must restore the black it started with, not keep the
    // bright colour just seen.
    EXPECT_EQ(root->GetComponent<Graphic>()->GetColor(), Color::Black());
}

TEST(ImGuiUtility, ClipsWholeCharacters) {
    using namespace ImGui::ImGuiUtility;
    EXPECT_EQ(GetClippingText("añadir", 1000), "añadir");
    // The width has room for "añ..." but not for another letter. As ñ takes two bytes in UTF-8, a
    // cut made by bytes could split it.
    EXPECT_EQ(GetClippingText("añadir", CalculateLabelWidth("añ...") + 1), "añ...");
    // When not even one letter fits, the dots are returned although they are wider than the limit.
    EXPECT_EQ(GetClippingText("añadir", 1), "...");
}

TEST(RentControls, PlacesStackDownwardsAndLinesRiseTowardsTheMiddle) {
    using namespace GameCore::UiElementsBuilderSystem;
    // The views are added first because the templates and prefabs below refer to them by path.
    Content::AddText("views/test_dot", "RectTransform: {size: 10}");
    Content::AddText("views/test_stroke", "RectTransform: {}\nUiLineRenderer: {}");
    Content::AddText("views/test_line", R"(
RectTransform: {}
UiLineBuilder: {transitionPointPrefab: /views/test_dot, lineRendererPrefab: /views/test_stroke}
)");
    const auto root = Show(R"(
UiRentPlaceControl: {sectionDeltaSize: [200, 50], topOffsetY: 10, spacingY: 5, template: /views/test_dot, poolRoot: ., contentRoot: .}
UiRentTransitionControl: {template: /views/test_line, poolRoot: ., contentRoot: .}
)");
    const auto places = root->GetComponent<UiRentPlaceControl>();
    // The third place lies below the top offset and two steps of height plus spacing: -(10 + 2 *
    // (50 + 5)) = -120.
    EXPECT_EQ(places->RentCatalogSpace(3).back()->AnchoredPosition(), Vector2(0, -120));
    EXPECT_TRUE(places->RentCatalogSpace(-1).empty());
    places->RentCatalogSpace(2);
    // Renting two after three reuses the pooled places; new ones would have raised the count above
    // 3.
    EXPECT_EQ(root->Children().size(), 3u);

    const UiTransitionData transitions[] = {{{100, 100}, {960, 500}}, {{100, 100}, {1920, 500}}};
    const auto& lines = root->GetComponent<UiRentTransitionControl>()->RentTransitions(transitions);
    Loop::Step();
    // Both lines start at y 100. The one that ends at x 960, the middle of a 1920 wide canvas, is
    // lifted by 30, and the one that ends at the edge is not lifted.
    EXPECT_EQ(lines[0]->GetComponentInChildren<Primitives::UiLineRenderer>()->Points()[2].Offset, Vector2(960, 130));
    EXPECT_EQ(lines[1]->GetComponentInChildren<Primitives::UiLineRenderer>()->Points()[2].Offset, Vector2(1920, 100));
}

}
