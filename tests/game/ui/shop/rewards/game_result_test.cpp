/*
 * Plays the screen that follows a match: the experience lines, the pouring into the level bar, the
 * money, and the request to double the reward. FinishedMatch supplies the result and counts the
 * requests made of it, while levels and targets come from the signed-in user. Tests fill in the
 * match, open the screen, and then wait for the Back button or skip ahead. The doubling is
 * answered by hand, through GameResultApproved() or GameResultRejected().
 */
#include "game/data/store/balance_values_data_context.h"
#include "game/gameplay/modes/assessment/game_assessment_manager.h"
#include "game/network/session/session_data_context.h"
#include "game/ui/shop/rewards/menu_game_result_presenter.h"
#include "tests/game/ui/shop/rewards/reward_screens_rig.h"

namespace {

using namespace GameLayer::UserInterface;
using GameCore::DataContexts::GameResult::LastGameData;

// The outcome of a match that was not played.
class FinishedMatch final : public Panels::Rewards::IGameSessionDataContext,
                            public GameLayer::GameAssessment::IGameAssessmentManager {
public:
    using GameStatisticsData = GameCore::Network::Sessions::GameStatisticsData;

    // Without a Game the argument stays untouched and the answer is false; the screen then has no
    // result to play.
    bool TryGetValidGame(LastGameData& game) const override {
        if (Game) game = *Game;
        return Game.has_value();
    }
    void DoubleRewardsRequest() override { ++DoubleRequests; }
    void AssessmentRequest() override { ++ReviewRequests; }

    Engine::Ref<GameCore::Network::Sessions::Interfaces::ISessionController> SessionController() const override {
        return {};
    }
    bool HasActiveSession() const override { return false; }
    // Requires Game to be set, as it is dereferenced without a check.
    const std::string& LastGameSessionKey() const override { return Game->SessionKey; }
    bool TryGetValidStatistics(GameStatisticsData&) const override { return false; }
    void LoadLastGameRequest() override {}
    void WriteLastGameStatistics(GameStatisticsData) override {}
    bool TakeUnpaidResult() override { return false; }

    std::optional<LastGameData> Game;
    int DoubleRequests = 0;
    int ReviewRequests = 0;
};

class GameResult : public Testing::RewardScreensRig {
protected:
    GameResult() {
        // One object serves both interfaces, so a test sees doubling and review requests in the
        // same place.
        Container->BindInstance(_match)
            .As<Panels::Rewards::IGameSessionDataContext, GameLayer::GameAssessment::IGameAssessmentManager>();
    }

    void Show() {
        _screen = Open<Panels::Rewards::MenuGameResultPresenter>(
            [](INode& node) { node.AddRoute<Testing::Elsewhere>("last_game_view"); });
    }

    // The breakdown has no line for assists.
    void ShowEarnings(int base, int kills, int objective) {
        // emplace() starts from a blank result, and it has to be filled before Show(), which opens
        // the screen on it. The fraction in 120.9 is there to be dropped: the screens below show
        // 120.
        auto& rewards = _match.Game.emplace().Rewards;
        rewards.Experience.ExpDetailed = {{"ExpBase", base}, {"ExpByKills", kills}, {"ExpByObjective", objective}};
        rewards.SessionCurrency = {{"GC", 120.9f}};
        Show();
    }

    // Back appears once the whole sequence has played, so it serves as the sign of the end.
    void AwaitEnd() {
        Await([] { return static_cast<bool>(Shown("Buttons/Back")); });
    }

    // Leaves for the statistics route and comes straight back, which shows the result screen a
    // second time.
    void VisitStatistics() {
        Tap("Buttons/Statistics");
        _scene->RouteBack();
        Wait(0.3f);
    }

    auto& User() { return _phone.Root().UserDataContext(); }

    FinishedMatch _match;
    RoutePtr _screen;
};

TEST_F(GameResult, PlaysTwoLevelUpsThenTheDoublingAndShowsTheEndAtOnceWhenShownAgain) {
    const int level = User().Level();
    // Exactly enough for this level and the next. Kills and objective add 40 + 25 = 65, which is
    // what remains in the bar of level + 2 at the end.
    const int twoLevels = static_cast<int>(User().GetTargetExp() + User().GetTargetExpForLevel(level + 1));
    // Each level reached pays its own money, so Paid is the match's 120 plus the sums for level +
    // 1 and level + 2.
    const int levelMoney =
        static_cast<int>(User().GetTargetMoneyForLevel(level + 1) + User().GetTargetMoneyForLevel(level + 2));
    ShowEarnings(twoLevels, 40, 25);
    ExpectEveryKeyBound();
    Wait(2.9f);
    Picture("result_breakdown");
    EXPECT_EQ(TextOf("Kills"), "40");
    EXPECT_EQ(TextOf("Assists"), "0");
    EXPECT_FALSE(Shown("Buttons/Back"));
    Wait(2.4f);
    Picture("result_level_up");
    EXPECT_EQ(TextOf("NewLevel"), std::to_string(level + 1));

    AwaitEnd();
    EXPECT_EQ(TextOf("Total"), std::to_string(twoLevels + 65));
    EXPECT_EQ(TextOf("Paid"), std::to_string(120 + levelMoney));
    EXPECT_EQ(TextOf("Current"), std::to_string(level + 2));
    EXPECT_EQ(TextOf("BarText"), Engine::Format("65 / {0}", User().GetTargetExpForLevel(level + 2)));
    EXPECT_EQ(_match.DoubleRequests, 1);

    // The doubled result must be in place before the approval is announced. Its two sums of 240
    // and 600 make the 840 shown.
    _match.Game->Rewards = {{{"GC", 240}}, {{"GC", 600}}, {}, true};
    _match.GameResultApproved();
    Wait(1.5f);
    Picture("result_doubled");
    EXPECT_EQ(TextOf("Paid"), "840");
    EXPECT_EQ(TextOf("DoubleStatus"), "Reward doubled");

    VisitStatistics();
    EXPECT_EQ(TextOf("Paid"), "840");
    // The reward is already doubled, so the second showing asks for nothing. The events are
    // counted after that visit as well, so a replayed level-up would show as a third.
    EXPECT_EQ(_match.DoubleRequests, 1);
    EXPECT_EQ(EventsNamed("LevelUp"), 2);
    EXPECT_EQ(EventsNamed("double_reward_earned"), 1);

    Tap("Buttons/Back");
    EXPECT_EQ(_screen->State(), RouteState::Disposed);
    EXPECT_EQ(_match.ReviewRequests, 1);
}

TEST_F(GameResult, EachSkipEndsOneGroupAndNoExperienceMeansNoDoubling) {
    // With no experience at all the doubling is not even requested, but the money of the match is
    // still paid.
    ShowEarnings(0, 0, 0);
    // Four lines, their fading, and the money.
    for (int group = 0; group < 6; ++group) Tap("Skip", 0);
    EXPECT_FALSE(Shown("Skip"));
    EXPECT_EQ(TextOf("Paid"), "120");
    EXPECT_EQ(TextOf("DoubleStatus"), "No double reward");
    EXPECT_EQ(_match.DoubleRequests, 0);
}

TEST_F(GameResult, AnApprovalThatIsNotDoubledIsNotTakenForOne) {
    ShowEarnings(10, 0, 0);
    AwaitEnd();
    // The result has not been marked as doubled, so the approval is met with a warning. The status
    // stays pending, and coming back from the statistics sends a second request.
    _match.GameResultApproved();
    EXPECT_TRUE(_log.HasWarning("Last game data is not updated"));

    VisitStatistics();
    EXPECT_EQ(TextOf("DoubleStatus"), "Doubling the reward…");
    EXPECT_EQ(_match.DoubleRequests, 2);
    _match.GameResultRejected();
    Wait(0.1f);
    EXPECT_EQ(TextOf("DoubleStatus"), "No double reward");
}

TEST_F(GameResult, ABarThatIsOverfullCountsAsALevelUp) {
    const std::string level =
        Engine::Format(R"({{"Level": {0}, "Exp": {1}}})", User().Level(), User().GetTargetExp() + 5);
    _host.Forged = {{"GetUserRData", Testing::BackendHost::FunctionAnswer(0, level)}};
    User().RefreshPlayerLevel();
    Settle();
    ASSERT_EQ(User().GetExistedExp(), User().GetTargetExp() + 5);
    ShowEarnings(10, 0, 0);
    AwaitEnd();
    EXPECT_EQ(TextOf("Current"), std::to_string(User().Level() + 1));
    // The user starts 5 over the target and gains 10, so after the level-up 15 remain in the next
    // bar.
    EXPECT_THAT(TextOf("BarText"), testing::StartsWith("15 / "));
}

TEST_F(GameResult, ALevelWithoutATargetEndsThePouring) {
    // With no levels in the balance the target becomes 0, a bar that any amount would fill. The
    // pouring must end there without counting a level-up.
    _host.Forged = {{R"("Balance")", Testing::BackendHost::FunctionAnswer(0, R"({"Levels": 0})")}};
    auto& balance = _phone.Root().BalanceValuesDataContext();
    balance.Reset();
    balance.Load();
    Await([&] { return balance.IsInitialized(); });
    ASSERT_EQ(User().GetTargetExp(), 0);
    const int level = User().Level();
    ShowEarnings(10, 0, 0);
    AwaitEnd();
    EXPECT_EQ(TextOf("Current"), std::to_string(level));
    EXPECT_EQ(EventsNamed("LevelUp"), 0);
}

TEST_F(GameResult, ARewardWithoutCurrencyStillPlaysToItsEnd) {
    // SessionCurrency stays empty and two of the experience lines are absent. The 10 points still
    // pour into the bar and are enough to request the doubling.
    _match.Game.emplace().Rewards.Experience.ExpDetailed = {{"ExpBase", 10}};
    Show();
    AwaitEnd();
    EXPECT_THAT(TextOf("BarText"), testing::StartsWith("10 / "));
    EXPECT_EQ(_match.DoubleRequests, 1);
}

TEST_F(GameResult, WithoutAGameOnlyBackIsOffered) {
    Show();
    // With Game unset there is nothing to skip and no statistics to visit, so the screen goes
    // straight to its way out.
    EXPECT_FALSE(Shown("Skip") || Shown("Buttons/Statistics"));
    Tap("Buttons/Back");
    EXPECT_EQ(_screen->State(), RouteState::Disposed);
}

}
