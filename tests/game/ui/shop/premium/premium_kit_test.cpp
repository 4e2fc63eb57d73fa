/*
 * Feeds real-money purchases to the reward screen and checks the amount counted, the route's state
 * and the menu music. The constructor alters the catalog, signs in again to load it, opens the
 * screen and starts the music. Buy() then goes through the purchase context, which the screen
 * shares with the phone, so a test never hands the screen its product directly.
 */
#include "game/data/store/in_app_data_context.h"
#include "game/data/store/product_catalog_contexts.h"
#include "game/ui/shop/premium/premium_kit_presenter.h"
#include "game/ui/shop/rewards/battery_movement.h"
#include "platform/base/files.h"
#include "tests/game/ui/shop/rewards/reward_screens_rig.h"

namespace {

using namespace GameLayer::UserInterface;
using GameLayer::AudioSystem::BackgroundAudionManager;
using MenuMusic = BackgroundAudionManager::SoundType;

// The purchase reward screen over nothing, after a catalog whose money_case holds no currency.
class PremiumKit : public Testing::RewardScreensRig {
protected:
    PremiumKit() {
        Json::Value catalogs =
            Json::Value::Parse(*Engine::ReadFile(Engine::ContentFolder() + "/backend/catalogs.json"));
        // Products are taken by reference because the edit has to reach `catalogs`, which is sent
        // as the answer below.
        for (Json::Value& product : catalogs["MainProductCatalog"].Items()) {
            if (product["ItemId"].AsString() == "money_case") product["Bundle"]["Currencies"] = Json::Value::Object();
        }
        _host.Forged = {
            {R"("GetCatalog")",
             Json::Value::Object({{"Result", Json::Value::Object({{"Items", catalogs["MainProductCatalog"]}})}})
                 .ToString()}};
        // The sign-in has to follow the forged answer, or the catalog would be loaded without the
        // change.
        _phone.LogOut();
        Load(_phone);

        Container->BindInstance(_phone.Get<GameCore::DataContexts::Store::IInAppDataContext>());
        Container->BindInstance(_phone.Get<GameCore::DataContexts::Store::IPremiumProductCatalogContext>());
        Container->Bind<Panels::Rewards::BatteryMovementController>()
            .As<Panels::Rewards::IBatteryMovementController, Di::IInitializable, Di::IDisposable>();
        _kit = Open<Panels::PremiumKitPresenter>();
        Music().Play(MenuMusic::Menu, true);
    }

    BackgroundAudionManager& Music() { return Container->Resolve<BackgroundAudionManager>(); }
    auto& InApp() { return _phone.Get<GameCore::DataContexts::Store::IInAppDataContext>(); }

    // The bundle is scheduled first, since RealPurchase() takes no argument to say what is bought.
    void Buy(const std::string& bundle) {
        InApp().ScheduleRealPurchase(bundle);
        InApp().RealPurchase();
        Wait(2);
    }

    RoutePtr _kit;
};

TEST_F(PremiumKit, ABundleWithoutCurrencyCountsToNothing) {
    // The pouch goes first, so the empty case has to replace a shown 500 with 0 and cannot pass on
    // an untouched label.
    for (const auto& [bundle, amount] : {std::pair("money_pouch", "500"), {"money_case", "0"}}) {
        Buy(bundle);
        EXPECT_EQ(TextOf("Amount"), amount) << bundle;
        Tap("PickUp", 1);
        EXPECT_EQ(_kit->State(), RouteState::Hidden) << bundle;
        // Picking up hides the route, so it is shown again before the next bundle is bought.
        _kit->RouteShow();
        Wait(0.3f);
    }
}

TEST_F(PremiumKit, AProductThatTheCatalogLacksLeavesTheMusicPlaying) {
    // Without this, the music check at the end could not tell music that kept playing from music
    // that had never started.
    ASSERT_TRUE(Music().PlayerIsPlaying(MenuMusic::Menu));
    // As the platform's store would confirm a product of another version of the catalog.
    InApp().RealPurchaseConfirmed("money_mountain");
    Wait(0.5f);
    // The product is named in a warning, and the route opened by the constructor ends hidden with
    // no reward card.
    EXPECT_TRUE(_log.HasWarning("Product money_mountain not exist in data base"));
    EXPECT_EQ(_kit->State(), RouteState::Hidden);
    EXPECT_TRUE(Music().PlayerIsPlaying(MenuMusic::Menu));
    EXPECT_FALSE(Shown("Card"));
}

}
