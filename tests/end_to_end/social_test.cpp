/*
 * Drives the friends list, the leader board and the last-match screen through their buttons and
 * checks the texts they show. Start(n) signs in the player named Pilot followed by n, and the
 * tests switch between such players to see both sides of a friendship. Rivals and other players
 * come in through a second backend or a direct database connection on the same server folder, so
 * the running game meets them as stored data. Screens that need a special state are opened alone
 * in a scene of their own, fed by a test container or by a result written by hand.
 */
#include "game/settings/data/resources_data_context.h"
#include "game/ui/menu/last_match/last_game_presenter.h"
#include "game/ui/menu/social/leader_boards_presenter.h"
#include "platform/online/backend/backend_client.h"
#include "server/backend/backend.h"
#include "server/backend/store/database.h"
#include "tests/end_to_end/menu_screens.h"
#include "tests/support/device_code.h"

namespace SocialTest {

using namespace GameLayer::UserInterface;
using testing::Contains;
using testing::IsSupersetOf;
using testing::Not;

const std::string Menu = "main_menu_view", Friends = "friends_view", Search = "find_user_view";
const std::string Board = "leader_boards_view", LastGame = "last_game_view";

class Social : public Testing::MenuScreens {
protected:
    // A name that isn't found is answered by a text in the search view, the others used here by a
    // message box. The caller has to close that box before inviting again.
    void Invite(const std::string& name) {
        _player->Type(Search, name);
        Press(Search, "InviteClick");
    }

    // Opens one presenter as the single route of a new scene, without the menu's buttons. What the
    // presenter depends on comes from the given container, so a test can put its own data source
    // there.
    template <class TPresenter>
    static void OpenAlone(Di::Container& container) {
        const UiScenePtr scene = container.Resolve<IUiManager>().CreateUiScene("Alone");
        scene->AddRoute<TPresenter>("screen");
        scene->RouteTo("screen", true);
    }

    // Another player, online at the same time, asks to be the running player's friend.
    void BeInvitedBy(const std::string& name) {
        // Works on the same data folder as the running game's backend, which is how the invitation
        // gets there. It is declared before the client because the client's link calls it by
        // reference.
        Server::Backend backend(Server::BackendOptions::ForDataFolder(_folder + "/server", false));
        Online::BackendClient other(
            Online::MakeEmbeddedBackendLink([&](std::string_view request) { return backend.Handle(request); }));
        // Waits through the player, so the running game goes on while the requests are answered.
        const auto answered = [&] { _player->Await("the backend", [&] { return other.RequestsInFlight() == 0; }); };
        // The invitation is addressed to the account signed in at the moment, so Start must come
        // first.
        const std::string target = _player->Get<GameCore::DataContexts::IUserDataContext>().AccountInfo()->IdStg();

        other.LoginWithDevice(Testing::DeviceCode("device of " + name), true, {}, {});
        // The name and the invitation belong to the account that is signing in, so the login has
        // to be answered before they are sent.
        answered();
        other.SetName(name, {}, {});
        other.CallFunction("FriendFollowRequest", Json::Value::Object({{"TargetId", target}}), {}, {}, {});
        // Keeps the backend and the client alive until both requests are answered; they end with
        // this method.
        answered();
    }

    // Rival1 leads.
    void AddRivals(int count) const {
        const auto options = Server::BackendOptions::ForDataFolder(_folder + "/server", false);
        // Constructed for its effect on the database file: the inserts below need the tables to
        // exist.
        const Server::Backend createsTheTables(options);
        Server::Database database(options.DatabaseFile);
        for (int place = 1; place <= count; ++place) {
            const std::string name = "Rival" + std::to_string(place);
            database.Execute("INSERT INTO players (id, name) VALUES (?, ?)", {name, name});
            // Scores fall by 1000 with each place, from 89,000 for Rival1 to 33,000 for Rival57,
            // so no two are equal and the order on the board is fixed.
            database.Execute("INSERT INTO statistics VALUES (?, 'KillDeath', ?)",
                             {name, std::int64_t{90'000 - place * 1000}});
        }
    }
};

TEST_F(Social, TwoPlayersBecomeFriendsAndPart) {
    // The first player signs in just to exist, so that the second has somebody to find.
    Start(1);
    Start(2);
    Press(Menu, "FriendsClick");
    Press(Friends, "InviteFriends");
    // Both names begin with "Pi", yet nobody is found: the search wants the whole name.
    Invite("Pi");
    EXPECT_THAT(Texts(Search), Contains("No player has that name."));
    // The running player's own name. It is answered by a box, and the search stays open for the
    // next try.
    Invite("Pilot2");
    Press("message_box_view", "ButtonClick");
    Invite("Pilot1");
    Press("message_box_view", "ButtonClick");
    EXPECT_THAT(Texts(Friends), IsSupersetOf({"Pilot1", "Follow"}));

    Start(1);
    Press(Menu, "FriendsClick");
    // The same request reads "Follow" for the one who sent it and "Await" for the one who has to
    // approve it.
    EXPECT_THAT(Texts(Friends), IsSupersetOf({"Pilot2", "Await"}));
    Press(Friends, "ApproveClick");
    Press(Friends, "RefreshFriends");
    EXPECT_THAT(Texts(Friends), Contains("Confirmed"));
    Press(Friends, "RemoveClick");
    EXPECT_THAT(Texts(Friends), Not(Contains("Pilot2")));
    Press(Friends, "Back");
    Press(Menu, "OptionsClick");

    // The first player did the removing, and the friendship must be gone for the second as well.
    Start(2);
    Press(Menu, "FriendsClick");
    EXPECT_THAT(Texts(Friends), Not(Contains("Pilot1")));
}

TEST_F(Social, AnInvitationIsAnnouncedAndJoinsTheOpenList) {
    Start(1);
    BeInvitedBy("Astrid");
    const std::string notice = "<color=#4cb5fe>Astrid</color> <color=#FFFFFF>wants to be your friend</color>";
    // Nothing is pressed here: the running game has to learn of the invitation by itself and
    // announce it.
    _player->Await(
        "the notice", [&] { return std::ranges::count(Texts("notify_message_view"), notice) > 0; }, 8);

    Press(Menu, "FriendsClick");
    BeInvitedBy("Bjorn");
    _player->Wait(8);  // well before the list's own refresh
    EXPECT_THAT(Texts(Friends), IsSupersetOf({"Astrid", "Bjorn", "Await"}));
}

TEST_F(Social, FriendsOpenedFromThePlayersCardLeadBackToIt) {
    Start(1);
    Press(Menu, "ProfileClick");
    Press("player_info_view", "FriendsBoard");
    Press(Friends, "InviteFriends");
    Press(Search, "CloseClick");
    Press(Friends, "Back");
    // This press works only if Back has returned to the player's card and not to the menu.
    Press("player_info_view", "CloseClick");
    Press(Menu, "FriendsClick");
    EXPECT_TRUE(IsShown(Friends));
}

TEST_F(Social, TheLeaderBoardPagesAndFindsAnUnrankedPlayer) {
    // Pages hold 25 places, so 57 rivals fill two and leave 7 on the third. The new player has no
    // score and is looked for after them, on page 3.
    AddRivals(57);
    Start(1);
    Press(Menu, "LeaderBoardsClick");
    EXPECT_THAT(Texts(Board), IsSupersetOf({"Rival1", "Rival25"}));
    Press(Board, "Right");
    EXPECT_THAT(Texts(Board), IsSupersetOf({"Rival26", "Rival50", "2"}));
    Press(Board, "ShowTop");
    EXPECT_THAT(Texts(Board), Contains("Rival1"));
    Press(Board, "ShowPlayer");
    EXPECT_THAT(Texts(Board), IsSupersetOf({"Rival57", "3"}));
    Press(Board, "Left");
    EXPECT_THAT(Texts(Board), Contains("Rival26"));
}

// Fails by itself: the real backend's failures also send the game back to the preloader.
class FlakyBoard final : public GameCore::DataContexts::DataContextBase,
                         public GameCore::DataContexts::ILeaderBoardDataContext {
public:
    using Statistic = GameCore::DataContexts::ContextData::PlayerStatisticType;
    using Failed = GameCore::Backend::BackendApiResponseFailed;

    // Notes each page before answering, so failed requests are recorded too. Page 0 succeeds with
    // a single row and every later page fails.
    void GetStatistic(Statistic, int page, int, GameCore::Backend::LeaderBoards::PageCallback success,
                      Failed failed) override {
        Pages.push_back(page);
        if (page > 0) return failed({}, Online::BackendError::Unreachable);
        success({{.PlayerName = "Rival1"}}, false);
    }
    // Calls neither callback, so a request for the player's own page would stay unanswered.
    void GetStatisticAroundPlayer(Statistic, int, GameCore::Backend::LeaderBoards::OwnPageCallback, Failed) override {}

    std::vector<int> Pages;

private:
    std::string ContextNamePath() const override { return {}; }
    Engine::Routine OnInitializeProcess() override { co_return; }
};

TEST_F(Social, AFailedPageIsAskedForAgain) {
    Start(1);
    FlakyBoard board;
    // A child container lets the binding replace the board for this one screen, while everything
    // else still comes from the root.
    const auto container = Di::ProjectContext::Root().CreateChild();
    container->BindInstance(board).As<GameCore::DataContexts::ILeaderBoardDataContext>();
    OpenAlone<Panels::LeaderBoards::LeaderBoardsPresenter>(*container);

    _player->AllowsErrors = true;
    Press(Board, "Right");
    Press(Board, "Right");
    // Page 0 is asked for on opening. The failed press must not advance the page, so the second
    // asks for 1 again, not 2.
    EXPECT_THAT(board.Pages, testing::ElementsAre(0, 1, 1));
    // Disposed while the board, a local that the container only refers to, still exists.
    container->Dispose();
}

TEST_F(Social, BackLeavesTheLastMatchWhenThereIsNone) {
    Start(1);
    // No match has been played, so there is no result to show. The way out must work all the same.
    OpenAlone<Panels::LastGameResult::LastGamePresenter>(Di::ProjectContext::Root());
    Press(LastGame, "BackClick");
    EXPECT_FALSE(IsShown(LastGame));
}

TEST_F(Social, TheLastMatchShowsWhatWasPlayed) {
    Start(1);
    _player->PlayMatch("team_deathmatch");
    Press(Menu, "LastGameClick");
    const std::vector<std::string> texts = Texts(LastGame);
    EXPECT_THAT(texts, Contains("Team Deathmatch"));
    EXPECT_EQ(std::ranges::count(texts, "Pilot1"), 2) << "in the summary and in the table";
    Press(LastGame, "BackClick");
    EXPECT_TRUE(IsShown(Menu));
}

TEST_F(Social, TheLastMatchListsThePlayersOwnTeamFirstAndEachTeamByPlace) {
    using namespace GameCore::Network;
    // The statistics are the same for all users, so the expected order can come only from team and
    // place. The "@" marks the names that the filter below keeps.
    const auto user = [](int id, std::string name, int place) {
        return Sessions::UserStatisticsData{.Id = UserId(UserTag::Player, id),
                                            .Place = place,
                                            .LocalStatistics = {std::move(name), 7, 3, 2, 12.5f},
                                            .Color = Engine::Color::White()};
    };
    Start(1);
    const auto& modes = _player->Get<GameCore::DataContexts::ResourceManagement::IResourcesDataContext>()
                            .GetData<GameCore::SessionModes::GameModeData>();
    // Writes the result directly in place of a played match. The player's own team stands second
    // and has the lower score, and both teams list their users out of order, so a screen that just
    // copied the data would fail.
    _player->Get<Sessions::Interfaces::IGameSessionDataContext>().WriteLastGameStatistics(
        {.GameModeInfo = modes.Find("team_deathmatch"),
         .GameTime = Engine::TimeSpan::FromSeconds(185),
         .LocalUser = user(1, "@Me", 4),
         .Teams = {{.Data = {41}, .Users = {user(2, "@Third", 3), user(3, "@First", 1)}, .Color = {0, 0.5f, 1, 0.3f}},
                   {.Data = {38},
                    .Users = {user(1, "@Me", 4), user(4, "@Second", 2)},
                    .Color = {1, 0.5f, 0, 0.3f},
                    .HasLocalUser = true}}});
    OpenAlone<Panels::LastGameResult::LastGamePresenter>(Di::ProjectContext::Root());

    std::vector<std::string> texts = Texts(LastGame);
    // 185 seconds are 3 minutes and 5 seconds, hence "03:05". The summary takes the name from the
    // account, which is why "Pilot1" appears though the result says "@Me".
    EXPECT_THAT(texts, IsSupersetOf({"Pilot1", "Time 03:05", "12.5", "41", "38"}));
    std::erase_if(texts, [](const std::string& text) { return !text.starts_with('@'); });
    // The own team comes first with places 2 and 4, then the other with 1 and 3. Place orders the
    // users within a team, not across the two.
    EXPECT_THAT(texts, testing::ElementsAre("@Second", "@Me", "@First", "@Third"));
}

}
