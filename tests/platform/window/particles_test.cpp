#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "platform/assets/content.h"
#include "platform/assets/instantiate.h"
#include "platform/base/loop.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/particle_system.h"
#include "platform/window/window.h"

namespace Engine {
namespace {

// Where particles are is read only where there is a device to draw them.
Window Drawn() { return Window({WindowMode::Offscreen, {64, 64}, "", false}); }

// From far behind the origin, looking along +z.
Viewpoint Overlooking() {
    Ref<Camera> camera = Node::Create()->AddComponent<Camera>();
    camera->SetFieldOfView(90);
    camera->GetTransform().SetPosition({0, 0, -40});
    return camera->ViewpointFor(16.0f / 9);
}

// What a system shows after frames that nothing asked about is what it shows when asked every frame: the frames are
// run one by one as they came, a colour set meanwhile counts from then on, and a step that reads the node's turning
// pose runs at once. The settings draw nothing at random that a picture shows, so two systems can be compared.
TEST(Particles, PutOffFramesShowWhatTheyWouldHaveShown) {
    const Window window = Drawn();
    const std::string steady =
        "duration: 0.7, burst: 2, rate: 37, lifetime: 0.9, speed: 3, drag: 1.7, growth: 2, "
        "endTint: '#20408080', facing: Motion";
    const struct {
        std::string Settings;
        bool PutOff;
    } cases[] = {
        {steady, true},
        {steady + ", looping: true", true},
        {steady + ", gravity: 9", false},
        {steady + ", gravity: 9, worldSpace: true", false},
    };
    for (const auto& [settings, putOff] : cases) {
        SCOPED_TRACE(settings);
        Content::AddText("views/steady", "ParticleSystem: {" + settings + "}");
        Ref<ParticleSystem> asked = InstantiateContent("views/steady")->GetComponent<ParticleSystem>();
        Ref<ParticleSystem> left = InstantiateContent("views/steady")->GetComponent<ParticleSystem>();
        asked->Play();
        left->Play();
        const auto expectSame = [&] {
            DrawList seenByAsked, seenByLeft;
            seenByAsked.Eye = seenByLeft.Eye = Overlooking();
            asked->Submit(seenByAsked);
            left->Submit(seenByLeft);
            EXPECT_EQ(left->FramesBehind(), 0);
            ASSERT_EQ(seenByAsked.Quads.size(), seenByLeft.Quads.size());
            ASSERT_FALSE(seenByAsked.Quads.empty());
            for (size_t i = 0; i < seenByAsked.Quads.size(); ++i) {
                EXPECT_EQ(seenByAsked.Quads[i].Position, seenByLeft.Quads[i].Position) << i;
                EXPECT_EQ(seenByAsked.Quads[i].Paint, seenByLeft.Quads[i].Paint) << i;
            }
        };
        // Started again, and switched off and on again while behind, and played again.
        int mostBehind = 0;
        for (int frame = 0; frame < 100; ++frame) {
            for (const Ref<ParticleSystem>& system : {asked, left}) {
                system->GetTransform().SetPositionAndRotation({0.1f * frame, 0, 0}, Euler(0, 7.0f * frame, 0));
                if (frame == 27) system->SetStartColor(Color::Red());
                if (frame == 50) system->Restart();
                if (frame == 72) system->GetNode().SetActive(false);
                if (frame == 74) system->GetNode().SetActive(true);
                if (frame == 75) system->Play();
            }
            Loop::Step(1.0f / (40 + frame % 7 * 5));
            EXPECT_TRUE((frame >= 72 && frame <= 76) || asked->ParticleCount() > 0) << frame;
            if (frame < 30) mostBehind = std::max(mostBehind, left->FramesBehind());  // while it emits
            if (frame == 49 || frame == 69) expectSame();
        }
        EXPECT_EQ(mostBehind > 1, putOff);
        expectSame();
    }
}

// A picture whose eye cannot see where a system's particles may be leaves the system behind; one that can shows it as
// it would have been. In world space, where particles stay where they were left, it is always brought up to date.
TEST(Particles, StayBehindWhileNoEyeMaySeeThem) {
    const Window window = Drawn();
    Ref<Camera> camera = Node::Create()->AddComponent<Camera>();
    camera->SetFieldOfView(60);
    camera->GetTransform().SetPositionAndRotation({0, 0, -10}, {});
    const Viewpoint ahead = camera->ViewpointFor(16.0f / 9);
    camera->GetTransform().SetRotation(Euler(0, 180, 0));
    const Viewpoint away = camera->ViewpointFor(16.0f / 9);
    camera->GetTransform().SetPositionAndRotation({0, 0, 2}, {});
    camera->SetNearClip(0.01f);
    const Viewpoint beyond = camera->ViewpointFor(16.0f / 9);

    for (const bool worldSpace : {false, true}) {
        SCOPED_TRACE(worldSpace);
        Content::AddText("views/jet",
                         "ParticleSystem: {looping: true, duration: 0.5, rate: 30, lifetime: 0.8, "
                         "speed: 4, drag: 0.5, facing: Motion, worldSpace: " +
                             std::string(worldSpace ? "true" : "false") + "}");
        Ref<ParticleSystem> asked = InstantiateContent("views/jet")->GetComponent<ParticleSystem>();
        Ref<ParticleSystem> left = InstantiateContent("views/jet")->GetComponent<ParticleSystem>();
        asked->Play();
        left->Play();
        for (int frame = 0; frame < 40; ++frame) {
            Loop::Step();
            asked->ParticleCount();
            DrawList unseen;
            unseen.Eye = away;
            left->Submit(unseen);
            EXPECT_TRUE(worldSpace || unseen.Quads.empty());
        }
        EXPECT_EQ(left->FramesBehind(), worldSpace ? 0 : 40);

        // The eye beyond sees only the oldest particles, far along their way.
        for (const Viewpoint& eye : {beyond, ahead}) {
            DrawList byAsked, byLeft;
            byAsked.Eye = byLeft.Eye = eye;
            asked->Submit(byAsked);
            left->Submit(byLeft);
            ASSERT_FALSE(byLeft.Quads.empty());
            ASSERT_EQ(byAsked.Quads.size(), byLeft.Quads.size());
            for (size_t i = 0; i < byAsked.Quads.size(); ++i)
                EXPECT_EQ(byAsked.Quads[i].Position, byLeft.Quads[i].Position);
        }
    }
}

// Where nothing is drawn a system only ages its particles, and puts off its frames even where a step would read its
// node's place, while its particles come and go as where everything is drawn.
TEST(Particles, WhereNothingIsDrawnOnlyAgeAndGoAsTheyWould) {
    Content::AddText("views/fall",
                     "ParticleSystem: {duration: 0.6, burst: 4, rate: 25, lifetime: 0.7, speed: 3, gravity: 9}");
    const auto play = [](std::vector<int>& counts) {
        const Ref<ParticleSystem> system = InstantiateContent("views/fall")->GetComponent<ParticleSystem>();
        system->Play();
        int mostBehind = 0;
        for (int frame = 0; frame < 90; ++frame) {
            system->GetTransform().SetPosition({0.1f * frame, 0, 0});
            Loop::Step(1.0f / (40 + frame % 7 * 5));
            if (frame < 30) mostBehind = std::max(mostBehind, system->FramesBehind());  // while it emits
            if (frame % 10 == 9) counts.push_back(system->ParticleCount());
        }
        counts.push_back(system->IsPlaying());
        return mostBehind;
    };
    std::vector<int> unseen, drawn;
    EXPECT_GT(play(unseen), 1);
    {
        const Window window = Drawn();
        EXPECT_EQ(play(drawn), 0);
    }
    EXPECT_EQ(unseen, drawn);
    EXPECT_GT(*std::ranges::max_element(unseen), 10);
    EXPECT_EQ(unseen.back(), 0);
}

}
}
