/*
 * Tests small scene components and helpers on nodes spawned from short texts: flat shadows,
 * camera-facing signs, the wall printer prop and decibel conversion. Most cases set up a scene,
 * advance the engine loop by frames or seconds, and then read component state. Since they rely on
 * simulated time, the order of spawning, stepping and checking matters.
 */
#include <gtest/gtest.h>

#include <optional>

#include "game/core/graphics/camera_helpers.h"
#include "game/core/graphics/debugger_for_contexts.h"
#include "game/core/graphics/sound_utility.h"
#include "game/core/graphics/update_shadow_material.h"
#include "platform/animation/clip_player.h"
#include "platform/assets/content.h"
#include "platform/assets/instantiate.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/base/audience.h"
#include "platform/base/loop.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/window/window.h"
#include "tests/support/log_capture.h"

namespace Utility {
namespace {

using namespace Engine;
using Graphics::FakeShadow::UpdateShadowMaterial;

// Registers the text as content under a new path and instantiates it. The counter gives each call
// its own path, so one spawned text never takes the place of another.
Ref<Node> Spawn(std::string_view yaml) {
    static int count = 0;
    const std::string path = "spawned/" + std::to_string(++count);
    Content::AddText(path, yaml);
    return InstantiateContent(path);
}

// The floor box is 1 high and centred at -0.5, so its top, where shadows should land, is at y = 0.
Ref<Node> SpawnCasterAboveFloor() {
    Spawn("{layer: Floor, position: [0, -0.5, 0], BoxCollider: {size: [50, 1, 50]}}");
    return Spawn("{position: [0, 1, 0], MeshRenderer: {}, UpdateShadowMaterial: {includeAllSubMeshes: true}}");
}

Vector3 ShadowOf(const Node& caster, Vector3 vertex) {
    const Material& shadow = *caster.GetComponent<MeshRenderer>()->GetMaterial();
    // Applies the material's matrix as a shader would. The vertex is a world position, so the
    // caster's own position is not added, and the division by w is needed for a point light, whose
    // projection is not parallel.
    const Vector4 flat = shadow.Properties().GetMatrix(Shader::PropertyToId("worldToShadow")) * Vector4(vertex, 1);
    return Vector3(flat) / flat.w;
}

}

TEST(PlaneShadow, FlattensEverySubMeshAlongTheSunAndThenGoes) {
    const auto sun = Spawn("{rotation: [45, 0, 0], Light: {}}");
    const auto caster = SpawnCasterAboveFloor();
    const auto renderer = caster->GetComponent<MeshRenderer>();
    MeshData geometry;
    geometry.Vertices.resize(3);
    // Two sub-meshes of three indices each let the test tell a merged shadow part from a copy of
    // just one of them.
    geometry.SubMeshes = {{{0, 1, 2}}, {{2, 1, 0}}};
    const auto shared = Asset::Create<Mesh>(geometry);
    renderer->SetMesh(shared);
    // The node already has this component from its text, and the pair must still add just one
    // sub-mesh.
    caster->AddComponent<UpdateShadowMaterial>();
    Loop::StepFrames(2);

    // The sun points down and forward at 45 degrees, so a vertex 2 above the floor lands 2 further
    // along z: (1, 2, 3) becomes (1, 0, 5).
    EXPECT_LT(Distance(ShadowOf(*caster, {1, 2, 3}), {1, 0, 5}), 1e-3f);
    EXPECT_EQ(renderer->Materials().size(), 2u);
    ASSERT_EQ(renderer->GetMesh()->Geometry().SubMeshes.size(), 3u);
    // The first sub-mesh holds the 3 + 3 indices of both originals. The shared mesh still has two,
    // so the renderer works on its own mesh.
    EXPECT_EQ(renderer->GetMesh()->Geometry().SubMeshes[0].Indices.size(), 6u);
    EXPECT_EQ(shared->Geometry().SubMeshes.size(), 2u);
    EXPECT_FALSE(sun->GetComponent<Light>()->CastsShadows());
    // Once the shadow is set up the component removes itself from the node.
    EXPECT_FALSE(caster->GetComponent<UpdateShadowMaterial>());
}

TEST(PlaneShadow, WaitsUntilALightIsKnown) {
    Testing::LogCapture log;
    const auto caster = SpawnCasterAboveFloor();
    Loop::StepFrames(2);
    ASSERT_FALSE(log.Errors.empty());
    // Without a light the same error is logged and the component stays, which is why it can be
    // given a light below.
    EXPECT_TRUE(std::ranges::all_of(log.Errors, [](const std::string& line) { return line == "LightObject is null"; }));

    const auto lamp = Spawn("{position: [0, 10, 0], Light: {lightType: Point}}");
    caster->GetComponent<UpdateShadowMaterial>()->SetTargetLight(lamp->GetComponent<Light>());
    Loop::Step();
    // The ray from (0, 10, 0) through (1, 5, 0) has fallen half way at that vertex, so it meets
    // the floor at twice the offset, x = 2.
    EXPECT_LT(Distance(ShadowOf(*caster, {1, 5, 0}), {2, 0, 0}), 1e-3f);
}

TEST(CameraHelpers, ASignFacesTheCameraOnlyWhileEnabled) {
    Spawn("{tag: MainCamera, position: [10, 0, 0], Camera: {}}");
    const auto sign = Spawn("{LookAtConstraint: {}, CameraLookAtConstraint: {}}");
    Loop::Step();
    // The camera is on the positive x axis and the sign at the origin, so facing it means pointing
    // right.
    EXPECT_LT(Distance(sign->GetTransform().Forward(), Axis::Right), 1e-4f);

    sign->GetComponent<CameraUtility::CameraLookAtConstraint>()->SetEnabled(false);
    EXPECT_EQ(sign->GetComponent<LookAtConstraint>()->SourceCount(), 0);
    EXPECT_FALSE(sign->GetComponent<LookAtConstraint>()->ConstraintActive());
}

TEST(CameraHelpers, AScreenPointMeetsThePlaneOnlyInFrontOfTheCamera) {
    const auto camera = Spawn("{position: [0, 0, -10], Camera: {}}")->GetComponent<Camera>();
    // Projecting a known point first gives a screen position whose way back must end at that same
    // point.
    const Vector3 onScreen = camera->WorldToScreenPoint({1, 2, 0});
    Vector3 point;
    EXPECT_TRUE(CameraUtils::ScreenToWorldWithPlane(*camera, onScreen, point));
    EXPECT_LT(Distance(point, {1, 2, 0}), 1e-3f);

    camera->GetTransform().SetForward(Axis::Back);
    EXPECT_FALSE(CameraUtils::ScreenToWorldWithPlane(*camera, onScreen, point));
    // On failure the output is reset to zero, not left at the point found before.
    EXPECT_EQ(point, Vector3());
}

// Both ends of the delay range are 2, which takes chance out of the pause, and the clip lasts 1
// second, so the tests can name exact times.
Ref<Node> Printer() {
    return Spawn(R"({AudioSource: {}, ClipPlayer: {playOnEnable: false, clip: {length: 1, loop: true}},
                     WallPrinterControl: {audioSource: ., animation: ., minMaxDelayTime: [2, 2]}})");
}

TEST(WallPrinter, AlternatesPausesAndRuns) {
    const Window window({WindowMode::Offscreen, {64, 64}, "", false});
    const auto printer = Printer();
    // The checks fall at 1.8, 2.5, 3.5 and 5.5 seconds. With a pause of 2 and a run of 1, the prop
    // runs from 2 to 3 and from 5 to 6.
    for (const auto& [seconds, playing] : {std::pair{1.8f, false}, {0.7f, true}, {1.0f, false}, {2.0f, true}}) {
        Loop::RunFor(seconds);
        EXPECT_EQ(printer->GetComponent<ClipPlayer>()->IsPlaying(), playing) << Time::Now();
    }
}

// Nothing else reads the prop, so where nothing is drawn or heard it never runs, until something is: a window that
// opens after the prop was switched on wakes it, and so does a test that listens as if a sound device were open.
TEST(WallPrinter, RestsWhereNothingIsDrawnOrHeardUntilADeviceComes) {
    for (const bool drawn : {true, false}) {
        const auto printer = Printer();
        const auto& animation = *printer->GetComponent<ClipPlayer>();
        // Six seconds is three times the delay, so a prop that was counting would have started by
        // now.
        for (int second = 0; second < 6; ++second) {
            Loop::RunFor(1);
            ASSERT_FALSE(animation.IsPlaying()) << Time::Now();
        }

        // The window opens only after the resting check and closes at the end of the pass, so the
        // next pass starts with nothing drawn.
        std::optional<Window> window;
        if (drawn)
            window.emplace(WindowOptions{WindowMode::Offscreen, {64, 64}, "", false});
        else
            Audience::ActAsHeard();
        // The delay starts at the waking: after 2.5 seconds the pause of 2 is over and the run of
        // 1 is half way.
        Loop::RunFor(2.5f);
        EXPECT_TRUE(animation.IsPlaying()) << (drawn ? "drawn" : "heard");
        printer->SetActive(false);
    }
}

// The prop that the Foundry's walls carry: each run moves the carriage and plays the printer's sound from where it
// stands.
TEST(WallPrinter, TheFoundrysPrinterRunsItsCarriageAndIsHeardInTheWorld) {
    const Window window({WindowMode::Offscreen, {64, 64}, "", false});
    const auto printer = InstantiateContent("scenery/foundry/printer");
    const Node& carriage = *printer->Find("Carriage");
    const auto& sound = *printer->GetComponent<AudioSource>();
    ASSERT_TRUE(sound.Clip() && sound.Output());
    EXPECT_EQ(sound.Output()->Name(), "Environment");
    EXPECT_EQ(sound.SpatialBlend(), 1);

    const Vector3 rest = carriage.GetTransform().LocalPosition();
    bool ran = false;
    // The delay is not fixed by this test, so it polls in half-second steps for up to 20 seconds
    // and stops at the first run it sees.
    for (float waited = 0; waited < 20 && !ran; waited += 0.5f) {
        Loop::RunFor(0.5f);
        ran = printer->GetComponent<ClipPlayer>()->IsPlaying();
    }
    ASSERT_TRUE(ran);
    // Gives the carriage time to move more than one unit from its rest position.
    Loop::RunFor(0.5f);
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_GT(carriage.GetTransform().LocalPosition().x, rest.x + 1);
}

TEST(SoundUtility, ConvertsDecibelsWithinTheMixersRange) {
    EXPECT_FLOAT_EQ(SoundUtility::DecibelToVolume(-20), 0.1f);
    // -200 is first raised to -80 dB, and 10^(-80/20) is 0.0001.
    EXPECT_FLOAT_EQ(SoundUtility::DecibelToVolumeClamped(-200), 0.0001f);
    // The logarithm of zero is minus infinity, so the lower bound answers here; a volume of 100
    // would be 40 dB and is cut to 20.
    EXPECT_FLOAT_EQ(SoundUtility::VolumeToDecibelClamped(0), -80);
    EXPECT_FLOAT_EQ(SoundUtility::VolumeToDecibelClamped(100), 20);
}

}
