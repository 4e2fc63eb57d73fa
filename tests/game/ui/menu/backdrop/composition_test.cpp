/*
 * Plays menu triggers into the backdrop controller and checks which states it reports, which sets
 * stand in the scene and where the camera looks. The controller shares a manager, configuration
 * and camera with the fixture, and has to finish loading before a trigger is sent. Moves take
 * several frames, so a trigger is normally followed by a wait, and leaving that wait out is how a
 * test interrupts a move.
 */
#include "game/ui/menu/backdrop/composition.h"

#include <gtest/gtest.h>

#include "game/presentation/camera/game_camera.h"
#include "game/ui/menu/backdrop/composition_controller.h"
#include "platform/assets/content.h"
#include "platform/base/loop.h"
#include "platform/scene/scene.h"
#include "tests/support/log_capture.h"

namespace {

using namespace GameLayer::UserInterface::SceneComposition;
using State = CompositionState;
using Trigger = CompositionTrigger;

// The controller is declared after the configs, camera and manager it is built from, so it is
// destroyed before them.
class Backdrop : public testing::Test, public Engine::Tracked {
protected:
    void Load() {
        _camera.Initialize();
        _controller.emplace(_manager, _configs.GetLazyConfig<CompositionConfig>(), _camera);
        _controller->LayerStateEntered.Add(this, [this](State, State to, Trigger) { _entered.push_back(to); });
        _controller->Load();
        // Loading spreads over frames, so it cannot have ended before the loop is stepped. A set
        // that failed still counts as ended, which is why the broken set's test can use this too.
        EXPECT_FALSE(_controller->LoadingEnded());
        Wait();
        ASSERT_TRUE(_controller->LoadingEnded());
    }

    void Go(Trigger trigger) {
        _controller->SetTrigger(trigger);
        Wait();
    }

    static void Wait() {
        for (int frame = 0; frame < 40; ++frame) Engine::Loop::Step();
    }

    // Searches the whole active scene and not the controller's own records, so a set left behind
    // by an earlier state is counted too.
    static std::vector<Engine::Ref<Data::CompositionContainer>> Shown() {
        std::vector<Engine::Ref<Data::CompositionContainer>> shown;
        for (const auto& root : Engine::Scene::Active().RootNodes()) {
            for (const auto& container : root->GetComponentsInChildren<Data::CompositionContainer>())
                shown.push_back(container);
        }
        return shown;
    }

    Testing::LogCapture _log;
    GameCore::Configuration::ConfigManager _configs;
    GameCore::Cameras::GameCamera _camera;
    CompositionManager _manager;
    std::optional<CompositionController> _controller;
    std::vector<State> _entered;
};

TEST_F(Backdrop, EveryMenuStateIsReachedAndOneSetStands) {
    Load();
    std::vector<Trigger> walk = {Trigger::ToFirstEnter, Trigger::ToMainMenu, Trigger::ToOptions, Trigger::ToCommon,
                                 Trigger::ToInventory};
    // The color state is entered from its store and left through it again before the inventory,
    // giving four moves for each of the four stores.
    for (const auto& [store, colors] :
         {std::pair(Trigger::ToAvatar, Trigger::ToColoredAvatar), std::pair(Trigger::ToShip, Trigger::ToColoredShip),
          std::pair(Trigger::ToPrimaryWeapon, Trigger::ToColoredPrimaryWeapon),
          std::pair(Trigger::ToSecondaryWeapon, Trigger::ToColoredSecondaryWeapon)})
        walk.insert(walk.end(), {store, colors, store, Trigger::ToInventory});

    for (const Trigger trigger : walk) {
        SCOPED_TRACE(Engine::EnumName(trigger));
        _entered.clear();
        Go(trigger);
        ASSERT_EQ(_entered.size(), 1u);
        EXPECT_EQ("To" + Engine::EnumName(_entered[0]), Engine::EnumName(trigger));
        EXPECT_EQ(Shown().size(), 1u);
    }
    _controller->Unload();
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(_log.Errors.empty());
}

TEST_F(Backdrop, ABrokenMoveAndARefusedTriggerReportNothing) {
    Load();
    Go(Trigger::ToMainMenu);
    Go(Trigger::ToMainMenu);
    EXPECT_TRUE(_log.HasWarning("unhandled trigger ToMainMenu in state MainMenu"));

    _controller->SetTrigger(Trigger::ToShip);
    // A single frame leaves the move to Ship unfinished when the next trigger breaks it, so Ship
    // is not reported. ToInventory is then refused in ColoredAvatar and adds no entry either.
    Engine::Loop::Step();
    Go(Trigger::ToColoredAvatar);
    Go(Trigger::ToInventory);
    EXPECT_EQ(_entered, (std::vector{State::MainMenu, State::ColoredAvatar}));
}

TEST_F(Backdrop, TheCameraPutsThePointWhereThePresetSays) {
    Load();
    Go(Trigger::ToPlayerLobbyIdle);

    const Data::ObjectPreset& preset = Shown().at(0)->Presets().at(0);
    const Data::ObjectData& point = preset.SpaceObjects().at(0);
    const Engine::Vector3 seen = _camera.CameraComponent().WorldToViewportPoint(point.Transform().Position());
    EXPECT_NEAR(seen.x, preset.ViewportPosition().x, 1e-3);
    EXPECT_NEAR(seen.y, preset.ViewportPosition().y, 1e-3);
    // The depth comes from half the radius and a quarter of the field of view. With a radius of 1
    // and 60 degrees it is 0.5 / tan(15°), about 1.87.
    EXPECT_NEAR(seen.z, point.Radius() / 2 / std::tan(_camera.Fov() / 4 * Engine::DegreesToRadians), 1e-2);
}

TEST_F(Backdrop, ASetThatFailsToLoadHoldsNobodyUp) {
    // The bad text must be in place before Load, which is when the set is read.
    Engine::Content::AddText("backdrops/options", "NoSuchComponent: {}");
    Load();
    EXPECT_FALSE(_controller->ExistingLoaded());
    EXPECT_TRUE(_log.HasError("Current pool options_composition failed when load"));

    for (const Trigger trigger : {Trigger::ToMainMenu, Trigger::ToOptions, Trigger::ToMainMenu}) Go(trigger);
    EXPECT_EQ(_entered, (std::vector{State::MainMenu, State::Options, State::MainMenu}));
}

TEST_F(Backdrop, LayersShareOneLoadAndAFocusAskedEarlyIsPlayedAfterIt) {
    _camera.Initialize();
    const std::string key = "options_composition";
    Composition composition(key, "front_view", _configs.GetLazyConfig<CompositionConfig>(), _camera,
                            Engine::Node::Create()->GetTransform(),
                            std::vector<SubLayerPreset>{{key, "front_view", "to_empty_view"}});
    int arrivals = 0;
    composition.TransitionEnd.Add(this, [&](bool) { ++arrivals; });

    // Asked before a frame has run, so the set is not loaded yet. The request has to be kept and
    // played once, giving one arrival. The sub-layer uses the main layer's key, and the second
    // Close must log no error.
    composition.ReplaceMainLayerFocus("to_empty_view", false);
    Wait();
    EXPECT_TRUE(composition.ExistingLoaded());
    EXPECT_EQ(arrivals, 1);

    composition.Close();
    composition.Close();
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(_log.Errors.empty());
}

}
