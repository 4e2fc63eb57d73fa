/*
 * Checks the marks that characters and shots leave: decals, footprints and step sounds, and how
 * parts of a view follow the render quality. Decals and prints are read back as entities of the
 * context, sounds as AudioSource components. Stride is the shared way to make steps: it rents a
 * character, tells it that it moves and animates it frame by frame.
 */
#include <gmock/gmock.h>

#include "game/backend/services/analytics/game_analytics_provider.h"
#include "game/ecs/entities/views/characters/footsteps_entity_view.h"
#include "game/ecs/entities/views/characters/locomotion_character_view.h"
#include "game/ecs/entities/views/factory/configurable_view.h"
#include "game/ecs/model/game/game_context.h"
#include "game/presentation/audio/audio_manager.h"
#include "game/presentation/decal_manager.h"
#include "game/settings/local/game_settings_manager.h"
#include "platform/base/audience.h"
#include "platform/online/phone/analytics.h"
#include "platform/scene/scene.h"
#include "platform/window/window.h"
#include "tests/support/game/view_fixtures.h"

namespace GameCore::DecalSystem::Impl {
namespace {

using namespace Engine;
using namespace GameLayer::GameEntities::Views::Components;
using enum GameSettings::GameQuality::RenderQualityLevel;

class Marks : public testing::Test {
protected:
    template <class T>
    using Config = Configuration::Config<T>;

    // The quality is set on initialised settings and before the decal manager starts, so each test
    // begins at High.
    Marks() {
        Audience::ActAsHeard();
        _settings.Initialize();
        _settings.SetRenderQualityLevel(High, false);
        _decals.Initialize();
    }

    // Runs a character for two seconds: five steps.
    void Stride(std::vector<InventorySystem::Data::FootstepData> sounds) {
        const auto view = _views.Rent("avatar_scout");
        // The footstep part gets the audio and decal managers here, before the first animated
        // frame can set a foot down.
        Testing::PartOf<IFootstepEntityView>(*view)->Initialize(_audio, _decals, sounds, true);
        const auto legs = Testing::PartOf<LocomotionCharacterView>(*view);
        legs->OnRotationChanged({});
        legs->OnMovingChanged(true);
        legs->OnVelocityChanged({0, 0, 4});
        // 120 frames make two seconds. The loop steps first, so that Time::Delta belongs to the
        // frame being animated.
        for (int frame = 0; frame < 120; ++frame) {
            Loop::Step();
            legs->DoAnimate(Time::Delta());
        }
    }

    // The order matters: a member is built after the ones it takes, such as _decals after _context
    // and _settings, and destroyed before them.
    Configuration::ConfigManager _configs;
    DataContexts::ResourceManagement::ResourcesDataContext _tables;
    Online::Analytics _phoneAnalytics;
    GameLayer::Analytics::GameAnalyticsIntegration::GameAnalyticsProvider _analytics{_phoneAnalytics};
    GameLayer::GameSettings::GameSettingsManager _settings{
        _tables,
        Config<GameSettings::GameQuality::GameQualityConfig>(_configs),
        Config<GameSettings::UiCustomsSettingsConfig>(_configs),
        _analytics,
        Config<GameSettings::InputSettingsConfig>(_configs),
        Config<GameLayer::UserInterface::Panels::GameHud::Highlights::UiHighlightsConfiguration>(_configs)};
    GameLayer::AudioSystem::AudioManager _audio{Config<AudioSystem::Mixer::AudioMixerConfiguration>(_configs), _tables};
    GameContext _context;
    DecalManager _decals{Config<DecalsConfiguration>(_configs), _context, _settings};
    Testing::Views _views;
};

TEST_F(Marks, ADecalShowsItsTileAndItsMaterialIsReused) {
    const Window window({WindowMode::Offscreen, {64, 64}, "", false});
    _decals.Create("bullet_hole", 7, Color::Red(), {1, 2, 3}, {}, 0.15f);
    const GameEntity& decal = *_context.GetEntities().at(0);
    // The test holds on to the material, so it can see below that the same object comes back with
    // other values.
    const Ref<Material> material = decal.material().Value;

    EXPECT_EQ(material->TextureOffset(Material::MainTextureId()), Vector2(0.5f, 0.5f));
    EXPECT_EQ(material->MainColor(), Color::Red());
    EXPECT_TRUE(_views.Rent(decal.viewKey().Value));

    // The material is given back under the quality level it was made for. The next decal takes it
    // again, and its scale changes from the bullet hole's to that of scorch, half the texture wide
    // and all of it high.
    _decals.ReturnMaterial(decal.quality().Level, material);
    _decals.Create("scorch", 2, Color::White(), {}, {}, 1);
    EXPECT_EQ(material->TextureScale(Material::MainTextureId()), Vector2(0.5f, 1));

    _settings.SetRenderQualityLevel(Minimal, false);
    // At Minimal quality no decal is made, so the count stays at the two from before.
    _decals.Create("scorch", 0, Color::White(), {}, {}, 1);
    EXPECT_EQ(_context.GetEntities().size(), 2u);
}

// Prints are drawn where the feet are; where nothing is drawn, a figure may rest, and the prints are left where its
// feet stand, which poses nothing.
TEST_F(Marks, EachStepLeavesAPrintJustAboveTheFloorEvenWithoutSounds) {
    const Window window({WindowMode::Offscreen, {64, 64}, "", false});
    // The audio manager is not initialised in this test, and with an empty list of sounds the
    // steps must still leave their prints.
    Stride({});

    ASSERT_EQ(_context.GetEntities().size(), 5u);
    for (const GameEntity* print : _context.GetEntities()) {
        // The right foot's print uses the half of the texture with a positive offset. The
        // character faces +z, so its right foot is at positive x.
        const bool isRight = print->material().Value->TextureOffset(Material::MainTextureId()).x > 0;
        EXPECT_EQ(isRight, print->position().Value.x > 0);
        EXPECT_NEAR(print->position().Value.y, 0.03f, 0.035f);
    }
}

TEST_F(Marks, StepSoundsAreChosenByWeight) {
    _audio.Initialize();
    for (const char* clip : {"footstep_light_1", "footstep_heavy_1"}) _audio.PreloadClip(clip);
    // The light step has weight 0 and must never be picked, which leaves the heavy one for all the
    // steps.
    Stride({{"footstep_light_1", 0}, {"footstep_heavy_1", 3}});

    std::set<std::string> heard;
    // Copies of steps that are already over may be inactive, so these are searched too.
    for (const auto& source : FindComponents<AudioSource>(Search::IncludeInactive)) {
        if (source->Clip()) heard.insert(source->Clip()->Name());
    }
    EXPECT_THAT(heard, testing::ElementsAre("footstep_heavy_1"));
}

TEST_F(Marks, PartsOfAViewFollowTheQuality) {
    // The view's text must be in place before the factory loads it.
    Content::AddText("views/effects/decal",
                     "EntityView: {}\nchildren: [{name: Extra, ActivateGraphicsEntityView: {ifItsLessThan: false}}]");
    Entities::Views::ConfigurableView::EntityViewConfigStrategy strategy(_settings);
    GameLayer::GameEntities::Views::EntityViewFactory factory(_tables, strategy);
    factory.Initialize();
    factory.LoadViewAsync("decal", {}, {});
    Loop::StepFrames(3);

    _settings.SetRenderQualityLevel(Low, false);
    const Ref<Node> extra = factory.RentView("decal")->ViewTransform().GetNode().Find("Extra");
    EXPECT_FALSE(extra->ActiveSelf());
    // The view stays rented while the quality changes, so this checks that a live view is updated,
    // not just one newly rented.
    _settings.SetRenderQualityLevel(High, false);
    EXPECT_TRUE(extra->ActiveSelf());
}

}
}
