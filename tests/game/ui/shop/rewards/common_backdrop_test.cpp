/*
 * Checks that the week of rewards and the premium store each open the door themselves when they
 * return to a backdrop that is already in place. Each test opens its screen with the sub-routes it
 * needs and hands the route to ComeBack(), which hides it, shuts the door and shows it again. The
 * constructor has to bind the contexts and the backdrop before any screen is opened.
 */
#include "game/data/store/in_app_data_context.h"
#include "game/data/store/product_catalog_contexts.h"
#include "game/ui/shop/money/money_presenters.h"
#include "game/ui/shop/premium/premium_kit_presenter.h"
#include "game/ui/shop/premium/premium_store_presenter.h"
#include "game/ui/shop/rewards/battery_movement.h"
#include "game/ui/shop/rewards/daily_rewards_presenter.h"
#include "game/ui/shop/rewards/week_rewards_presenter.h"
#include "tests/game/ui/shop/rewards/reward_screens_rig.h"

namespace {

using namespace GameLayer::UserInterface;

// Screens whose place on the backdrop is Common, shown again when the backdrop is there already: no move will come
// to open the door.
class CommonBackdrop : public Testing::RewardScreensRig {
protected:
    CommonBackdrop() {
        using namespace GameCore::DataContexts::Store;
        BindBackdrop(GameCore::UserInterfaceFramework::SceneComposition::CompositionTrigger::ToMainMenu);
        Container->BindInstance(_phone.Get<IInAppDataContext>());
        Container->BindInstance(_phone.Get<IPremiumProductCatalogContext>());
        Container->BindInstance(_phone.Get<GameCore::Backend::Analytics::EventsInterfaces::IUiAnalytics>());
        Container->Bind<Panels::Rewards::BatteryMovementController>()
            .As<Panels::Rewards::IBatteryMovementController, Di::IInitializable, Di::IDisposable>();
    }

    // Leaves the screen and comes back behind the shut door, as from a screen of its own place.
    void ComeBack(const RoutePtr& screen) {
        // The composition manager and the door are taken from the same container that serves the
        // screen, so the state read here is the one the screen acts on.
        auto& door = Container->Resolve<IUiDoorManager>();
        ASSERT_TRUE(
            Container->Resolve<GameCore::UserInterfaceFramework::SceneComposition::Interfaces::ICompositionController>()
                .IsInComposition(GameCore::UserInterfaceFramework::SceneComposition::CompositionState::Common));
        // The door has to start open, which shows that the first opening has run its course before
        // the return is staged.
        ASSERT_FALSE(door.IsShown());
        screen->RouteHide();
        door.Show();
        Wait(1);
        // The door must be seen shut before the route is shown, or the last check would pass even
        // if the screen did nothing.
        ASSERT_TRUE(door.IsShown());
        screen->RouteShow();
        Wait(1);
        // Nothing between RouteShow() and here touches the door from the test, so it must have
        // been opened in answer to the screen's return.
        EXPECT_FALSE(door.IsShown());
    }
};

TEST_F(CommonBackdrop, TheWeekOfRewardsOpensTheDoor) {
    ComeBack(Open<Panels::Rewards::WeekRewardsPresenter>([](INode& week) {
        week.ToSub<Panels::Rewards::DailyRewardsPresenter>("daily_rewards_view");
        week.ToSub<Panels::Money::SimpleMoneyPresenter>(Panels::SimpleMoneyKey);
    }));
}

TEST_F(CommonBackdrop, ThePremiumStoreOpensTheDoor) {
    ComeBack(Open<Panels::Store::PremiumStorePresenter>([](INode& store) {
        store.ToSub<Panels::Money::SimpleMoneyPresenter>(Panels::SimpleMoneyKey);
        store.ToSub<Panels::PremiumKitPresenter>(Panels::PremiumKitKey);
    }));
}

}
