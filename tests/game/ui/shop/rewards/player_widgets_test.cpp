/*
 * Plays through the money counter, the player profile and the nickname editor as a user would,
 * with taps and typed keys, and compares texts, nodes and routes with the expected ones. State is
 * set up first through the data contexts or forged backend replies, then Open from the rig starts
 * the container and shows the screen. The waits between steps are part of the checks, because the
 * counter tests look at the display in the middle of its animation.
 */
#include "game/ui/shop/money/money_presenters.h"
#include "game/ui/shop/player/nickname_presenter.h"
#include "tests/game/ui/shop/rewards/reward_screens_rig.h"

namespace {

using namespace GameLayer::UserInterface;

class PlayerWidgets : public Testing::RewardScreensRig {
protected:
    void OpenProfile() {
        using namespace Panels::Player;
        // Has to come before Open, which starts the container.
        Container->Bind<Framework::UserControls::DeviceKeyboardManagement::DeviceKeyboardManager>()
            .As<IDeviceKeyboardManager, Di::ITickable>();
        Open<InteractionPlayerPresenter>([](INode& badge) {
            badge.AddRoute<PlayerInfoPresenter>("player_info_view").AddRoute<NicknamePresenter>("nickname_view");
        });
        Picture("player_badge");
        Tap("Badge", 1);
    }

    static void TypeName(const std::string& name) {
        Tap("Field", 0.1f);
        // Backspace deletes what stands before the cursor, so the cursor goes to the end first.
        // The 24 presses empty a field of up to 24 characters; anything longer would keep its
        // beginning.
        TouchScreen::Press(Engine::Key::End);
        for (int i = 0; i < 24; ++i) TouchScreen::Press(Engine::Key::Backspace);
        TouchScreen::Type(name);
    }
};

TEST_F(PlayerWidgets, TheCounterAnnouncesAChangeBeforeItCountsAndOpensTheStoreBehindTheDoor) {
    auto& money = _phone.Root().InventoryMoneyDataContext();
    money.UpdateLocal(1200);
    Open<Panels::Money::InteractionMoneyPresenter>(
        [](INode& node) { node.AddRoute<Testing::Elsewhere>("premium_currency_store_view"); });
    ExpectEveryKeyBound();
    EXPECT_EQ(TextOf("Amount"), "1200");

    money.UpdateLocal(1250);
    Wait(0.3f);
    EXPECT_EQ(TextOf("Difference"), "<color=#00ff00>+ 50</color>");
    EXPECT_EQ(TextOf("Amount"), "1200");
    // Arrives while +50 is still announced. The two changes play one after the other: 0.9 s later
    // the amount has reached 1250 and the difference is 1100 - 1250 = -150.
    money.UpdateLocal(1100);
    Wait(0.9f);
    Picture("money_counter");
    EXPECT_EQ(TextOf("Difference"), "<color=#ff0000>- 150</color>");
    EXPECT_EQ(TextOf("Amount"), "1250");
    Wait(0.6f);
    EXPECT_EQ(TextOf("Amount"), "1100");

    // No wait here, so the first check sees the route before the door has let the store through.
    Tap("Plate", 0);
    EXPECT_EQ(_scene->PeekRoute()->RouteKey(), "screen");
    Wait(2);
    EXPECT_EQ(_scene->PeekRoute()->RouteKey(), "premium_currency_store_view");

    // A change that was cut short by leaving must not come back over a newer amount.
    _scene->RouteBack();
    Wait(0.5f);
    money.UpdateLocal(900);
    // Hidden with no wait after 900, so that change is still pending when 700 arrives behind the
    // hidden screen.
    _scene->PeekRoute()->RouteHide();
    Wait(0.2f);
    money.UpdateLocal(700);
    _scene->PeekRoute()->RouteShow();
    Wait(3);
    EXPECT_EQ(TextOf("Amount"), "700");
}

TEST_F(PlayerWidgets, TheProfileNeverShowsNegativeLosses) {
    // Five wins in three games would make 3 - 5 = -2 losses, which must read 0. The ratio comes in
    // ten-thousandths: 15000 reads 1.50.
    _host.Forged = {
        {"GetStatistics", R"({"Result": {"Statistics": {"GamesPlayed": 3, "Wins": 5, "KillDeath": 15000}}})"}};
    _phone.Root().UserDataContext().RefreshPlayerStatistics();
    OpenProfile();
    Picture("player_info");
    ExpectEveryKeyBound();
    EXPECT_EQ(TextOf("Wins/Value"), "5");
    EXPECT_EQ(TextOf("Losses/Value"), "0");
    EXPECT_EQ(TextOf("Ratio/Value"), "1.50");
    Tap("Close", 1);
    EXPECT_TRUE(Shown("Badge"));
    EXPECT_FALSE(Container->Resolve<IBlurBackSimpleController>().IsShown());
}

TEST_F(PlayerWidgets, ANicknameIsCheckedAsItIsTypedAndThenByTheBackend) {
    // A second player takes the name first, so the backend has a reason to refuse it later.
    Load(Start("other")).Root().UserDataContext().ChangeNickname("Taken");
    OpenProfile();
    Tap("EditNickname");
    ExpectEveryKeyBound();
    // Three characters are enough and thirteen too many. A leading space counts towards the
    // length, but spaces alone do not pass. The ñ takes two bytes in UTF-8, so that name passes
    // only if characters are counted, not bytes.
    for (const auto& [name, isValid] : {std::pair{"ab", false},
                                        {"abc", true},
                                        {"   ", false},
                                        {" ab", true},
                                        {"ñññññññññññA", true},
                                        {"abcdefghijklm", false}}) {
        TypeName(name);
        EXPECT_EQ(!Shown("Rule"), isValid) << name;
    }
    // The field still holds the thirteen letters from the loop, so confirming must leave the
    // editor open.
    Tap("Confirm");
    EXPECT_TRUE(Shown("Field"));

    TypeName("Taken");
    Tap("Confirm");
    Picture("nickname");
    EXPECT_TRUE(Shown("Warning"));
    EXPECT_TRUE(_log.HasWarning("Change nickname warning: ChangeNickName || UsernameNotAvailable"));
    // Takes the expected error out of the log, as TearDown fails the test on any that is left.
    EXPECT_THAT(std::exchange(_log.Errors, {}), testing::ElementsAre(testing::HasSubstr("UsernameNotAvailable")));

    TypeName("Sigrun");
    EXPECT_FALSE(Shown("Warning"));
    Tap("Confirm", 1);
    EXPECT_FALSE(Shown("Field"));
    EXPECT_EQ(TextOf("Body/Name"), "Sigrun");
}

}
