/*
 * Drives the layout editor with taps and drags and asks it through its own commands where each
 * window ended up. The fixture fills the editor with two windows, one free in its proportions and
 * one kept square; a test selects one, drags its middle, an edge or a corner, and compares
 * position and size. The text bubble, which rises from a point in the world and fades, is tested
 * apart from the editor at the end.
 */
#include <gtest/gtest.h>

#include "game/ui/hud/damage/text_bubble_element.h"
#include "game/ui/hud/layout_editor/ui_custom_control.h"
#include "platform/canvas/graphics/label.h"
#include "platform/render/camera.h"
#include "tests/support/touch_screen.h"

namespace GameLayer::UserInterface::UIControls::UiCustoms {
namespace {

using namespace Engine;

// At half the reference size, so that every pointer delta is doubled.
class LayoutEditor : public testing::Test, public Tracked {
protected:
    // The commands and the answering signal are in the context before the binder is bound to it,
    // and the layout is sent only afterwards, when the editor is listening.
    LayoutEditor() {
        _context.Trigger("FillWindows", _fill);
        _context.Trigger("RequestWindows", _request);
        _context.Signal<UiLayout>("ResponseWindows", this, [this](const UiLayout& layout) { _answer = layout; });
        _editor->GetComponentInChildren<UiCustomBinder>()->Bind(&_context);

        UiLayoutWithSprites layout;
        layout["free"].first = {"free", "", {-400, 0}, {400, 280}, 200, 500, true, false, false};
        layout["square"].first = {"square", "", {400, 0}, {250, 250}, 200, 500, true, true, false};
        _fill.Execute(layout);
    }

    // Layout coordinates start from the middle of a surface of 1920 by 1080, shown here on 960 by
    // 540: (-400, 0) is the screen point (280, 270).
    static Vector2 OnScreen(Vector2 local) { return local / 2.0f + Vector2(480, 270); }
    static void Select(Vector2 at) { TouchScreen::Tap(OnScreen(at)); }
    static void Drag(Vector2 from, Vector2 by) { TouchScreen::Drag(OnScreen(from), OnScreen(from + by), 1); }

    // The answer arrives while the request is still executing, so it can be read on the next line.
    // The result holds x, y, width and height.
    Vector4 Placement(const std::string& key) {
        _request.Execute();
        return {_answer[key].WindowPosition(), _answer[key].WindowSize()};
    }

    GameCore::UserInterfaceFramework::DataBinding::BindContext _context;
    Rx::ReactiveCommand<UiLayoutWithSprites> _fill;
    Rx::ReactiveCommand<> _request;
    UiLayout _answer;
    // Declared last, so that the context and the commands exist before the editor is shown and
    // outlast this reference to it.
    const Ref<Node> _editor = TouchScreen::Show("children: [{use: hud/layout_editor}]", {960, 540});
};

}

TEST_F(LayoutEditor, OnlyTheSelectedElementMovesAndNeverLeavesTheSurface) {
    // Nothing is selected yet, so the drag moves nothing.
    Drag({-400, 0}, {0, 100});
    EXPECT_EQ(Placement("free"), Vector4(-400, 0, 400, 280));
    Select({-400, 0});
    Drag({400, 0}, {0, 100});
    EXPECT_EQ(Placement("square"), Vector4(400, 0, 250, 250));
    Select({-400, 0});
    // The move sideways is taken whole. Upwards the window stops at 400, where its upper edge, 140
    // further, touches the surface's edge at 540.
    Drag({-400, 0}, {40, 500});
    EXPECT_EQ(Placement("free"), Vector4(-360, 400, 400, 280));
}

TEST_F(LayoutEditor, ResizingKeepsTheOppositeEdgeAndLimitsEachAxisByItself) {
    Select({-400, 0});
    // Taken by the left edge, so the 60 upwards has no effect. The width grows by 40 and the
    // centre moves by half of that, which keeps the right edge at -200.
    Drag({-590, 0}, {-40, 60});
    EXPECT_EQ(Placement("free"), Vector4(-420, 0, 440, 280));
    // Taken by the upper right corner. The width would become 520, beyond the 500 given in the
    // layout, and is left at 440, while the height still grows by 40.
    Drag({-210, 130}, {80, 40});
    EXPECT_EQ(Placement("free"), Vector4(-420, 20, 440, 320));
}

TEST_F(LayoutEditor, AgreedSizeChangesOnlyAtACorner) {
    Select({400, 0});
    Drag({400, 120}, {0, 40});
    EXPECT_EQ(Placement("square"), Vector4(400, 0, 250, 250));
    // Both sides grow by the 30 of the horizontal move, though the pointer also went up by 10. The
    // opposite corner stays at (275, 125).
    Drag({520, -120}, {30, 10});
    EXPECT_EQ(Placement("square"), Vector4(415, -15, 280, 280));
}

TEST(TextBubble, StartsOverItsPointOnAnyScreenGrowsAndFades) {
    const Ref<Node> camera = Node::Create();
    camera->SetTag(Camera::MainTag);
    camera->AddComponent<Camera>();
    // This screen is wider in shape than the reference. The point lies straight ahead of the
    // camera, so the label must start at the middle, (600, 270).
    const Ref<Node> root = TouchScreen::Show("children: [{use: hud/text_bubble}]", {1200, 540});
    const auto bubble = root->GetComponentInChildren<GameHud::DamageInfo::TextBubbleElement>();
    const Ref<Label> label = root->GetComponentInChildren<Label>();
    int completions = 0;

    bubble->SetData("42", Color::Red(), {0, 0, 10}, 2);
    bubble->Animate({root, [&](auto&) { ++completions; }});
    EXPECT_LT(Distance(TouchScreen::CentreOf(label->GetNode()), Vector2(600, 270)), 0.1f);
    Loop::RunFor(0.3f);
    EXPECT_EQ(label->Alpha(), 1);
    Loop::RunFor(0.3f);
    // Within 0.6 seconds the label has faded, reached the scale of 2 that SetData was given, and
    // moved away from its start. The completion is reported exactly once.
    EXPECT_EQ(label->Alpha(), 0);
    EXPECT_EQ(label->GetTransform().LocalScale().x, 2);
    EXPECT_GE(Length(label->GetRectTransform().AnchoredPosition() - Vector2(0, 25)), 69);
    EXPECT_EQ(completions, 1);
}

}
