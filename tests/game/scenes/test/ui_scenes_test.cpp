/*
 * Opens the interface scenes one at a time and plays a short session on each, by taps, keys and
 * drags, then compares the texts, transparency and positions on screen with expected values.
 * SceneRig starts the game, TouchScreen and Input feed it, and Loop gives animations and replies
 * the time they need before anything is read. The waits are therefore part of each check. Nodes
 * are named by the end of their path.
 */
#include "game/backend/services/in_app/in_app_manager.h"
#include "platform/di/scene_context.h"
#include "tests/game/scenes/test/scene_rig.h"

namespace UiScenes {
namespace {

using namespace Engine;
using testing::ElementsAre;
using Testing::SceneRig;
using TouchScreen::CentreOf;

// A panel hidden by its alpha is still an active node; if it were switched off, the lookup by path
// would throw instead of giving 0.
float AlphaOf(const std::string& path) { return SceneRig::Node(path).GetComponent<CanvasGroup>()->Alpha(); }

TEST(DevelopmentScenes, ThePrototypeScreenFollowsItsModel) {
    const SceneRig rig("UiPrototype");
    // Health goes 500, 490, 480, then 500 again as the heal of 25 stops at the maximum, then 490.
    // Replace turns the last list entry into Fixed and Remove drops the first, Hit_0.
    for (const char* button : {"Hit", "Hit", "Heal", "Hit", "Replace", "Remove"}) {
        TouchScreen::Tap(rig.Node(button));
        Loop::Step();
    }
    EXPECT_THAT(rig.Texts("Health"), ElementsAre("490 / 500"));
    EXPECT_THAT(rig.Texts("List"), ElementsAre("Hit_1: 480 / 500", "Heal: 500 / 500", "Fixed: 490 / 500"));
    // The dictionary still has four entries, as the last two buttons change just the list. It
    // shows the heal as 25 although only 20 of it counted.
    EXPECT_THAT(rig.Texts("Dictionary"),
                ElementsAre("Hit_0: 490-10", "Hit_1: 480-10", "Key_2: 500-25", "Hit_2: 490-10"));
    Testing::UiRig::Picture("UiPrototypeFilled");

    // A tap lands in the middle of the slider, which stands for half of 500.
    TouchScreen::Tap(rig.Node("Slider"));
    EXPECT_THAT(rig.Texts("Health"), ElementsAre("250 / 500"));
    rig.Press(Key::Space);
    EXPECT_TRUE(rig.Log.HasMessage("Toggle reactive property changed: True"));
}

TEST(DevelopmentScenes, AKeySendsItsNotice) {
    const SceneRig rig("Notices");
    rig.Press(Key::C, 0.5f);
    EXPECT_THAT(
        rig.Texts("Flow"),
        ElementsAre("<color=#c03a3c>Player_2</color> <color=#000000>killed</color> <color=#4cb5fe>Player_1</color>"));
}

TEST(DevelopmentScenes, TheTestProductCanBeBought) {
    const SceneRig rig("InApp");
    std::string bought;
    FindComponent<Di::SceneContext>()
        ->GetContainer()
        .Resolve<GameCore::InAppSystem::IInAppManager>()
        .ConfirmedPurchaseRealItem.Add(rig.Log, [&](const Online::StoreProduct& product, bool validated) {
            // The word stands in for the id when a purchase is not validated, so a single
            // comparison checks both the product and its validation.
            bought = validated ? product.Definition.Id : "refused";
        });
    TouchScreen::Tap(rig.Node("Buy"));
    Loop::RunFor(1);
    EXPECT_EQ(bought, "simpleProduct");
}

TEST(DevelopmentScenes, TheTableIsFilledAndCleared) {
    const SceneRig rig("Tables");
    rig.Press(Key::F);
    EXPECT_THAT(rig.Texts("Table"), testing::AllOf(testing::SizeIs(13), testing::Contains("Test24")));
    rig.Press(Key::C);
    EXPECT_TRUE(rig.Texts("Table").empty());
}

TEST(DevelopmentScenes, TheRewardPanelCountsUpItsSample) {
    const SceneRig rig("GameRewards");
    // Each key plays one part of the panel, and the pauses give its counters time to run. The
    // parts build on each other, so the order of the keys matters.
    rig.Press(Key::F1, 0.1f);
    EXPECT_THAT(rig.Texts("Progress"), ElementsAre("540 / 1000"));
    rig.Press(Key::F2, 2);
    EXPECT_THAT(rig.Texts("Experience"), ElementsAre("1200"));
    // Kills is still transparent here, since its part has not been played yet.
    EXPECT_EQ(AlphaOf("Kills"), 0);
    for (const Key key : {Key::F3, Key::F4, Key::F5}) rig.Press(key, 3);
    EXPECT_THAT(rig.Texts("Experience"), ElementsAre("2400"));
    // The bar has passed its old limit of 1000 and begun again at 0 with a limit of 1100.
    EXPECT_THAT(rig.Texts("Progress"), ElementsAre("0 / 1100"));
    EXPECT_THAT(rig.Texts("NextLevel"), ElementsAre("3"));
    EXPECT_THAT(rig.Texts("Money/Count"), ElementsAre("580"));
}

TEST(DevelopmentScenes, PanelsAreShownAndHidden) {
    for (const auto& [name, text] : {std::pair("DailyRewards", "100"), std::pair("GameOverAnim", "VICTORY")}) {
        // The rig is made inside the loop, so the first scene is closed before the second opens
        // and "Panel" can only mean the current one.
        const SceneRig rig(name);
        rig.Press(Key::S, 1);
        EXPECT_EQ(AlphaOf("Panel"), 1) << name;
        EXPECT_THAT(rig.Texts("Panel"), ElementsAre(text));
        rig.Press(Key::H, 1);
        EXPECT_EQ(AlphaOf("Panel"), 0) << name;
    }
    const SceneRig rig("PreloaderAnim");
    rig.Press(Key::S, 3);
    EXPECT_EQ(AlphaOf("Logo"), 1);
    rig.Press(Key::H, 3);
    EXPECT_EQ(AlphaOf("Logo"), 0);
}

TEST(DevelopmentScenes, CardsAreReorderedAndAQuickDragScrolls) {
    const SceneRig rig("DragDrop");
    // Presses on a card, waits for the given time, moves and lets go at the target. The hold
    // decides for the upper row whether the card is lifted or the row scrolls.
    const auto drag = [&](const char* card, Vector2 to, float hold) {
        const Vector2 from = CentreOf(rig.Node(card));
        TouchScreen::Down(from);
        Loop::RunFor(hold);
        // The factor is 1 at the eighth move and 1.5 at the twelfth; the release is at the exact
        // target in any case.
        for (int frame = 1; frame <= 12; ++frame) TouchScreen::Move(Lerp(from, to, static_cast<float>(frame) / 8));
        TouchScreen::Up(to);
        Loop::Step();
    };
    // 40 to the right of Y's centre places the card after Y; 40 to the left, as with B, places it
    // before.
    drag("X", CentreOf(rig.Node("Y")) + Vector2(40, 0), 0);
    EXPECT_THAT(rig.Texts("Lower"), ElementsAre("Y", "X", "Z"));
    drag("B", CentreOf(rig.Node("Y")) - Vector2(40, 0), 0.3f);
    EXPECT_THAT(rig.Texts("Lower"), ElementsAre("B", "Y", "X", "Z"));
    EXPECT_EQ(AlphaOf("B"), 1);

    const float left = rig.Position("A").x;
    // D is moved at once, without a hold, so it keeps its place and the row goes left with the
    // finger, taking A along.
    drag("D", CentreOf(rig.Node("A")), 0);
    EXPECT_THAT(rig.Texts("Upper"), ElementsAre("A", "C", "D", "E", "F"));
    EXPECT_LT(rig.Position("A").x, left - 50);
}

TEST(DevelopmentScenes, ParallaxLayersShiftByTheirDepthAndDriftBack) {
    const SceneRig rig("Parallax");
    const auto shift = [&](const char* name) { return RectTransform::Of(rig.Node(name))->AnchoredPosition().x; };
    // The move is relative to where the mouse already is, so the step is 100 wherever the pointer
    // starts.
    Input::Feed(MouseMoveEvent{Input::MousePosition() + Vector2(100, 0)});
    Loop::Step();
    // On a screen 1920 wide Near would shift by 480 and Far by a fifth of that, 96.
    EXPECT_NEAR(shift("Near"), static_cast<float>(Screen::Width()) / 4, 0.01f);
    EXPECT_NEAR(shift("Far"), shift("Near") / 5, 0.01f);
    // With no further movement the layers return to their place; the tolerance of 1 allows for an
    // approach that has not quite ended.
    Loop::RunFor(6);
    EXPECT_NEAR(shift("Near"), 0, 1);
}

}
}
