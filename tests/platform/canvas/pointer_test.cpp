/*
 * Feeds touches, mouse moves and keys into the input and checks which nodes are hit and which
 * messages they hear, in what order. The hit tests compare three views of the same point: the list
 * from Raycast, the single node from TopHit, and the drawn items from CollectCanvasItems. The
 * message tests subscribe through Record, which writes to one shared list, so the order between
 * different nodes can be checked too. The last test does the same for a window of the immediate
 * Gui.
 */
#include <gmock/gmock.h>

#include <ranges>

#include "platform/canvas/canvas_items.h"
#include "platform/canvas/controls/button.h"
#include "platform/canvas/events/event_system.h"
#include "platform/canvas/events/pointer_relay.h"
#include "platform/canvas/graphics/image.h"
#include "platform/canvas/gui/gui.h"
#include "tests/support/touch_screen.h"

namespace Engine {
namespace {

using namespace TouchScreen;
using testing::ElementsAre;

// The fixture is Tracked so that it can be named as the owner of the subscriptions, whose
// callbacks write to its fields.
class Pointers : public testing::Test, public Tracked {
protected:
    // The word is copied into the callback, because the callback outlives this call. Each message
    // also overwrites the last event, so tests read _last right after the step that interests
    // them.
    void Record(const Ref<Node>& node, PointerMessage message, std::string what) {
        PointerRelay::On(*node, message).Add(this, [this, what](const PointerEvent& event) {
            _heard.push_back(what);
            _last = event;
        });
    }

    std::vector<std::string> _heard;
    PointerEvent _last;
};

}

TEST_F(Pointers, HitsFollowSortingMasksAndGroups) {
    const auto root = Show(R"(
children:
  - {name: Raised, Canvas: {overrideSorting: true, order: 1}, Image: {}, RectTransform: {size: 10}}
  - {name: Back, Image: {}}
  - {name: Window, Mask: {}, RectTransform: {size: 100}, children: [{name: Wide, Image: {}, RectTransform: {size: 500}}]}
  - {name: Ghost, Image: {}, CanvasGroup: {blocksRaycasts: false}}
  - {name: Caption, Label: {text: Hi}}
)");
    // Raised is the first child and would lie at the back, but its own canvas with order 1 puts it
    // in front of everything.
    EXPECT_EQ(EventSystem::TopHit({960, 540})->Name(), "Raised");
    // 40 units from the centre is still inside the mask, which reaches 50. Ghost and Caption come
    // later and cover the point as well, but a group without raycasts and a plain label let it
    // through.
    EXPECT_EQ(EventSystem::TopHit({1000, 540})->Name(), "Wide");
    // Wide would reach 250 units from the centre, but its mask ends at 50, so the point 140 units
    // out falls through to Back.
    EXPECT_EQ(EventSystem::TopHit({1100, 540})->Name(), "Back");
}

// Hit tests walk the canvas on their own, leaving out what cannot be hit; they must still find what is drawn there.
TEST_F(Pointers, HitsAgreeWithWhatIsDrawn) {
    const auto root = Show(R"(
children:
  - {name: Raised, Canvas: {overrideSorting: true, order: 2}, Image: {}, RectTransform: {size: 300},
     children: [{name: Inner, Image: {hit: false}, Button: {}, RectTransform: {size: 100}}]}
  - {name: Sunk, Canvas: {overrideSorting: true, order: -1}, Image: {}, RectTransform: {size: 900}}
  - {name: Window, Mask: {}, Image: {}, RectTransform: {size: 400},
     children: [{name: Wide, Image: {}, RectTransform: {size: 1200}, children: [{name: Dot, Image: {}, RectTransform: {size: 50}}]}]}
  - {name: Ghost, CanvasGroup: {blocksRaycasts: false}, Image: {}, RectTransform: {size: 700},
     children: [{name: Below, Image: {}, Button: {}, RectTransform: {size: 200}}]}
  - {name: Hidden, Canvas: {}, Image: {}, RectTransform: {size: 500}}
  - {name: Off, Image: {}, RectTransform: {size: 600}}
  - {name: Told, Label: {text: Yes, hit: true}, RectTransform: {size: [100, 1000]}}
  - {name: Pressed, Label: {text: Go}, Button: {}, RectTransform: {size: [1000, 30]}}
  - {name: Words, Label: {text: No}, RectTransform: {size: 1000}, children: [{name: Clear, Image: {hit: false}}]}
)");
    root->Find("Hidden")->GetComponent<Canvas>()->SetEnabled(false);
    root->Find("Off")->SetActive(false);
    int hitAnywhere = 0;
    for (float x = 0; x <= 1920; x += 40) {
        // The heights are picked to cross edges: 540 meets Pressed, which ends at 555, while 560
        // misses it; 700 is above Raised, which ends at 690, but inside Window; 140 is below both
        // and still inside Told and Sunk.
        for (const float y : {140.0f, 540.0f, 560.0f, 700.0f}) {
            std::vector<CanvasItem> items;
            CollectCanvasItems(items);
            std::vector<const Node*> drawn;
            // Items come in drawing order, from back to front, while hits are listed from the
            // front, hence the reversal. Neighbouring items of one node count as a single hit.
            for (const CanvasItem& item : items | std::views::reverse) {
                const Node* node = &item.Rectangle->GetNode();
                if (item.IsHitAt({x, y}) && (drawn.empty() || drawn.back() != node)) drawn.push_back(node);
            }
            std::vector<Ref<Node>> hits;
            EventSystem::Raycast({x, y}, hits);
            std::vector<const Node*> found;
            for (const Ref<Node>& hit : hits) found.push_back(hit.Get());
            EXPECT_EQ(found, drawn) << x << ", " << y;
            EXPECT_EQ(EventSystem::TopHit({x, y}), drawn.empty() ? nullptr : drawn.front()) << x << ", " << y;
            // Counts the points where at least two nodes lie over each other. Without this, two
            // empty lists at every point would let the test pass.
            hitAnywhere += drawn.size() > 1;
        }
    }
    EXPECT_GT(hitAnywhere, 0);
}

// What the walk learns of a canvas's tree is kept until the tree changes shape. Whatever changes, within a frame or
// between frames, the hits are those of the tree as it then stands, and what is drawn there agrees.
TEST_F(Pointers, HitsFollowEveryChangeOfTheTree) {
    const auto root = Show(R"(
children:
  - {name: Back, Image: {}}
  - {name: Plain, RectTransform: {size: 300}, children: [{name: Caption, Label: {text: Hi}}]}
  - {name: Panel, RectTransform: {size: 400}, children: [{name: Card, Image: {}, RectTransform: {size: 200}}]}
)");
    const Vector2 middle{960, 540};
    // Returns the names hit at the middle, front to back and parted by spaces, after checking that
    // the drawn items and TopHit tell the same. With nothing hit, all three give an empty string.
    const auto hits = [&] {
        std::vector<Ref<Node>> found;
        EventSystem::Raycast(middle, found);
        std::string names;
        for (const Ref<Node>& hit : found) names += (names.empty() ? "" : " ") + hit->Name();
        std::vector<CanvasItem> items;
        CollectCanvasItems(items);
        std::string drawn;
        const Node* last = nullptr;
        for (const CanvasItem& item : items | std::views::reverse) {
            const Node* node = &item.Rectangle->GetNode();
            if (!item.IsHitAt(middle) || node == last) continue;
            drawn += (drawn.empty() ? "" : " ") + node->Name();
            last = node;
        }
        EXPECT_EQ(drawn, names);
        const Node* top = EventSystem::TopHit(middle);
        // With a single name there is no space to find, and substr then takes the whole string.
        EXPECT_EQ(top ? top->Name() : "", names.substr(0, names.find(' ')));
        return names;
    };
    // Fetched once, before the steps move these nodes to other places in the tree.
    const Ref<Node> plain = root->Find("Plain"), caption = root->Find("Caption"), card = root->Find("Card");
    // Filled in by some steps and used by later ones, so they have to live outside the callbacks.
    Ref<Node> spot, bare;
    Ref<CanvasGroup> group;
    const Ref<Canvas> canvas = Canvas::Of(*root);
    // Each step works on the tree that the steps before it left behind, so their order matters and
    // a new step changes the expectations of all that follow. The last string names the hits from
    // front to back.
    const std::vector<std::tuple<std::string, std::function<void()>, std::string>> steps = {
        {"as made", [] {}, "Card Back"},
        {"a button on a plain node", [&] { plain->AddComponent<Button>(); }, "Card Plain Back"},
        {"a picture deep in a branch that had none",
         [&] {
             // Caption had nothing in its branch that could be hit, so a walk that remembers to
             // skip it must notice the new picture. As a child, Spot lies in front of Plain.
             spot = RectTransform::Create("Spot", caption).GetNode();
             spot->AddComponent<Image>();
         },
         "Card Spot Plain Back"},
        {"a branch moved to the front", [&] { plain->SetAsLastSibling(); }, "Spot Plain Card Back"},
        {"a node switched off", [&] { spot->SetActive(false); }, "Plain Card Back"},
        {"a relay that nobody listens to", [&] { caption->AddComponent<PointerRelay>(); }, "Plain Card Back"},
        {"its first listener", [&] { Record(caption, PointerMessage::Click, "click"); }, "Caption Plain Card Back"},
        {"a group that lets pointers through",
         [&] {
             group = root->Find("Panel")->AddComponent<CanvasGroup>();
             // Takes Card out of the hits although the group sits on its parent.
             group->SetBlocksRaycasts(false);
         },
         "Caption Plain Back"},
        {"the group gone", [&] { DestroyNow(group); }, "Caption Plain Card Back"},
        {"a node moved to another branch", [&] { card->SetParent(plain, false); }, "Card Caption Plain Back"},
        {"a node destroyed", [&] { DestroyNow(root->Find("Back")); }, "Card Caption Plain"},
        {"a handler without a rectangle",
         [&] {
             bare = Node::Create("Bare", root);
             // A listener alone is not enough: without a rectangle there is no area to hit, so the
             // expected names stay the same until the next step adds one.
             Record(bare, PointerMessage::Click, "bare");
         },
         "Card Caption Plain"},
        {"its rectangle", [&] { bare->AddComponent<RectTransform>(); }, "Bare Card Caption Plain"},
        {"a control switched off", [&] { plain->GetComponent<Button>()->SetEnabled(false); }, "Bare Card Caption"},
        {"a canvas below that sorts",
         [&] {
             const Ref<Canvas> raised = caption->AddComponent<Canvas>();
             raised->SetOverrideSorting(true);
             // Order 1 lifts Caption over Bare, which had been in front as the last sibling. Spot,
             // its child, later comes back in front of it within the same raised canvas.
             raised->SetSortingOrder(1);
         },
         "Caption Bare Card"},
        {"the canvas switched off", [&] { canvas->SetEnabled(false); }, ""},
        {"and on again", [&] { canvas->SetEnabled(true); }, "Caption Bare Card"},
        {"the next frame", [] { Loop::Step(); }, "Caption Bare Card"},
        {"the node switched on again", [&] { spot->SetActive(true); }, "Spot Caption Bare Card"},
    };
    for (const auto& [step, change, expected] : steps) {
        // Adds the step's name to every failure, including those inside hits.
        SCOPED_TRACE(step);
        change();
        EXPECT_EQ(hits(), expected);
    }
}

TEST_F(Pointers, DragStaysWithItsObjectAndDropsBeforeItEnds) {
    const auto root = Show(R"(
children:
  - {name: Item, RectTransform: {anchor: BottomLeft, size: 100}, children: [{Image: {}}]}
  - {name: Bin, RectTransform: {anchor: TopRight, size: 100}}
)");
    // Item has no picture of its own; the press lands on its child and is passed up to the node
    // that listens.
    Record(root->Find("Item"), PointerMessage::Down, "down");
    Record(root->Find("Item"), PointerMessage::Drag, "drag");
    Record(root->Find("Item"), PointerMessage::Up, "up");
    Record(root->Find("Item"), PointerMessage::Click, "click");
    Record(root->Find("Item"), PointerMessage::EndDrag, "end");
    Record(root->Find("Bin"), PointerMessage::Drop, "drop");

    Down({50, 50});
    // Fed right before another move, so both reach Item as one drag message whose Delta spans the
    // whole way: 1900 - 50 = 1850 and 1000 - 50 = 950.
    Input::Feed(TouchEvent{0, TouchPhase::Moved, {500, 500}});
    Move({1900, 1000});
    EXPECT_EQ(_last.Delta, Vector2(1850, 950));
    Up({1900, 1000});
    // A click is listened for as well but is not expected, because the pointer was dragged. The
    // drop comes before the end of the drag, so Bin is told while the drag is still on.
    EXPECT_THAT(_heard, ElementsAre("down", "drag", "up", "drop", "end"));
    // The last event is that of EndDrag, which still names the object dragged.
    EXPECT_EQ(_last.Dragged, root->Find("Item"));
}

TEST_F(Pointers, AButtonMayDestroyItselfInItsClick) {
    const auto root = Show("Button: {}");
    // The callback destroys the node whose button is just calling it. The reference held by the
    // test turns empty, and the event system must not keep the node selected.
    root->GetComponent<Button>()->Clicked.Add(this, [&] { DestroyNow(root); });
    Input::Feed(MouseMoveEvent{{5, 5}});
    Press(Key::MouseLeft);
    EXPECT_FALSE(root);
    EXPECT_EQ(EventSystem::Selected(), nullptr);
}

TEST_F(Pointers, CapturedMouseAndKeysAimAndFireUntilADialogCoversThem) {
    const auto root = Show(R"(
children:
  - {name: Pad, MousePointer: {}}
  - {name: Fire, RectTransform: {anchor: BottomRight, size: 100}, KeyPointer: {keys: [MouseLeft]}}
  - {name: Dialog, active: false, Image: {}}
)");
    Record(root->Find("Pad"), PointerMessage::Drag, "aim");
    Record(root->Find("Fire"), PointerMessage::Down, "fire");
    Record(root->Find("Fire"), PointerMessage::Up, "cease");

    // The position stays the same while the second value, the movement, is 3. A captured mouse
    // aims by movement, so the place of the cursor does not matter.
    Input::Feed(MouseMoveEvent{{5, 5}, {3, 0}});
    Loop::Step();
    EXPECT_TRUE(Input::CursorLocked());
    Input::Feed(KeyEvent{Key::MouseLeft, true});
    Loop::Step();
    Input::Feed(MouseMoveEvent{{5, 5}, {2, 0}});
    Loop::Step();
    EXPECT_EQ(_last.Delta, Vector2(2, 0));
    Input::Feed(KeyEvent{Key::MouseLeft, false});
    Loop::Step();

    // Dialog is the last child and covers the whole screen, which frees the cursor and keeps the
    // following press from reaching Fire.
    root->Find("Dialog")->SetActive(true);
    Loop::Step();
    EXPECT_FALSE(Input::CursorLocked());
    Press(Key::MouseLeft);
    // Four messages come from before the dialog; the press after it adds neither "fire" nor
    // "cease".
    EXPECT_THAT(_heard, ElementsAre("aim", "fire", "aim", "cease"));
}

TEST_F(Pointers, DebugWindowIsDraggedAndItsButtonClicked) {
    Rect window{100, 100, 200, 200};
    int clicks = 0;
    Gui::Drawing().Add(this, [&] {
        // Window returns the rectangle after dragging, and it has to be stored for the next
        // drawing, or the window would jump back.
        window = Gui::Window(1, window, [&] {
            Gui::Label("Title");
            Gui::Row([&] { clicks += Gui::Button("Go"); }, true);
            Gui::DragWindow({0, 0, 200, 20});
        });
    });
    // The Gui counts y from the top, input from the bottom of a screen 720 high. The point is 110
    // from the top, 10 below the window's upper edge and so within the strip of 20 that drags.
    Input::Feed(MouseMoveEvent{{250, 720 - 110}});
    Input::Feed(KeyEvent{Key::MouseLeft, true});
    Loop::Step();
    Input::Feed(MouseMoveEvent{{300, 720 - 140}});
    // Move and release arrive in the same frame, and the window must still follow the move of (50,
    // 30).
    Input::Feed(KeyEvent{Key::MouseLeft, false});
    Loop::Step();
    EXPECT_EQ(window.Min(), Vector2(150, 130));

    // Within the moved window this is (20, 42), on the button below the title.
    Input::Feed(MouseMoveEvent{{170, 720 - 172}});
    Press(Key::MouseLeft);
    EXPECT_EQ(clicks, 1);
}

}
