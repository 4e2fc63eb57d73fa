/*
 * Renders a small yard into an offscreen window and checks it by single pixels, draw call counts
 * and what renderers note about being seen. The fixture makes the window and then the yard; tests
 * move, copy or hide the yard's nodes and draw again. World points become pixels through the main
 * camera, so the coordinates in the tests hold only for this layout of eye, sun and boxes.
 */
#include <gmock/gmock.h>

#include "platform/assets/content.h"
#include "platform/assets/instantiate.h"
#include "platform/base/audience.h"
#include "platform/base/files.h"
#include "platform/base/loop.h"
#include "platform/render/camera.h"
#include "platform/render/gl/program.h"
#include "platform/render/graphics.h"
#include "platform/render/overlay.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/render/shader.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/window/window.h"

namespace Engine {
namespace {

bool MayBeSeen(const Renderer& renderer, float margin) {
    return Audience::MayBeSeen(renderer.WorldBounds(), renderer.GetNode().Layer(), margin);
}

// The sun stands in the west, 45 degrees up, so a shadow reaches as far east as its caster is high.
constexpr const char* Yard = R"(
children:
  - {name: Eye, tag: MainCamera, position: [0, 7, -9], rotation: [25, 0, 0], Camera: {}}
  - {name: Sun, rotation: [45, 90, 0], Light: {shadowArea: 30}}
  - {name: Air, Atmosphere: {zenith: "#0000FF", horizon: "#0000FF", ground: "#0000FF"}}
  - {name: Floor, MeshRenderer: {static: true, mesh: {box: [20, 1, 20], at: [0, -0.5, 0], color: "#A0A0A0"}}}
  - {name: Wall, position: [-5, 1, 0], MeshRenderer: {static: true, mesh: {box: 2, color: "#00C000"}}}
  - {name: Crate, position: [2, 1, 0], MeshRenderer: {mesh: {box: 2, color: "#C00000"}}}
)";

class Picture : public testing::Test, public Tracked {
protected:
    Picture() {
        Content::AddText("views/yard", Yard);
        _yard = InstantiateContent("views/yard");
    }

    // Takes a new capture at each call, so a test may move a node and read the result at once,
    // without drawing a frame itself.
    static Vector4 SeenAt(Vector3 point) {
        Vector2Int pixel = Camera::Main()->WorldToScreenPoint(point);
        return Graphics::Capture().Get(pixel.x, pixel.y);
    }

    // Compares green with a floor point that must stay lit and in view. With the crate at z = 4
    // its shadow covers x 3 to 5 and z 3 to 5, which still misses (0, 0, 6).
    static bool IsShaded(Vector3 onFloor) { return SeenAt(onFloor).g < 0.85f * SeenAt({0, 0, 6}).g; }

    // Appends to what the frame already holds, so the indices start from the vertex count before
    // the call. The batch is a copy whose index range is overwritten here; callers can leave both
    // numbers 0.
    static void AddRectangle(OverlayFrame& frame, Rect area, Vector4 tint, OverlayBatch batch) {
        auto first = static_cast<uint32_t>(frame.Vertices.size());
        for (Vector2 corner : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}) {
            Vector2 position = area.Min() + area.Size() * corner;
            frame.Vertices.push_back({position, position / Vector2(Screen::Size()), tint, {}});
        }
        batch.FirstIndex = static_cast<uint32_t>(frame.Indices.size());
        batch.IndexCount = 6;
        frame.Indices.insert(frame.Indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        frame.Batches.push_back(batch);
    }

    // Declared before the yard, so it exists when the constructor body instantiates content and is
    // destroyed after the yard's reference. The overlay test relies on this exact size.
    Window _window{{WindowMode::Offscreen, {320, 180}, "", false}};
    Ref<Node> _yard;
};

TEST(Window, FramesAreDrawnWhileItHasAGraphicsDevice) {
    for (const WindowMode mode : {WindowMode::None, WindowMode::Offscreen}) {
        {
            const Window window({mode, {64, 64}, "", false});
            EXPECT_EQ(Audience::Drawn(), mode != WindowMode::None);
        }
        // The inner block has destroyed the window by now, so drawing must have ended with it.
        EXPECT_FALSE(Audience::Drawn());
    }
}

TEST_F(Picture, ShowsLitSolidsUnderTheSkyAtEveryQuality) {
    for (int level = 0; level < std::ssize(Quality::Names()); ++level) {
        Quality::SetLevel(level);
        // The crate spans y 0 to 2 and z -1 to 1, so these are the middles of its top and front.
        // The sun shines along x and down, which lights the top but only grazes the front.
        Vector4 top = SeenAt({2, 2, 0});
        Vector4 front = SeenAt({2, 1, -1});
        // At the eye's own height and beyond the floor's edge at z = 10, so nothing but the
        // atmosphere is behind this pixel.
        Vector4 sky = SeenAt({0, 7, 50});
        EXPECT_GT(top.r, top.g + 0.4f) << level;
        EXPECT_GT(top.r, front.r + 0.1f) << level;
        EXPECT_GT(SeenAt({-5, 2, 0}).g, 0.6f) << level;
        EXPECT_GT(sky.b, sky.r + 0.7f) << level;
    }
}

TEST_F(Picture, ShadowsFollowWhatMovesAndLeaveNothingBehind) {
    // The wall's east face is at x = -4 and it is 2 high, so its shadow covers x -4 to -2. The
    // crate's covers 3 to 5 in the same way.
    EXPECT_TRUE(IsShaded({-3, 0, 0}));
    EXPECT_TRUE(IsShaded({4.4f, 0, 0}));

    _yard->Find("Crate")->GetTransform().SetPosition({2, 1, -3});
    _yard->Find("Wall")->SetActive(false);

    EXPECT_FALSE(IsShaded({-3, 0, 0}));
    EXPECT_TRUE(IsShaded({4.4f, 0, -3}));
    // Moving the crate once more shows that the place it has just shaded becomes lit again.
    _yard->Find("Crate")->GetTransform().SetPosition({2, 1, 4});
    EXPECT_FALSE(IsShaded({4.4f, 0, -3}));
}

TEST_F(Picture, SceneryAndWhatIsOutOfViewCostNoDrawCalls) {
    Graphics::DrawFrame();
    Graphics::DrawFrame();
    const int before = Graphics::DrawCalls();
    for (int i = 0; i < 50; ++i) {
        // These copies are static like the wall and stand in view, while the crates below lie far
        // behind the eye at z = -9. Neither kind may add a call.
        Instantiate(*_yard->Find("Wall"), {0.1f * static_cast<float>(i), 1, 3}, {});
        Instantiate(*_yard->Find("Crate"), {0, 1, -40}, {});
    }
    Graphics::DrawFrame();
    Graphics::DrawFrame();
    EXPECT_EQ(Graphics::DrawCalls(), before);
}

// A renderer is noted as seen by the picture that takes it in, or its shadow, and not by one that leaves both out; and
// before the picture, whether it may be is told by the same tests.
TEST_F(Picture, NotesWhatItTakesInOrShadesAndTellsAheadWhatItMay) {
    const Ref<Renderer> inView = _yard->Find("Crate")->GetComponent<Renderer>();
    const Ref<Node> behind = Instantiate(*_yard->Find("Crate"), {0, 1, -20}, {});
    // Left of the view, with its shadow falling to the east, into it.
    const Ref<Node> shading = Instantiate(*_yard->Find("Crate"), {-14, 1, 0}, {});
    const Ref<Node> aside = Instantiate(*_yard->Find("Crate"), {-40, 1, 0}, {});
    const auto renderer = [](const Ref<Node>& node) -> Renderer& { return *node->GetComponent<Renderer>(); };
    // The box itself must be out of view, or the checks below could pass without its shadow being
    // considered.
    ASSERT_FALSE(Camera::Main()->MaySee(renderer(shading).WorldBounds()));

    // Asks for the forecast first and draws afterwards, holding both to the same expected values.
    // The order matters: a forecast made after the picture would not be one made ahead.
    const auto expectSeen = [&](bool inViewSeen, bool behindSeen, bool shadingSeen, bool asideSeen) {
        EXPECT_EQ(MayBeSeen(*inView, 0), inViewSeen);
        EXPECT_EQ(MayBeSeen(renderer(behind), 0), behindSeen);
        EXPECT_EQ(MayBeSeen(renderer(shading), 0), shadingSeen);
        EXPECT_EQ(MayBeSeen(renderer(aside), 0), asideSeen);
        // Two frames after the last picture, which no longer counts.
        Loop::StepFrames(2);
        Graphics::DrawFrame();
        EXPECT_EQ(inView->SeenLately(), inViewSeen);
        EXPECT_EQ(renderer(behind).SeenLately(), behindSeen);
        EXPECT_EQ(renderer(shading).SeenLately(), shadingSeen);
        EXPECT_EQ(renderer(aside).SeenLately(), asideSeen);
    };
    expectSeen(true, false, true, false);
    // The copy's nearest face is at z = -19, which is 10 behind the eye. A margin of 12 reaches
    // past the eye; the margin of 0 used above does not.
    EXPECT_TRUE(MayBeSeen(renderer(behind), 12)) << "within the margin";

    // Without shadows, what lies outside is not seen; and a note lasts into the next frame and no longer.
    const int level = Quality::Level();
    Quality::SetLevel(0);
    // Only the crate to the left changes its answer, since nothing but its shadow brought it into
    // the picture.
    expectSeen(true, false, false, false);
    Quality::SetLevel(level);
    // Noted by hand, as no picture takes this one in. Both renderers are noted in the same frame,
    // count as seen after one step and no longer after two, which is why the lambda above steps
    // twice.
    renderer(aside).NoteSeen();
    Loop::Step();
    EXPECT_TRUE(renderer(aside).SeenLately());
    EXPECT_TRUE(inView->SeenLately()) << "a frame after it was drawn";
    Loop::Step();
    EXPECT_FALSE(renderer(aside).SeenLately());
    EXPECT_FALSE(inView->SeenLately());
}

// Each decal has a material of its own, differing from the others only in colour and in where its picture lies.
TEST_F(Picture, MarksWithMaterialsOfTheirOwnShareOneDrawCallAndKeepTheirColours) {
    Content::AddText("views/marks", R"(
children:
  - {position: [-3, 0.01, -2], rotation: [90, 0, 0], MeshRenderer: {mesh: {quad: [1, 1]}, material: {shader: Decal, color: "#FF0000"}}}
  - {position: [0, 0.01, -2], rotation: [90, 0, 0], MeshRenderer: {mesh: {quad: [1, 1]}, material: {shader: Decal, color: "#0000FF"}}}
  - {position: [3, 0.01, -2], rotation: [90, 30, 0], MeshRenderer: {mesh: {quad: [1, 1]}, material: {shader: Decal, color: "#FFFF0080"}}}
)");
    // Read before the marks are laid, as the half-transparent one is later compared with the bare
    // floor.
    const Vector4 floor = SeenAt({3, 0, -2});
    Graphics::DrawFrame();
    const int before = Graphics::DrawCalls();
    InstantiateContent("views/marks");
    Graphics::DrawFrame();
    // Three marks add a single call, although each has its own material. The colour checks below
    // make sure that sharing the call does not give them all one colour.
    EXPECT_EQ(Graphics::DrawCalls(), before + 1);

    const Vector4 red = SeenAt({-3, 0, -2}), blue = SeenAt({0, 0, -2}), half = SeenAt({3, 0, -2});
    EXPECT_GT(red.r, 0.95f);
    EXPECT_LT(red.g + red.b, 0.05f);
    EXPECT_GT(blue.b, 0.95f);
    EXPECT_LT(blue.r + blue.g, 0.05f);
    // Alpha 80 in hexadecimal is 128 / 255, about one half, so the result is the mean of floor and
    // yellow. A floor red of 0.6 would give 0.8, and blue would be halved.
    EXPECT_NEAR(half.r, (floor.r + 1) / 2, 0.03f);
    EXPECT_NEAR(half.b, floor.b / 2, 0.03f);
}

TEST_F(Picture, OverlayIsClippedAndCanBlurWhatLiesBeneath) {
    bool blurred = false;
    // Runs whenever a picture is composed and reads the flag by reference, so setting it later
    // adds the blurring rectangle to the next capture.
    OverlayComposing().Add(this, [&](OverlayFrame& frame) {
        const Rect screen{0, 0, 320, 180};
        AddRectangle(frame, screen, {0, 0, 0, 1}, {});
        AddRectangle(frame, screen, {1, 1, 1, 1}, {0, 0, nullptr, nullptr, glm::ivec4(0, 0, 160, 90), false});
        if (blurred) AddRectangle(frame, screen, {1, 1, 1, 1}, {0, 0, nullptr, nullptr, {}, true});
    });

    Bitmap sharp = Graphics::Capture();
    // White is clipped to columns 0 to 159 and rows 0 to 89 over black. The three pixels sit on
    // either side of both edges, so a clip that is off by one fails.
    EXPECT_EQ(sharp.Get(159, 89).r, 1);
    EXPECT_EQ(sharp.Get(160, 89).r, 0);
    EXPECT_EQ(sharp.Get(159, 90).r, 0);
    blurred = true;
    // This pixel lies on the upright edge between white and black, so blurring mixes them about
    // evenly. Row 10 is far enough from the other edge, at row 90, to keep that one out of the
    // mix.
    EXPECT_NEAR(Graphics::Capture().Get(160, 10).r, 0.5f, 0.1f);
}

TEST_F(Picture, AModelsSpriteHasItsCellsColoursOnNothing) {
    Content::AddText("icons/ball",
                     "{type: Sprite, resolution: [32, 32], model: {sphere: 3, cell: 1}, colors: ['#F00', '#0F0']}");
    Ref<Texture> icon = Content::Load<Sprite>("icons/ball")->GetTexture();

    // Cell 1 picks the second colour, counting from zero, so the ball is green and not red.
    EXPECT_GT(icon->GetPixel(16, 16).g, icon->GetPixel(16, 16).r + 0.4f);
    EXPECT_EQ(icon->GetPixel(16, 16).a, 1);
    // The corner lies outside the ball and must be fully transparent, with no sky or yard showing
    // through.
    EXPECT_EQ(icon->GetPixel(1, 1).a, 0);
}

TEST_F(Picture, EveryShaderCompilesPlainAndWithAllItsFeatures) {
    const std::vector<std::string> keywords{"TEXTURED", "_AlphaClippingEnabled", "_PannerAnimationSupport"};
    const std::string folder = ContentFolder() + "/shaders/";
    for (const std::string& file : ListFiles(folder)) {
        if (file.starts_with("include/")) continue;
        // Shaders are looked up by the name their source gives, which need not match the file's
        // name.
        const Shader& shader = Shader::Get(ReadShaderSource(folder + file).Name);
        EXPECT_NO_THROW(Gl::Program::Of(shader, 0, {})) << file;
        // Sets every feature bit along with all the keywords. Only the two extremes are built, so
        // a combination between them can still fail to compile unnoticed.
        EXPECT_NO_THROW(Gl::Program::Of(shader, ~0u, keywords)) << file;
    }
}

}
}
