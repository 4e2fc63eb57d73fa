/*
 * Plays the daily rewards through the week screen, from the tap on Claim to the money in the
 * player's account. The pick-up is a sub-route of the week, so tests follow it by its card and
 * coins and wait for it with AwaitPickUpEnd(). Time and catalog are changed between sign-ins: the
 * week is hidden, the phone logs out, loads again, and the week is shown with the new data.
 */
#include "game/ui/menu/backdrop/composition_controller.h"
#include "game/ui/shop/money/money_presenters.h"
#include "game/ui/shop/rewards/daily_rewards_presenter.h"
#include "game/ui/shop/rewards/week_rewards_presenter.h"
#include "tests/game/ui/shop/rewards/reward_screens_rig.h"

namespace {

using namespace GameLayer::UserInterface;

class DailyRewards : public Testing::RewardScreensRig {
protected:
    DailyRewards() {
        using namespace Panels::Rewards;
        Container->Bind<SceneComposition::CompositionManager>().As<WeekRewardsPresenter::ICompositionManager>();
        Container->Bind<BatteryMovementController>()
            .As<IBatteryMovementController, Di::IInitializable, Di::IDisposable>();
        _week = Open<WeekRewardsPresenter>([](INode& week) {
            week.ToSub<DailyRewardsPresenter>("daily_rewards_view");
            week.ToSub<Panels::Money::SimpleMoneyPresenter>("simple_money_view");
        });
    }

    // The card vanishing marks the end of the pick-up; the further two seconds let the screen
    // settle before texts and money are read.
    void AwaitPickUpEnd() {
        Await([] { return !Shown("Card"); });
        Wait(2);
    }

    RoutePtr _week;
};

TEST_F(DailyRewards, AClaimPaysAndCountsDownToTheNextDay) {
    const int before = _phone.Money();
    Tap("Claim", 1.1f);
    Picture("daily_pick_up");
    EXPECT_EQ(TextOf("Card"), "100");
    Wait(0.75f);
    Picture("daily_flight");
    ExpectEveryKeyBound();
    AwaitPickUpEnd();
    EXPECT_EQ(_phone.Money(), before + 100);
    EXPECT_EQ(TextOf("Counter/Plate"), std::to_string(before + 100));
    EXPECT_EQ(TextOf("Day1"), "<s>100</s>");
    // Less than ten seconds of the 24 hours have gone since the claim, hence the open last digit.
    EXPECT_THAT(TextOf("Claim"), testing::StartsWith("23:59:5"));
    // A tap during the countdown must not start another pick-up.
    Tap("Claim");
    EXPECT_FALSE(Shown("Card"));

    // A sign-in does not outlast the day.
    _week->RouteHide();
    _phone.LogOut();
    // The clock jumps to twenty seconds short of a day. Some seconds had already passed since the
    // claim, so under twenty remain and the Wait(20) below runs the countdown out.
    Engine::Time::SetUtcMilliseconds(Engine::Time::UtcMilliseconds() + (24 * 3600 - 20) * 1000);
    Load(_phone);
    Wait(0.5f);
    _week->RouteShow();
    Wait(0.5f);
    EXPECT_THAT(TextOf("Claim"), testing::StartsWith("00:00:"));
    Wait(20);
    Picture("daily_week");
    EXPECT_EQ(TextOf("Claim"), "Claim");
    Tap("Claim", 1.8f);
    EXPECT_TRUE(Shown("Coins"));
    AwaitPickUpEnd();
    // The first day paid 100 and the second adds 150.
    EXPECT_EQ(_phone.Money(), before + 250);

    Tap("Bar/Back", 2);
    EXPECT_EQ(_week->State(), RouteState::Disposed);
}

TEST_F(DailyRewards, ALongCatalogFillsSevenCellsAndALongCooldownKeepsItsDays) {
    Tap("Claim");
    AwaitPickUpEnd();
    // One day here and eight from the loop make nine, two more than the week has cells.
    std::string days = R"({"Money": 1})";
    for (int day = 2; day <= 9; ++day) days += R"(, {"Money": 1})";
    const std::string catalog = R"({"NextMin": 1500, "ResetMin": 3000, "Days": [)" + days + "]}";
    _host.Forged = {{R"(GetCmmnData","RecordEvent":true,"Parameter":{"DataKey":"DRewards)",
                     Testing::BackendHost::FunctionAnswer(0, catalog)}};
    _week->RouteHide();
    _phone.LogOut();
    ASSERT_EQ(Load(_phone).Root().DailyRewardsDataContext().DailyRewardsCatalog().size(), 9u);
    Wait(0.5f);
    _week->RouteShow();
    Wait(0.5f);
    // 1500 minutes are 25 hours, counted from the claim made before the new sign-in. The hours run
    // past 23 instead of starting over.
    EXPECT_THAT(TextOf("Claim"), testing::StartsWith("24:59:"));
    EXPECT_EQ(TextOf("Day7"), "7");
}

TEST_F(DailyRewards, AFailedClaimPaysNothingAndCanBeTriedAgain) {
    const int before = _phone.Money();
    // Makes the claim request fail while the rest of the backend still answers. It is cleared
    // before the second tap, which then pays the usual 100.
    _host.Unreachable = "SpendDailies";
    Tap("Claim");
    AwaitPickUpEnd();
    _log.Errors.clear();
    _host.Unreachable.clear();
    EXPECT_EQ(_phone.Money(), before);
    Tap("Claim");
    AwaitPickUpEnd();
    EXPECT_EQ(_phone.Money(), before + 100);
}

TEST_F(DailyRewards, WithNoRewardWaitingThePickUpLeavesWithoutClaiming) {
    Tap("Claim");
    AwaitPickUpEnd();
    // Claim is counting down by now, so the route is taken directly. With nothing to pick up, it
    // disposes of itself.
    const RoutePtr pickUp = _week->RouteTo("daily_rewards_view", true);
    Wait(0.5f);
    EXPECT_EQ(pickUp->State(), RouteState::Disposed);
    EXPECT_FALSE(Shown("Coins"));
}

// The first claim is always waiting, and the catalog has no day for it.
TEST_F(DailyRewards, AnEmptyCatalogHasNothingToPickUp) {
    _host.Forged = {{R"(GetCmmnData","RecordEvent":true,"Parameter":{"DataKey":"DRewards)",
                     Testing::BackendHost::FunctionAnswer(0, R"({"NextMin": 1440, "ResetMin": 2880, "Days": []})")}};
    _week->RouteHide();
    _phone.LogOut();
    Load(_phone);
    Wait(0.5f);
    _week->RouteShow();
    Wait(0.5f);
    const int before = _phone.Money();
    Tap("Claim", 1);
    EXPECT_FALSE(Shown("Coins"));
    EXPECT_EQ(_phone.Money(), before);
    // The week is on top again, so the pick-up has not stayed open over it.
    EXPECT_EQ(_scene->PeekRoute(), _week);
}

}
