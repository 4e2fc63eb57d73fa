/*
 * Checks that ScriptedPlayer::Views() and View() keep up with a node tree that is altered between
 * calls. One test builds a Bottom layer with two views in a Stack, then changes opacity, activity,
 * children and components in turn and reads the list after each change. Every step starts from the
 * tree the previous one left, so their order matters.
 */
#include <gtest/gtest.h>

#include "platform/canvas/canvas.h"
#include "tests/support/game/player/scripted_player.h"
#include "tests/support/touch_screen.h"

namespace Testing {
namespace {

using Engine::Node;
using Engine::Ref;

// Joins the names in the order Views() gives them, so one expected string checks both membership
// and order, and "" means that no view counts.
std::string Shown() {
    std::string names;
    for (const Ref<Node>& view : ScriptedPlayer::Views()) names += (names.empty() ? "" : " ") + view->Name();
    return names;
}

}

// The player keeps what each canvas holds between askings, so each change to the views must show at the next.
TEST(ScriptedPlayer, ViewsFollowEachChangeOfTheLayers) {
    const Ref<Node> root = TouchScreen::Show(R"(
children:
  - name: Layers
    children:
      - name: Bottom
        children:
          - {name: Stack, children: [{name: first}, {name: faded, CanvasGroup: {alpha: 0.5}}]}
)");
    const Ref<Node> stack = root->Find("Layers/Bottom/Stack");
    // An alpha of 0.5 is already enough to leave a view out.
    EXPECT_EQ(Shown(), "first");
    EXPECT_TRUE(ScriptedPlayer::View("first"));
    EXPECT_FALSE(ScriptedPlayer::View("faded"));

    stack->Find("faded")->GetComponent<Engine::CanvasGroup>()->SetAlpha(1);
    EXPECT_EQ(Shown(), "first faded") << "once the group is opaque";
    stack->Find("first")->SetActive(false);
    EXPECT_EQ(Shown(), "faded") << "once a view is hidden";

    const Ref<Node> added = Engine::RectTransform::Create("added", stack).GetNode();
    EXPECT_EQ(Shown(), "faded added") << "once a view is added";
    added->AddComponent<Engine::CanvasGroup>()->SetAlpha(0);
    EXPECT_EQ(Shown(), "faded") << "once a view gains a clear group";
    Engine::DestroyNow(stack->Find("faded"));
    EXPECT_EQ(Shown(), "") << "once a view is gone";
    EXPECT_FALSE(ScriptedPlayer::View("faded"));
}

}
