#include <gtest/gtest.h>

#include "game/app/scene_loading/i_scene_loader.h"
#include "game/data/root_data_context.h"
#include "platform/online/phone/app_store.h"
#include "tests/support/game/player/scripted_player.h"
#include "tests/support/log_capture.h"

namespace {

using GameCore::SceneControllers::ISceneLoader;
using Testing::ScriptedPlayer;

TEST(Preloader, AReturnToItCancelsTheBringUpThatWasUnderWay) {
    ScriptedPlayer player;
    auto& scenes = player.Get<ISceneLoader>();
    auto& data = player.Get<GameLayer::DataContexts::DataContext>();
    int preloaders = 0, menus = 0;
    scenes.SceneLoaded.Add(&player,
                           [&](auto&, const Engine::Scene& scene) { ++(scene.Name() == "Menu" ? menus : preloaders); });
    player.Await("the first scene", [&] { return preloaders == 1; });

    // Without data the first bring-up waits, and would go on beside the second once that has loaded them.
    data.Reset();
    scenes.LoadScene("Preloader");
    player.AwaitView("nickname_view");
    player.Wait(10);

    EXPECT_EQ(preloaders, 2);
    EXPECT_EQ(menus, 1);
}

TEST(Preloader, AnUpdateIsOfferedOnlyAfterItsDownloadSucceeded) {
    for (const bool downloads : {true, false}) {
        ScriptedPlayer player({.Seed = 1 + downloads});
        auto& store = player.Get<Online::AppUpdates>();
        store.Offered = {.Availability = Online::UpdateAvailability::UpdateAvailable, .Priority = 2};

        Testing::LogCapture log;
        player.Await("the question to the store", [&] { return log.HasWarning("Check new version"); });
        if (!downloads) store.Error = Online::StoreError::RequestFailed;
        player.Press("message_box_view", "ButtonClick");
        player.Wait(8);

        EXPECT_EQ(static_cast<bool>(player.View("message_box_double_view")), downloads);
    }
}

}
