#include <gmock/gmock.h>

#include "game/gameplay/modes/deaths/game_death_registry_manager.h"
#include "game/ui/hud/rounds/respawn_hud_presenter.h"
#include "game/ui/hud/rounds/round_result_presenter.h"
#include "game/ui/hud/rounds/waiting_presenters.h"
#include "game/ui/hud/scores/statistics_presenters.h"
#include "game/ui/hud/scores/team_score_presenters.h"
#include "tests/support/game/ui_rig.h"
#include "tests/support/game/world_rig.h"

namespace GameLayer::UserInterface {
namespace {

using GameHud::TeamAssembly::SingleWaitingPresenter;
using GameHud::TeamAssembly::TeamWaitingPresenter;
using Panels::GameHud::RespawnHudPresenter;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsSupersetOf;
using Testing::UiRig;

// Real screens over the first player's match.
class RoundScreens : public Testing::WorldRig {
protected:
    void Start(const Rules& rules) {
        Begin(rules);
        Share<IGameManager, ISessionController, INetworkTimeManager, ILanguageManager, IUserStatisticsManager,
              ITeamsStatisticsManager, RespawnHudPresenter::IGameDeathRegistryManager,
              RespawnHudPresenter::IUserEntitiesManager, GameHud::StatisticsPresenterBase::ISessionEquipmentProvider,
              AudioSystem::IAudioPlayerProvider>();
        _ui->Container->BindInstance<Panels::GameHud::TeamKillsHudPresenter::ISessionDataContext>(
            Player(0).Get<GameCore::Network::Sessions::Implementation::SessionDataContext>());
        _ui->Container->BindInstance<AudioSystem::IAudioMixerProvider>(Player(0).Get<AudioSystem::AudioManager>());
        _ui->Container->Bind<UiAudioManager>();
    }

    void TearDown() override {
        _ui.reset();
        WorldRig::TearDown();
    }

    template <class... Services>
    void Share() {
        (_ui->Container->BindInstance(Player(0).Get<Services>()), ...);
    }

    template <class TPresenter>
    RoutePtr Open(const std::string& picture) {
        const RoutePtr route = _ui->Open<TPresenter>();
        _view = static_cast<Framework::Presenter::IPresenterBridge*>(route->Presenter())->View()->GetNode();
        for (const auto& element : _view->GetComponentsInChildren<Framework::Views::ViewElement>()) {
            EXPECT_THAT(element->Context()->UnmatchedKeys(), testing::IsEmpty()) << picture;
        }
        UiRig::Picture(picture);
        return route;
    }

    std::vector<std::string> Texts() const { return UiRig::Texts(*_view); }

    // From the top down.
    std::vector<std::string> Column(float x) const {
        std::map<float, std::string, std::greater<>> cells;
        for (const auto& label : _view->Find("Table")->GetComponentsInChildren<Engine::Label>()) {
            const Engine::Rect rect = TouchScreen::ScreenRectOf(label->GetNode());
            const float left = rect.x - TouchScreen::ScreenRectOf(*_view->Find("Table")).x;
            if (std::abs(left / _view->GetTransform().LossyScale().x - x) > 20) continue;
            EXPECT_TRUE(cells.emplace(rect.y, label->Text()).second);
        }
        std::vector<std::string> texts;
        for (const auto& [y, text] : cells) texts.push_back(text);
        return texts;
    }

    void Score(UserId user, float score) {
        Player(0).Get<IUserStatisticsManager>().SetValue(user, GameStatisticKey::Score, score);
    }

    std::optional<UiRig> _ui{std::in_place};
    Engine::Ref<Engine::Node> _view;
};

}

TEST_F(RoundScreens, TableSortsAnewAndSurvivesAForcedClose) {
    Start({.Players = 2});
    Score(Player(0).Id(), 10);
    RoutePtr route = Open<GameHud::SimpleStatisticsPresenter>("statistics");
    IUiSceneController& scene = route->Scene();
    route->RouteBack(true);
    route = scene.RouteTo("screen", true);
    UiRig::Wait(1);
    ASSERT_TRUE(_view->ActiveInHierarchy()) << "The pooled view is shown again";
    EXPECT_THAT(Column(540), ElementsAre("Score", "10", "0"));
    Score(Player(1).Id(), 30);
    EXPECT_THAT(Column(540), ElementsAre("Score", "30", "10"));
    EXPECT_EQ(Column(0)[1], Player(0).Session().GetUserName(Player(1).Id()));
    EXPECT_THAT(Texts(), testing::Not(Contains("Unknown")));

    TouchScreen::Press(Engine::Key::Tab);
    UiRig::Wait(1);
    EXPECT_FALSE(route->IsVisible());
}

TEST_F(RoundScreens, TeamsHaveBlocksAndTotals) {
    Start({.FillUpTo = 6});
    const auto& teams = Player(0).Session().LobbyManager().Config().Teams();
    auto& statistics = Player(0).Get<ITeamsStatisticsManager>();
    const RoutePtr line = Open<GameHud::TeamScoreGamePresenter>("team_score");
    statistics.SetValue(0, GameStatisticKey::Kills, 3);
    statistics.SetValue(1, GameStatisticKey::Kills, 5);
    EXPECT_THAT(Texts(), ElementsAre(Engine::Format("<color=#{0}>3</color> : <color=#{1}>5</color>",
                                                    teams[0].TeamColor().ToHexRgb(), teams[1].TeamColor().ToHexRgb())));
    Open<Panels::GameHud::TeamKillsHudPresenter>("team_kills")->RouteBack(true);
    Open<Panels::GameHud::TeamScoresHudPresenter>("team_scores")->RouteBack(true);

    Open<GameHud::TeamStatisticsPresenter>("team_statistics");
    EXPECT_THAT(Column(0), ElementsAre("Teams", "Team " + teams[0].TeamName(), HasSubstr("<size=140%>"), "",
                                       "Team " + teams[1].TeamName(), HasSubstr("<size=140%>"), ""));
}

TEST(StatisticsRow, ShowsANameFullOfTagsLiterally) {
    const GameHud::UserStatisticsInfo row({}, "<size=900>Ann", 0, 0, 0, 0, "", "", "", {}, {}, {});
    EXPECT_EQ(Engine::RichText::Parse(row.NameCell.Text, {}, true).size(), 13u);
}

TEST_F(RoundScreens, WaitingScreensSeatEverybodyAndForgetThemWhenForcedShut) {
    Start({.FillUpTo = 3});
    ISessionController& session = Player(0).Session();
    std::vector<std::string> names;
    for (const UserId user : session.Users()) names.push_back(session.GetUserName(user));

    const RoutePtr single = Open<SingleWaitingPresenter>("waiting_single");
    EXPECT_THAT(Texts(), IsSupersetOf(names));
    single->RouteBack(true);
    const RoutePtr teams = Open<TeamWaitingPresenter>("waiting_teams");
    EXPECT_THAT(Texts(), IsSupersetOf(names));

    const SlotId own = session.SlotManager().GetSlot(Player(0).Id());
    session.SlotManager().SlotChange(own, UserId{});
    EXPECT_THAT(Texts(), testing::Not(Contains(session.GetUserName(Player(0).Id()))));
    teams->RouteBack(true);
    _log.Warnings.clear();
    session.SlotManager().SlotChange(own, Player(0).Id());
    EXPECT_THAT(_log.Warnings, testing::Not(Contains(HasSubstr("Unknown slot"))));
}

TEST_F(RoundScreens, RespawnPanelNamesTheKillerAndClosesWithTheNewAvatar) {
    Start({.Players = 2});
    Player(1).Avatar().SetIsShooting(true);
    Testing::WorldRig::Place(Player(0).Avatar(), Player(1).Avatar().position().Value + Engine::Vector3(0, 0, -5));
    const auto& deaths = Player(0).Get<RespawnHudPresenter::IGameDeathRegistryManager>();
    Await([&] { return deaths.LastLocalDeathData().has_value(); });
    const RoutePtr route = Open<RespawnHudPresenter>("respawn");
    EXPECT_THAT(Texts(),
                Contains(HasSubstr(">" + Player(0).Session().GetUserName(Player(1).Id()) + "</color></size>")));
    const int seconds = std::stoi(Texts().back());
    UiRig::Wait(1);
    EXPECT_EQ(std::stoi(Texts().back()), seconds - 1);
    Await([&] { return !route->IsVisible(); });
    EXPECT_FALSE(Player(0).Avatar().isDied());
}

TEST_F(RoundScreens, RoundBannerCountsDownOnceTheNextRoundIsPrepared) {
    Start({.Players = 2, .RoundSeconds = 5, .BestOf = 3});
    Await([&] { return Player(0).IsIn(GameState::RoundFinalizing); });
    Open<GameHud::RoundResultPresenter>("round_result");
    Await([&] { return Player(0).IsIn(GameState::RoundPreparing); });
    Engine::Loop::Step();
    EXPECT_THAT(Texts(), Contains(testing::ContainsRegex("Next round in <b>[1-9]")));
    Await([&] { return !Player(0).IsIn(GameState::RoundPreparing); });
    UiRig::Wait(0.1f);
    EXPECT_THAT(Texts(), Contains("Next round in <b>0</b>"));
}

}
