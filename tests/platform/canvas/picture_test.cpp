/*
 * Draws small canvases into an offscreen window and checks the pixels of the captured picture, the
 * number of draw calls and the number of overlay vertices. Draw shows a tree on a black background
 * and keeps the capture in the fixture, where At and CountOf read it. A change made after Draw is
 * seen only after another capture.
 */
#include <gtest/gtest.h>

#include "platform/canvas/graphics/label.h"
#include "platform/render/graphics.h"
#include "platform/render/overlay.h"
#include "platform/window/window.h"
#include "tests/support/touch_screen.h"

#ifdef __SANITIZE_ADDRESS__
// As this program ends, the leak checker walks the thread storage of the software renderer's driver, which is loaded at
// run time, and in one layout of the program it reads a block of it that is not there and crashes after every test has
// passed. The other programs that draw keep their leaks checked.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
#endif

namespace Engine {
namespace {

// At half the reference size: two units to a pixel.
class CanvasPicture : public testing::Test {
protected:
    // The text is joined directly behind "children:", so callers pass either " []" for none or a
    // list that starts on a new line.
    Ref<Node> Draw(std::string_view children) {
        const Ref<Node> root =
            TouchScreen::Show("Image: {color: '#000000'}\nchildren:" + std::string(children), ScreenSize);
        _picture = Graphics::Capture();
        return root;
    }

    Vector3 At(int x, int y) const { return _picture.Get(x, y); }

    // The tolerance of 0.05 takes in rounding but leaves out blended edge pixels that are further
    // off, which is why counts of letters are compared with a lower bound.
    int CountOf(Vector3 color) const {
        int count = 0;
        for (int y = 0; y < ScreenSize.y; ++y) {
            for (int x = 0; x < ScreenSize.x; ++x) count += Distance(At(x, y), color) < 0.05f;
        }
        return count;
    }

    static constexpr Vector2Int ScreenSize{960, 540};
    Window _window{{WindowMode::Offscreen, ScreenSize, "", false}};
    Bitmap _picture;
};

}

TEST_F(CanvasPicture, PanelTextAndIconShareADrawCall) {
    Draw(" []");
    const int bareDrawCalls = Graphics::DrawCalls();
    const Ref<Node> root = Draw(R"(
  - {RectTransform: {size: [1200, 400]}, Image: {color: "#0000FF", radius: 80, outline: 8, outlineColor: "#FFFF00"}}
  - {Label: {text: "plain <color=#ff0000><b>red</b></color>", size: 120}}
  - {RectTransform: {anchor: TopLeft, size: 200}, Image: {icon: stop, color: "#00FF00"}}
)");
    // The background already costs what the overlay costs; panel, outline, text and icon must add
    // nothing to it.
    EXPECT_EQ(Graphics::DrawCalls(), bareDrawCalls);
    // The panel covers x 180 to 780 and y 170 to 370 in pixels. Its outline of 8 units is 4 pixels
    // wide, so x = 182 is yellow and x = 200 is blue.
    EXPECT_EQ(At(200, 270), Vector3(0, 0, 1));
    EXPECT_EQ(At(182, 270), Vector3(1, 1, 0));
    EXPECT_EQ(At(182, 172), Vector3(0)) << "the corner is round";
    EXPECT_EQ(At(50, 490), Vector3(0, 1, 0));
    EXPECT_GT(CountOf({1, 1, 1}), 800);
    EXPECT_GT(CountOf({1, 0, 0}), 800);

    root->GetComponentInChildren<Label>()->SetRichText(false);
    _picture = Graphics::Capture();
    EXPECT_EQ(CountOf({1, 0, 0}), 0);
}

TEST_F(CanvasPicture, WhollyClearPanelsAreLeftOutOfTheOverlay) {
    // Each picture keeps the ones before it, so what a picture adds is counted.
    struct Counter : Tracked {
        // Holds the vertex count of the latest overlay frame, written by the callback below during
        // each capture.
        size_t Vertices = 0;
    } counter;
    OverlayComposing().Add(&counter, [&](OverlayFrame& frame) { counter.Vertices = frame.Vertices.size(); });
    const auto added = [&](std::string_view children) {
        const size_t before = counter.Vertices;
        Draw(children);
        return counter.Vertices - before;
    };
    const size_t background = added(" []");

    // One panel is clear by its own colour, the other by the alpha of the group above it.
    EXPECT_EQ(added(R"(
  - {RectTransform: {size: 400}, Image: {color: "#FF000000"}}
  - {RectTransform: {size: 300}, CanvasGroup: {alpha: 0}, children: [{Image: {color: "#00FF00"}}]}
)"),
              background);
    EXPECT_GT(added(R"(
  - {RectTransform: {size: 400}, Image: {color: "#FF000000", gradient: "#FF000080"}}
)"),
              background);
    // On black, a red that goes from alpha 0 to about 0.5 passes through 0.25 on its way.
    EXPECT_GT(CountOf({0.25f, 0, 0}), 0) << "a gradient from clear still shows";
}

TEST_F(CanvasPicture, FillsMasksAndGroupsTakeAway) {
    Draw(R"(
  - {RectTransform: {size: 200}, Image: {color: "#FF0000", fill: 0.75, fillMethod: Clockwise}}
  - {RectTransform: {anchor: Left, size: 100}, Mask: {}, children: [{RectTransform: {margin: -200}, Image: {color: "#00FF00"}}]}
  - {RectTransform: {anchor: Right, size: 100}, CanvasGroup: {alpha: 0.5}, children: [{CanvasGroup: {alpha: 0.5}, Image: {}}]}
)");
    // 200 units are 100 pixels, so the square has 10000 pixels and three quarters of them are
    // 7500.
    EXPECT_EQ(CountOf({1, 0, 0}), 7500);
    // This point is left of and above the centre, in the last quarter of a clockwise turn from the
    // top, which stays unfilled.
    EXPECT_EQ(At(460, 290), Vector3(0));
    // The child reaches 200 units beyond the mask on every side, yet only the mask's own 50 by 50
    // pixels show.
    EXPECT_EQ(CountOf({0, 1, 0}), 2500);
    // Nested groups multiply: white at 0.5 * 0.5 over black gives 0.25.
    EXPECT_NEAR(At(940, 270).r, 0.25f, 0.01f);
}

TEST_F(CanvasPicture, AnOutlineOfLightLettersOnlyLeavesDarkOnesAsTheyAre) {
    // The dark red letters are themselves too far from pure red to be counted, so only the outline
    // can bring the count above 500. The white panel also covers what earlier rounds drew.
    for (const auto& [letters, outlined] : {std::pair{"#000000", false}, {"#FFFF00", true}, {"#C03A3C", false}}) {
        Draw(R"(
  - {Image: {color: "#FFFFFF"}}
  - {Label: {text: "<color=)" +
             std::string(letters) +
             R"(>Word</color>", size: 120, outline: 10, outlineColor: "#FF0000", outlineLightOnly: true}})");
        EXPECT_EQ(CountOf({1, 0, 0}) > 500, outlined) << letters;
    }
}

}
