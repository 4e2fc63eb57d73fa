/*
 * Runs the scenes of the game world, each in a rig of its own, and compares where objects stand,
 * what is drawn and what is logged after fed input and simulated time. One test goes through the
 * whole list of scenes and asks just for a log without errors; the rest look at one behaviour
 * each, such as doors, paths, shots or packed poses. Two build small content from text instead of
 * opening a scene, to reach settings with odd values. References to paths and child lists are kept
 * across steps and show the current state.
 */
#include "game/scenes/test/checks/relay_caching_test.h"
#include "game/scenes/test/tools/snapshot_camera.h"
#include "game/scenes/test/world/ai_learning.h"
#include "game/scenes/test/world/recast_test.h"
#include "platform/base/files.h"
#include "platform/render/debug_draw.h"
#include "platform/render/flat_renderers.h"
#include "platform/render/shader.h"
#include "tests/game/scenes/test/scene_rig.h"

namespace WorldScenes {
namespace {

using namespace Engine;
using testing::ElementsAre;
using Testing::SceneRig;

void ClickGround(Vector3 point, Key button = Key::MouseLeft) {
    // The pointer has to be over the point before the button goes down, because the press carries
    // no position. The conversion to Vector2 drops the depth.
    Input::Feed(MouseMoveEvent{Vector2(Camera::Main()->WorldToScreenPoint(point))});
    SceneRig::Press(button);
}

TEST(DevelopmentScenes, AllRunWithoutAnError) {
    const std::vector<std::string> paths = Content::List("scenes/test");
    // An empty list would let the loop below pass without opening a single scene.
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) {
        // "scenes/test/Doors" becomes "Doors", the form in which a scene is named at the start.
        const std::string name = path.substr(path.rfind('/') + 1);
        SCOPED_TRACE(name);
        const SceneRig rig(name);
        // The same keys go to every scene, whether or not it listens to them, so that its actions
        // run as well as its start.
        for (const Key key : {Key::Space, Key::S, Key::F, Key::F1, Key::F2, Key::Z, Key::Right, Key::A})
            rig.Press(key, 0.3f);
        Testing::UiRig::Picture(name);
        EXPECT_THAT(rig.Log.Errors, testing::IsEmpty());
    }
    // A name that leads out of the folder is refused.
    EXPECT_THROW(SceneRig("../Menu"), ArgumentError);
}

TEST(DevelopmentScenes, TheSnapshotToolWritesAPictureAndPutsTheObjectBack) {
    using Plugins::SnapshotUtility::SnapshotCamera;
    // Drawing is asked for regardless of the environment, since the picture's pixels are examined.
    const SceneRig rig("Snapshot", /*drawn*/ true);
    const auto tool = FindComponent<SnapshotCamera>();
    // Nothing has been taken yet, so saving gives a warning and no file.
    tool->SaveSnapshot();
    EXPECT_TRUE(rig.Log.HasWarning("no snapshot to save"));

    const Ref<Texture> picture = tool->GetTexture();
    EXPECT_EQ(picture->Size(), Vector2Int(700, 400));
    // The corner shows the empty background, which must stay transparent, while the object fills
    // more than a thousand opaque pixels.
    EXPECT_EQ(picture->GetPixel(0, 0).a, 0);
    EXPECT_GT(std::ranges::count(picture->GetPixels(), 1.0f, &Color::a), 1000);
    // The object is borrowed for the picture; afterwards it must have its position and layer back.
    EXPECT_EQ(rig.Position("Model"), Vector3(0, 1, 0));
    EXPECT_EQ(rig.Node("Model").Layer(), LayerByName("Preview"));

    // Each run of slashes, and the run of dots at the end, becomes one underscore: "../a//b..."
    // turns into ".._a_b_". The leading dots stay, but without a slash they are just part of a
    // file name. The folder "new" is made on the way.
    const auto file = SnapshotCamera::SavePng(*picture, "../a//b...", Profile::Folder() + "/new");
    EXPECT_EQ(file.string(), Profile::Folder() + "/new/.._a_b_.png");
    EXPECT_TRUE(ReadFile(file)->starts_with("\x89PNG"));
    EXPECT_THROW(tool->ConfigureSnapshotCamera("No such layer"), ArgumentOutOfRangeError);
    // This node is loaded content and has not been instantiated in the scene, so it cannot be
    // pictured.
    tool->objectToSnapshot = Content::Load<Node>("development/parts/walker");
    EXPECT_THROW(tool->UpdatePreview(), ArgumentError);
}

TEST(DevelopmentScenes, TheGrabPassDrawsThePaneFromAnEighthOfThePicture) {
    const SceneRig rig("GrabPass", /*drawn*/ true);
    // Each call draws the picture anew, so the same pixel can be compared with and without the
    // pane.
    const auto centre = [] { return Graphics::DrawToBitmap(*Camera::Main(), {325, 160}).Get(162, 80); };
    const Vector4 throughPane = centre();
    // An eighth of 325 x 160 is 40.6 x 20, cut down to whole texels.
    EXPECT_EQ(Shader::Globals().GetTexture(Shader::PropertyToId("_TestGrabTexture"))->Size(), Vector2Int(40, 20));
    rig.Node("Feature").SetActive(false);
    EXPECT_LT(throughPane.r, centre().r);
}

TEST(DevelopmentScenes, TheDoorIsOpenWhileTheWalkerIsAtIt) {
    const SceneRig rig("Doors");
    // The first walk ends at the door and finds both kinds fully open; the second leads on past
    // it, and the sliding one is back at its closed place, 1.5 further along.
    rig.Hold(Key::Up, 1.3f);
    EXPECT_FLOAT_EQ(rig.Position("Sliding").x, -2.25f);
    EXPECT_NEAR(rig.Node("Hinge").GetTransform().EulerAngles().y, 90, 0.1f);
    rig.Hold(Key::Up, 1.6f);
    EXPECT_FLOAT_EQ(rig.Position("Sliding").x, -0.75f);
}

TEST(DevelopmentScenes, PathsAndAgentsGoRoundTheWall) {
    const SceneRig rig("Navigation");
    const Vector3 start(-6, 0, 0), end(6, 0, 0);
    // A reference, so the checks below see the path change without asking for it again.
    const auto& path = FindComponent<Scenes::SharpNavTest::RecastTest>()->Path();
    ClickGround(start);
    ClickGround(end, Key::MouseRight);
    // Without a built mesh the two clicks give no path.
    EXPECT_TRUE(path.empty());

    rig.Press(Key::Space);
    ClickGround(start);
    // The end is still the one clicked before. More than two points means corners between start
    // and end, so the path goes round the wall and not straight through.
    EXPECT_GT(path.size(), 2u);

    rig.Press(Key::Digit2);
    ClickGround(start);
    ClickGround(end, Key::MouseRight);
    Loop::RunFor(10);
    EXPECT_LT(Distance(rig.Position("walker"), end), 0.5f);

    // The agents of a rebuilt mesh are new, and so are their walkers; the old ones stay where they stopped.
    rig.Press(Key::Space);
    ClickGround(start);
    Loop::RunFor(1);
    std::vector<Vector3> walkers;
    for (const auto& transform : FindComponents<Transform>()) {
        if (transform->GetNode().Name() == "walker") walkers.push_back(transform->Position());
    }
    ASSERT_EQ(walkers.size(), 2u);
    // The new walker has had one second for a way of more than 12 units, so just the old one can
    // be at the end.
    EXPECT_EQ(std::ranges::count_if(walkers, [&](Vector3 walker) { return Distance(walker, end) < 0.5f; }), 1);
}

TEST(DevelopmentScenes, ThirstyBotsFindFood) {
    const SceneRig rig("AiLearning");
    const auto bot = FindComponent<Scenes::AiLearning::Scripts::BotAi>();
    Loop::RunFor(19);
    // Until the bot finds food its thirst grows by one a second and equals the clock; falling more
    // than 4 behind it means that something was consumed.
    EXPECT_NEAR(bot->Thirst(), Time::Now(), 0.1f);
    EXPECT_TRUE(Loop::RunUntil([&] { return bot->Thirst() < Time::Now() - 4; }));
}

TEST(DevelopmentScenes, ASpawnerWithoutRateOrMeshLetsTheFrameEnd) {
    Content::AddText("spawner", "FoodSpawner: {template: /development/parts/food, spawnRate: 0, spawnRadius: 5}");
    InstantiateContent("spawner");
    // With a rate of 0 there is no interval to wait for, so it matters that the steps return at
    // all. Without a surface no food may appear.
    Loop::StepFrames(2);
    EXPECT_FALSE(FindComponent<Scenes::AiLearning::Scripts::Food>());

    Content::AddText("surface", "{use: development/parts/ground, NavMeshSurface: {}}");
    InstantiateContent("surface");
    Loop::Step();
    // The same spawner finds a place as soon as there is a mesh.
    EXPECT_TRUE(FindComponent<Scenes::AiLearning::Scripts::Food>());
}

TEST(DevelopmentScenes, AShotLandsAndIsClearedAway) {
    const SceneRig rig("Projectiles");
    // The live list of children: it is empty again at the end because the effects remove
    // themselves.
    const auto& effects = rig.Node("Muzzle").Children();
    rig.Press(Key::A, 0.4f);
    EXPECT_EQ(effects.size(), 1u);
    Loop::RunFor(0.2f);
    ASSERT_EQ(effects.size(), 2u);
    // The second effect is the newer one and sits where the shot landed, 10 ahead.
    EXPECT_NEAR(effects[1]->GetTransform().Position().z, 10, 0.05f);
    Loop::RunFor(1);
    EXPECT_TRUE(effects.empty());
}

TEST(DevelopmentScenes, ALineSkipsPointsThatItLacks) {
    Content::AddText("line", R"(
position: [1, 2, 3]
LineRenderer: {positions: [0, 0]}
ExtendedLineRenderer:
  lineRenderer: .
  pairs: [{PointIdx: -1, TargetTransform: .}, {PointIdx: 2, TargetTransform: .}, {PointIdx: 1, TargetTransform: .}])");
    // The line has points 0 and 1, so the pairs for -1 and 2 are passed over, and just point 1
    // moves to the node's own position.
    const auto line = InstantiateContent("line")->GetComponent<LineRenderer>();
    Loop::Step();
    EXPECT_THAT(line->Positions(), ElementsAre(Vector3(0), Vector3(1, 2, 3)));
}

TEST(DevelopmentScenes, ViewsArePluggedInOnlyWhereThereIsASocket) {
    const SceneRig rig("PluggableView");
    for (const Key key : {Key::Left, Key::Down, Key::Right}) rig.Press(key);
    EXPECT_THAT(rig.Texts("Panels"), ElementsAre("Eye", "1"));
    // A view that found no socket stays loose, without a parent.
    EXPECT_FALSE(rig.Node("LargeEye").Parent());

    for (const Key key : {Key::Down, Key::Right, Key::Up, Key::Right}) rig.Press(key);
    // The full path shows that each piece hangs in the socket of the one before it.
    EXPECT_EQ(rig.Node("SmallEye").Path(), "Stand/GreenBody/Neck/YellowHat/EyeHole/SmallEye");
}

TEST(DevelopmentScenes, PackedPosesFollowTheRealOnes) {
    for (const char* name : {"DirectionPacking", "QuaternionPacking"}) {
        const SceneRig rig(name);
        // Packing rounds the pose, so the directions may differ by a little, here less than 2
        // degrees.
        EXPECT_LT(Angle(rig.Node("Real").GetTransform().Forward(), rig.Node("Packed").GetTransform().Forward()), 2)
            << name;
    }
}

TEST(DevelopmentScenes, TheCachingTestListsOnlyItsOwnTexts) {
    const SceneRig rig("RoomCaching");
    const auto test = FindComponent<Scenes::RelayCachingTest::RelayCachingTestManager>();
    test->Connect();
    Loop::RunFor(3);
    test->CreateRoom();
    Loop::RunFor(1);
    test->Send(Online::EventCaching::DoNotCache);
    test->Send(Online::EventCaching::AddToRoomCacheGlobal);
    // These two are handed in directly: one carries no text, the other carries a text under
    // another code. Neither may join the list.
    test->OnEvent({13, 1, {}});
    test->OnEvent({14, 1, std::string_view("other")});
    Loop::RunFor(1);
    EXPECT_THAT(test->ReceivedStrings(), ElementsAre("String 1", "String 2"));
    test->LeaveRoom();
    EXPECT_TRUE(test->ReceivedStrings().empty());
}

TEST(DevelopmentScenes, GeometryIsDrawnAndFollowed) {
    {
        const SceneRig rig("Accuracy");
        rig.Press(Key::Plus);
        rig.Press(Key::Space, 1);
        EXPECT_EQ(DebugDraw::LineCount(), 4);
    }
    {
        const SceneRig rig("Barycentric");
        EXPECT_LT(Distance(rig.Position("PC"), Vector3(0.5f, 0, 0)), 1e-4f);
    }
    const SceneRig rig("MouseLook");
    Input::Feed(MouseMoveEvent{{}, {5000, 0}});
    Loop::Step();
    // However far the mouse is moved, the view turns no further than 45 degrees.
    EXPECT_NEAR(Camera::Main()->GetTransform().EulerAngles().y, 45, 0.01f);
    EXPECT_TRUE(Input::CursorLocked());
}

TEST(DevelopmentScenes, KeysWriteTheirLinesToTheLog) {
    {
        SceneRig rig("TaskScheduler");
        // Start-up lines are dropped, so that the list below can be compared as a whole.
        rig.Log.Messages.clear();
        rig.Press(Key::Digit1);
        // The wait comes after both keys, which lets the tasks of both cases finish; within each
        // case task 2 reports before task 1.
        rig.Press(Key::Digit2, 2.1f);
        EXPECT_THAT(rig.Log.Messages, ElementsAre("Case 1 task 2", "Case 1 task 1", "Case 2 task 2", "Case 2 task 1"));
    }
    {
        SceneRig rig("Random");
        rig.Log.Messages.clear();
        rig.Press(Key::Space);
        // The count is asserted, as reading the first line of an empty list would be undefined.
        ASSERT_EQ(rig.Log.Messages.size(), 9u);
        // One step takes the seed 4 to 1081476, whose top 23 bits are 2112.
        EXPECT_EQ(rig.Log.Messages[0], ToText(2112.0f / (1 << 23)));
    }
    {
        const SceneRig rig("Logging");
        rig.Press(Key::Digit2);
        EXPECT_TRUE(rig.Log.HasWarning("Warning message"));
    }
    const SceneRig rig("RootMotion");
    rig.Press(Key::P);
    EXPECT_FALSE(rig.Log.HasMessage("Play("));
    // A tap logs no "Play(", whereas holding the key and letting go ends in a stop with its
    // offset, and the object is at the origin again.
    rig.Hold(Key::P, 0.49f);
    EXPECT_TRUE(rig.Log.HasMessage("Stop((0.00, 0.00, 1.00))"));
    EXPECT_EQ(rig.Position("Test"), Vector3(0));
}

}
}
