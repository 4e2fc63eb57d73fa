/*
 * Checks camera projection, particle lifetimes and texture bounds by reading values back from the
 * components. The camera test compares several routes between world and screen for one point. The
 * particle test depends on Loop::RunFor to advance time, and the texture test on refused calls
 * leaving the pixels alone.
 */
#include <gmock/gmock.h>

#include "platform/assets/content.h"
#include "platform/assets/instantiate.h"
#include "platform/base/loop.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/particle_system.h"
#include "platform/render/texture.h"

namespace Engine {
namespace {

TEST(Camera, ScreenPointsRaysAndMatricesAgree) {
    Ref<Camera> camera = Node::Create()->AddComponent<Camera>();
    camera->SetFieldOfView(90);
    camera->GetTransform().SetPositionAndRotation({1, 2, 3}, Euler(0, 90, 0));
    const Vector3 upAndRight{11, 7, -7};

    Vector3 pixel = camera->WorldToScreenPoint(upAndRight);
    Vector4 clip = camera->ProjectionMatrix() * camera->WorldToCameraMatrix() * Vector4(upAndRight, 1);
    Ray ray = camera->ScreenPointToRay(pixel);

    // Seen from the camera, which faces +x, the point lies 10 ahead, 10 to the right and 5 up. At
    // 90 degrees that is 5 / 10 = 0.5 upwards and 10 / 10 × 9 / 16 = 0.5625 sideways, and the
    // third component is the depth.
    EXPECT_LT(Distance(pixel, {1000, 540, 10}), 0.01f);
    EXPECT_LT(Distance(Vector2(clip) / clip.w, {0.5625f, 0.5f}), 1e-4f);
    EXPECT_LT(Distance(ray.PointAt(Distance(ray.origin, upAndRight)), upAndRight), 1e-3f);
    EXPECT_TRUE(camera->MaySee({upAndRight, Vector3(1)}));
    EXPECT_FALSE(camera->MaySee({{-5, 2, 3}, Vector3(1)}));
}

TEST(Particles, OutliveTheirEmitterOnTheGameClock) {
    Content::AddText("views/sparks",
                     "children: [{name: A, ParticleSystem: {duration: 0.5, burst: 3, rate: 20, lifetime: 1}}]\n"
                     "ParticleSystem: {duration: 0}");
    Ref<Node> effect = InstantiateContent("views/sparks");
    Ref<ParticleSystem> sparks = effect->Find("A")->GetComponent<ParticleSystem>();

    effect->GetComponent<ParticleSystem>()->Play();
    Loop::RunFor(0.8f);
    EXPECT_FALSE(sparks->IsEmitting());
    // Playing the parent started the child too: 3 at once plus 20 × 0.5 make 13. None has reached
    // its lifetime of 1 yet, while by 1.6 even those born at 0.5 are gone.
    EXPECT_NEAR(sparks->ParticleCount(), 13, 1);

    Loop::RunFor(0.8f);
    EXPECT_FALSE(sparks->IsPlaying());
}

TEST(Texture, RefusesWhatDoesNotFit) {
    Texture texture({3, 2}, TextureFormat::Rgb8);
    const std::vector colors{Color::Red(), Color::Green(), Color::Blue()};

    texture.SetPixels({1, 1, 2, 1}, colors);
    // Columns 2 and 3 are asked for, but the last is 2. The check must come before any writing, or
    // pixel (2, 1) would turn red and fail the last line.
    EXPECT_THROW(texture.SetPixels({2, 1, 2, 1}, colors), ArgumentOutOfRangeError);
    EXPECT_THROW(texture.SetPixels({0, 0, 2, 2}, colors), ArgumentError);
    EXPECT_FALSE(texture.Resize({1 << 20, 1}));
    EXPECT_EQ(texture.GetPixel(2, 1), Color::Green());
}

}
}
