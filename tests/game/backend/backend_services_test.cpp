/*
 * Plays whole devices against a test backend and checks what the game's services make of its
 * answers. Sign-in and match reports run over two kinds of link; the other services run on one
 * phone that has already been played. There the callbacks write short texts into one shared list,
 * so a single comparison covers which callbacks ran, with what, and in what order. Failures are
 * staged through the host: a forged answer or an unreachable method is set before the request.
 * Requests are mostly answered later, so a test settles the loop before it compares.
 */
#include "game/backend/cloud/game_cloud_manager.h"
#include "game/backend/services/google_play_services_manager.h"
#include "game/backend/services/in_app/in_app_manager.h"
#include "game/data/store/in_app_data_context.h"
#include "platform/base/preferences.h"
#include "platform/localisation/localisation.h"
#include "server/backend/store/store.h"
#include "tests/support/game/player_rig.h"

namespace GameCore::Backend {
namespace {

using Testing::BackendHost;
using Testing::BackendLink;
using testing::Contains;
using Testing::Device;
using testing::ElementsAre;

// The parameter goes straight to the rig, so the bodies below never name the link they run over
// and have to hold for both.
class SignInOverLink : public Testing::PlayerRig, public testing::WithParamInterface<BackendLink> {
protected:
    SignInOverLink() : PlayerRig(GetParam()) {}
};

// Each TEST_P body runs once per value here, so three bodies give six runs.
INSTANTIATE_TEST_SUITE_P(Links, SignInOverLink, testing::Values(BackendLink::Embedded, BackendLink::Http));

TEST_P(SignInOverLink, FirstStartMakesAnAccountThatTheSecondFindsAndTheRoomServiceAdmits) {
    Device& first = Load(Start("phone"));
    // Held as strings of their own, since the comparisons come after Kill(first).
    const std::string id = first.Id();
    const std::string code = first.Code();
    EXPECT_TRUE(first.Authorization().FirstTimePlayed());
    EXPECT_THAT(code, testing::MatchesRegex("[0-9a-f]{32}"));
    // The code lives in the preferences of the profile "phone". The second start has nothing else
    // in common with the first but that name, and has to reach the same account through it.
    EXPECT_EQ(Engine::Preferences::GetString("_PlayerLocalID_"), code);
    EXPECT_EQ(Account::PlayerIdText(first.Root().UserDataContext().AccountInfo()->Id()), id);
    Kill(first);

    Device& second = Load(Start("phone"));
    EXPECT_EQ(second.Id(), id);
    EXPECT_EQ(second.Code(), code);
    EXPECT_FALSE(second.Authorization().FirstTimePlayed());
    EXPECT_TRUE(second.Authorization().LoggedInByGoogle());
    second.Get<Network::Interfaces::INetManager>().Connect();
    // RunUntil gives false when the lobby is not reached, so a refused session fails here instead
    // of passing unnoticed.
    EXPECT_TRUE(Engine::Loop::RunUntil([&] { return second.Get<Network::Interfaces::INetworkLobby>().InLobby(); }));
    EXPECT_TRUE(second.Popups.Buttons.empty());
    EXPECT_THAT(_log.Errors, ElementsAre());
    // The error list was just found empty, so messages and warnings are what is left to search.
    // Neither the id nor the code may appear in them.
    EXPECT_FALSE(_log.HasMessage(id) || _log.HasWarning(id));
    EXPECT_FALSE(_log.HasMessage(code) || _log.HasWarning(code));
}

// Earlier versions made the account's id the device's sign-in, and the backend kept it so. Anybody can learn the id,
// so it moves the account to a code only over a session of that account, which the platform's sign-in gives, or with
// the key of the account's last session, which a guest's device keeps until its account's record is emptied at a
// clean exit. A guest that has nothing but the id is a newcomer.
TEST_P(SignInOverLink, AProfileThatSignedInByItsAccountsIdMovesToACodeOfItsOwnWhenItCanProveTheAccount) {
    struct Case {
        const char* Profile;
        bool Guest, CleanExit;
    };
    // The fields are profile, guest and clean exit. The profiles have different names so that one
    // case does not pick up the preferences of another.
    for (const Case& each :
         {Case{"platform", false, true}, Case{"guest", true, true}, Case{"killed guest", true, false}}) {
        const std::string profile = each.Profile;
        // Only a guest after a clean exit loses the account: "platform" gives true || false,
        // "guest" gives false || false, and "killed guest" gives false || true.
        const bool keeps = !each.Guest || !each.CleanExit;
        Device& before = Play(profile);
        const std::string id = before.Id();
        const int money = before.Money();
        if (each.CleanExit) before.LogOut();
        Kill(before);
        // Puts the backend into the old state: the account's id is itself accepted as a device
        // credential.
        Server::Store(_host.Options.DatabaseFile).LinkCredential(Server::CredentialKind::Device, id, id);

        Device& after = Start(profile);
        // The device's half of the old state. It has to be written before Load, whose sign-in is
        // the one under test: the id stands where the code belongs, and the two keys that a newer
        // profile would hold are gone.
        Engine::Preferences::SetString("_PlayerLocalID_", id);
        for (const char* key : {"_PlayerLocalAccount_", "_PlayerFormerLocalID_"}) Engine::Preferences::Delete(key);
        Engine::Preferences::SetInt("_UsingGuestAccount", each.Guest ? 1 : 0);
        Load(after);
        EXPECT_EQ(after.Id() == id, keeps) << profile;
        EXPECT_EQ(after.Authorization().FirstTimePlayed(), !keeps) << profile;
        EXPECT_EQ(after.Authorization().LoggedInByGoogle(), !each.Guest) << profile;
        const std::string code = after.Code();
        EXPECT_THAT(code, testing::MatchesRegex("[0-9a-f]{32}")) << profile;
        EXPECT_TRUE(after.Popups.Buttons.empty()) << profile;

        // A client with a link of its own and no session, so it learns only what the bare
        // credential gives it.
        Online::BackendClient stranger(_host.MakeLink());
        std::vector<std::string> heard;
        // Asks with the id first and the code second. The id must open nothing any more, in the
        // newcomer's case too, while the code must open the account that the device now plays.
        for (const std::string& device : {id, code})
            stranger.LoginWithDevice(
                device, false, {_log, [&heard](const Online::Login& login) { heard.push_back(login.PlayerId); }},
                {_log, [&heard](Online::BackendError error) { heard.push_back(Engine::EnumName(error)); }});
        // The callbacks write into heard, which ends with this pass of the loop, so no request may
        // still be open when the pass ends.
        Await([&] { return stranger.RequestsInFlight() == 0; });
        EXPECT_THAT(heard, ElementsAre("AccountNotFound", after.Id())) << profile;
        // A newcomer has an account of its own, so the former balance says nothing about it.
        if (keeps) {
            EXPECT_EQ(after.Money(), money) << profile;
        }
        after.LogOut();
        Kill(after);
    }
    EXPECT_THAT(_log.Errors, ElementsAre());
}

TEST_P(SignInOverLink, NeighboursProveAndReportAMatch) {
    Device& ann = Load(Start("ann"));
    Device& bob = Load(Start("bob"));
    // The two records are used crosswise: ann's own result is won and bob's is lost, and later
    // each reports the record of the other.
    const GameStatistics::UserStats won{"CapturePoint", {0, 3, 1}, 5, 2, 0, 60},
        lost{"CapturePoint", {1, 1, 2}, 0, 5, 0, 0};
    const auto results = [](Device & device) -> auto& {
        return device.Get<GameStatistics::Interfaces::IBackendPlayerStatisticsProvider>();
    };
    // As the room service writes it down for a match of two minutes.
    Server::MatchRecord matches = _host.Options.Matches;
    const Server::MatchRecord::MatchId match = matches.Open("game", "capture_point");
    // Both players are entered before the clock moves, so the 120'000 ms added below count as time
    // in the match for both.
    for (Device* player : {&ann, &bob}) matches.Enter(match, player->Id());
    Engine::Time::SetUtcMilliseconds(Engine::Time::UtcMilliseconds() + 120'000);
    Engine::Loop::Step();
    // Each player first hands in a hash of the own record. Settling before the full records are
    // sent makes sure that both proofs are there for the other's report to be held against.
    results(ann).ProofGameResult("game", ann.Id(), won.ProofHash(), {}, {});
    results(bob).ProofGameResult("game", bob.Id(), lost.ProofHash(), {}, {});
    Settle();
    results(ann).SendGameResult("game", bob.Id(), lost, {}, {});
    results(bob).SendGameResult("game", ann.Id(), won, {}, {});
    Settle();

    // These two refreshes are not awaited here. The Settle inside the loop below brings in their
    // answers too, before level and money are compared.
    ann.Root().UserDataContext().RefreshPlayerLevel();
    bob.Root().InventoryMoneyDataContext().BackendRefresh();
    std::string pages;
    // Writes page, first value and last-page flag. A page without rows makes at(0) throw, so an
    // empty answer cannot pass.
    const auto note = [&](int page, const std::vector<LeaderBoards::LeaderBoardData>& rows, bool last) {
        pages += Engine::Format("{0} {1} {2};", page, rows.at(0).StatValue, last);
    };
    for (Device* device : {&ann, &bob}) {
        // With pages of one row, each player stands on a page alone: ann on page 0 with 100, bob
        // on page 1 with 0, which is the last.
        device->Get<GameStatistics::Interfaces::IBackendLeaderBoardProvider>().GetLeaderBoardAroundPlayer(
            "Score", 1, {_log, note}, {});
        // Settled for each player in turn, so that ann's page is written before bob's is even
        // asked for.
        Settle();
    }
    EXPECT_EQ(ann.Root().UserDataContext().Level(), 2);
    EXPECT_EQ(bob.Money(), 100);
    EXPECT_EQ(pages, "0 100 False;1 0 True;");
}

class BackendServices : public Testing::PlayerRig {
protected:
    // Members are initialised before this body runs, so the phone has been played and _heard
    // exists by the time of the subscription. Failures are written as "type code" with a space,
    // which tells them from the "code:data" of NoteData.
    BackendServices() {
        _phone.Get<Account::IBackendResponseProvider>().ApiResultFailed.Add(
            _log, [this](BackendResponseType type, BackendError code) {
                _heard.push_back(Engine::Format("{0} {1}", type, code));
            });
    }

    // The text is captured by value because the callback may run long after Note has returned.
    DoneCallback Note(std::string text) {
        return {_log, [this, text] { _heard.push_back(text); }};
    }
    DataCallback NoteData() {
        return {_log, [this](const std::string& data, ResultCode code) {
                    _heard.push_back(Engine::Format("{0}:{1}", code, data));
                }};
    }
    TextCallback NoteText() {
        return {_log, [this](const std::string& text) { _heard.push_back(text); }};
    }

    // Play runs anew for each test, so a body begins with a player who is already signed in.
    Device& _phone = Play("phone");
    std::vector<std::string> _heard;
};

TEST_F(BackendServices, FunctionAnswersAreReadByTheirCode) {
    for (const std::string& answer : {BackendHost::FunctionAnswer(0, "{}"), BackendHost::FunctionAnswer(259, "x"),
                                      BackendHost::FunctionAnswer(2, "y"), std::string(R"({"Result":{}})"),
                                      std::string(R"({"Result":{"ScriptError":"boom"}})"),
                                      std::string(R"({"Result":[1]})"), std::string(R"({"Error":77})")}) {
        // The forged answer is replaced for each request without settling in between. Seven
        // different results therefore also show that a request takes the answer that was set when
        // it was made.
        _host.Forged = {{"GetUserRData", answer}};
        _phone.Get<Account::IBackendDataLoadProvider>().LoadUserReadOnlyData("Level", NoteData(), {});
    }
    Settle();
    // Code 0 passes its data on, and code 2 keeps its "y", but 259 becomes Failed and loses its
    // "x". A result without a code is Failed and a script error is Error. The last two never reach
    // the data callback: a result that is no object and a bare error number arrive through the
    // failure event.
    EXPECT_THAT(_heard, ElementsAre("Success:{}", "Failed:", "NotEnoughMoney:y",
                                    "Failed:", "Error:", "UserData UnreadableAnswer", "UserData 77"));
}

TEST_F(BackendServices, AnUnreadableRevisionKeepsThePinnedOne) {
    auto& loader = _phone.Get<Account::IBackendDataLoadProvider>();
    // The order matters: "57" pins a revision, "soon" can only show that it is kept once it is
    // there, and "Latest" takes it away, which value_or turns into -1.
    for (const auto& [data, revision] : {std::pair{"57", 57}, {"soon", 57}, {"Latest", -1}}) {
        _host.Forged = {{"GetRev", BackendHost::FunctionAnswer(0, data)}};
        loader.LoadRevisionsVersion(NoteData(), {});
        Settle();
        EXPECT_EQ(loader.Revision().value_or(-1), revision);
    }
    // One entry per load: the unreadable answer, too, is reported to the caller and not swallowed.
    EXPECT_EQ(_heard.size(), 3u);
}

TEST_F(BackendServices, ASecondLoginIsRefusedAndANewIdentifierIsNotLogged) {
    _phone.Get<Account::IBackendAuthorizationProvider>().LoginByCustomId({}, {}, true);
    // Compared without settling: the refusal comes within the call itself, as the phone is already
    // signed in.
    EXPECT_THAT(_heard, ElementsAre("Login UserNotValid"));
    GameCloudIntegration::GameCloudManager::CreateId();
    EXPECT_TRUE(_log.HasMessage("UserId is"));
    EXPECT_FALSE(_log.HasMessage(GameCloudIntegration::GameCloudManager::GetLocalId(false)));
}

TEST_F(BackendServices, TheProfileLanguageIsKeptOnThePlayersAccount) {
    auto& language = _phone.Get<Account::IBackendLanguageProvider>();
    language.ChangeProfileLanguage("de", Note("changed"), {});
    // Sent right behind the change, without settling, so the answer "de" also shows that the two
    // requests keep their order.
    language.LoadCurrentLanguage(NoteText(), {});
    Settle();
    EXPECT_THAT(_heard, ElementsAre("changed", "de"));
}

TEST_F(BackendServices, StoredDataAnswersAFailedReadAndForgetsThePreviousPlayer) {
    auto& data = _phone.Get<SaveSystem::IUserDataSystem>();
    // Only the title data is cut off. Nothing was stored for it before, so its failed read has no
    // value to fall back on and ends in "no title".
    _host.Unreachable = "GetTitleData";
    data.LoadCommonData("Project", NoteText(), Note("no title"), false);
    data.SaveUserData("Security", "first");
    data.LoadUserData("Security", NoteText(), Note("no record"), true);
    Settle();
    _phone.LogOut();
    // Forgetting the local id between logout and login makes the next login a different player,
    // for whom the "first" saved above must not turn up.
    GameCloudIntegration::GameCloudManager::ResetId();
    _phone.Get<Account::IBackendAuthorizationProvider>().LoginByCustomId({}, {}, true);
    Settle();
    data.LoadUserData("Security", NoteText(), Note("no record"), true);
    Settle();
    EXPECT_THAT(_heard, ElementsAre("no title", "first", "no record"));
}

TEST_F(BackendServices, BadRowsOfAnAnswerAreSkippedOrFailTheLoad) {
    // Three kinds of damage: a catalog item with an unknown tag fails the whole catalog, a friend
    // without tags or with an unknown one is left out while the rest stay, and a leaderboard
    // without rows still answers with page 0.
    _host.Forged = {
        {"GetCatalog", R"({"Result":{"Items":[{"ItemId":"a","Tags":["real","Odd"]}]}})"},
        {"GetFriends",
         R"({"Result":{"Friends":[{"Name":"none"},{"Name":"odd","Tags":["X"]},{"Name":"good","Tags":["C"]}]}})"},
        {"AroundPlayer", R"({"Result":{"Rows":[]}})"}};
    _phone.Get<Catalog::IBackendProductsCatalogProvider>().Load("MainProductCatalog", {}, Note("no catalog"));
    const auto names = [&](const std::vector<Friends::FriendInfoData>& list) {
        for (const auto& each : list) _heard.push_back(each.Name);
    };
    _phone.Get<Friends::IBackendFriendsProvider>().GetFriendsList({_log, names}, {});
    _phone.Get<GameStatistics::Interfaces::IBackendLeaderBoardProvider>().GetLeaderBoardAroundPlayer(
        "Wins", 25, {_log, [&](int page, const auto&, bool) { _heard.push_back("page " + std::to_string(page)); }}, {});
    Settle();
    EXPECT_THAT(_heard, ElementsAre("no catalog", "good", "page 0"));
    EXPECT_TRUE(_log.HasError("Unregistered tag Odd"));
}

TEST_F(BackendServices, AnOrderChargesTheCatalogPrice) {
    _phone.Get<Store::IBackendVirtualStoreManager>().VirtualPurchaseRequest(
        "MainProductCatalog", "", BackendData::Types::BackendCurrencyType::VirtualCurrency, "palette_ember", 1,
        NoteText(), {});
    Settle();
    // The balance is fetched again from the backend, so the last line compares what was charged
    // there. The second Settle waits for that answer.
    _phone.Root().InventoryMoneyDataContext().BackendRefresh();
    Settle();
    EXPECT_THAT(_heard, ElementsAre("palette_ember"));
    EXPECT_EQ(_phone.Money(), 200);
}

TEST_F(BackendServices, APaidPurchaseOutlastsAFailedValidationAndIsGrantedOnce) {
    auto& store = _phone.Root().InAppDataContext();
    store.RealPurchaseConfirmed.Add(NoteText());
    EXPECT_EQ(store.GetPrice("money_case"), "$3.99");
    EXPECT_EQ(store.GetPrice("pulse_rifle"), "[Invalid]");
    // Cuts off the step between the store's payment and the grant: the purchase is paid for, but
    // its receipt cannot be checked.
    _host.Unreachable = "ValidateReceipt";
    store.ScheduleRealPurchase("money_case");
    store.RealPurchase();
    Settle();

    _host.Unreachable.clear();
    // Two logins, because one would show only that the pending purchase is granted. The second
    // shows that it is not granted again: 400 + 2200 and not 400 + 4400.
    for (int login = 0; login < 2; ++login) {
        _phone.LogOut();
        Load(_phone);
    }
    EXPECT_THAT(_heard, ElementsAre("GooglePlayPurchase Unreachable", "money_case"));
    EXPECT_EQ(_phone.Money(), 400 + 2200);
}

// The phone's store writes the price in the player's language, and again when the player picks another.
TEST_F(BackendServices, AStorePriceTakesTheMarksOfThePlayersLanguage) {
    auto& store = _phone.Root().InAppDataContext();
    EXPECT_EQ(store.GetPrice("money_vault"), "$14.99");
    Localisation::SetCurrentLanguage("Español");
    // This price was already read before the switch, the next one was not, so both a known and a
    // first-asked price must take the decimal comma.
    EXPECT_EQ(store.GetPrice("money_vault"), "$14,99");
    EXPECT_EQ(store.GetPrice("money_pouch"), "$0,99");
}

TEST_F(BackendServices, AStorePurchaseWithAnUnreadableReceiptIsRefusedAndClosed) {
    auto& listener = _phone.Get<Online::IStoreListener>();
    _phone.Get<InAppSystem::IInAppManager>().FailedConfirmPurchaseRealItem.Add(
        _log, [&](Online::PurchaseFailureReason reason) { _heard.push_back(Engine::EnumName(reason)); });
    // The first receipt is readable JSON whose payload is not; the second is not JSON at all. Both
    // must end in the same refusal.
    for (const char* receipt : {R"({"Store": "GooglePlay", "Payload": "[1"})", "receipt"}) {
        Online::StoreProduct product{.Definition = {.Id = "money_case"}, .Receipt = receipt};
        // Complete is expected although nothing is granted, so a purchase that can never be read
        // does not stay open.
        EXPECT_EQ(listener.ProcessPurchase(&product), Online::PurchaseProcessing::Complete) << receipt;
    }
    EXPECT_THAT(_heard, ElementsAre("Unknown", "Unknown"));
    EXPECT_TRUE(_log.HasError("Attempted to process purchase with an unreadable receipt: ignoring"));
}

TEST_F(BackendServices, AnAdIsLoadedShownOnceAndCanFail) {
    auto& ads = _phone.Get<Ads::IAdsManager>();
    const auto place = Ads::AdConfigType::DailyReward;
    ads.RewardedVideoFinished.Add(_log, [&](auto) { _heard.push_back("finished"); });
    ads.RewardedVideoClosed.Add(_log, [&](auto) { _heard.push_back("closed"); });
    ads.AdFailedToLoad.Add(_log, [&](auto) { _heard.push_back("not loaded"); });

    EXPECT_FALSE(ads.RequestAdPreload(Ads::AdConfigType::None));
    EXPECT_TRUE(ads.RequestAdPreload(place));
    // Refused because the load asked for just above is still running; the Settle comes only
    // afterwards.
    EXPECT_FALSE(ads.RequestAdPreload(place));
    Settle();
    EXPECT_TRUE(ads.ShowRewardedVideo(place));
    Settle();
    // Showing uses the ad up, so a second show needs a new preload.
    EXPECT_FALSE(ads.ShowRewardedVideo(place));
    _phone.Get<Online::Ads>().FailsToLoad = true;
    ads.RequestAdPreload(place);
    Settle();
    // A failed load must also end the loading state, not only raise its event.
    EXPECT_FALSE(ads.IsLoading(place));
    EXPECT_THAT(_heard, ElementsAre("finished", "closed", "not loaded"));
}

TEST_F(BackendServices, AnalyticsWaitForALoginAndReportTheFrameRateOnceAfterASecondOne) {
    using Analytics::EventsInterfaces::IGameAnalytics;
    // Started but not loaded, so there is no login yet. The event is dropped with a warning and
    // does not turn up in the list compared at the end.
    Start("other").Get<IGameAnalytics>().LevelUp(2);
    EXPECT_TRUE(_log.HasWarning("Event LevelUp will be ignored, analytics not initialized yet."));

    Engine::Loop::RunFor(5);
    _phone.LogOut();
    Load(_phone);
    // Subscribed after the second login, so events raised during the logins are not in the list.
    _phone.Get<Online::Analytics>().Recorded.Add(_log, [&](const Json::Value& event) {
        // Ad events are noted by their ad type, the others by name.
        _heard.push_back(event[event.Contains("AdType") ? "AdType" : "Name"].AsText());
    });
    auto& analytics = _phone.Get<IGameAnalytics>();
    analytics.AdShow(Analytics::EventsInterfaces::AdType::RewardedVideo, "GoogleAds", "reward_screen");
    // A colon separates the parts of an event name, so " a:b " is trimmed and becomes a_b, and a
    // blank part becomes None. The value of a setting keeps its colon, as "eu:1" below shows.
    analytics.WindowInteract(" a:b ", " ");
    analytics.SettingChanged("Region", "eu:1");
    analytics.GameOver("DM", 300, Analytics::Models::GameOverStatus::Finished);
    // Long enough for the frame rate report, which must come once although the player logged in
    // twice.
    Engine::Loop::RunFor(40);
    EXPECT_THAT(_heard, ElementsAre("rewarded video", "UI:Interact:a_b:None", "Settings:Region:eu:1",
                                    "GamePlay:GameEnd:DM:Finished", "GA:AverageFPS"));
}

TEST_F(BackendServices, ThePlatformSignInIsSetUpByItsFirstUseAndGivesAFreshCodeEachTime) {
    Online::SignIn client;
    GooglePlayServicesIntegration::GooglePlayServicesManager manager(client);
    std::vector<std::string> codes;
    for (int ask = 0; ask < 2; ++ask) {
        // Nothing sets the manager up beforehand: the first pass has to do that itself, and the
        // second finds it ready.
        manager.Authorise({_log, [&](const std::string& code) { codes.push_back(code); }}, Note("refused"));
        Settle();
    }
    EXPECT_TRUE(manager.IsInitialized() && manager.IsAuthorised());
    // An ASSERT, because the lines below index both codes and must not run on a shorter list.
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_TRUE(!codes[0].empty() && codes[0] != codes[1]);
    EXPECT_TRUE(_log.HasMessage("Sign-in: activated for the scopes profile"));
    EXPECT_FALSE(_log.HasMessage(codes[0]) || _log.HasMessage(codes[1]));
}

TEST_F(BackendServices, OnlyWellFormedFriendPushesAreRaised) {
    _phone.Get<PushHub::INotificationEventProvider>().FriendMessageReceived.Add(
        _log, [&](const PushHub::FriendNotificationData& data) { _heard.push_back(data.Nickname); });
    const auto push = [&](const char* value, std::optional<Online::TextTable> notification) {
        _phone.Get<Online::PushMessaging>().MessageReceived(
            {Online::TextTable{{"new_friend_request", value}}, notification});
    };
    // Well formed, but without a notification, so it is not raised. The empty table in the next
    // two calls does count as one.
    push(R"({"nickname": "silent"})", std::nullopt);
    push("[1", Online::TextTable());
    push(R"({"nickname": "Ann"})", Online::TextTable());
    EXPECT_THAT(_heard, ElementsAre("Ann"));
    EXPECT_TRUE(_log.HasWarning("Unreadable friend request"));
}

// A disposed container's services are released at the frame's end, and the backend client may go before them.
TEST_F(BackendServices, ADisposedPushServiceAsksTheBackendNoMore) {
    std::string token;
    int polls = 0;
    _host.Tap = [&](std::string_view request, Online::IBackendLink::Answer&) {
        // find with an empty token succeeds on any request, so nothing may be counted before the
        // token has arrived.
        if (!token.empty() && request.find(token) != request.npos) ++polls;
    };
    const auto services = std::make_shared<Di::Container>();
    // The new container shares the phone's client, so its polls pass through the same host and its
    // Tap.
    services->BindInstance(_phone.Client);
    Online::BindPhoneServices(*services);
    services->Start();
    auto& push = services->Resolve<Online::PushMessaging>();
    push.TokenReceived.Add(_log, [&](const std::string& received) { token = received; });
    push.RequestPermission();
    // Without a first poll the equal counts at the end would prove nothing, hence the ASSERT. Two
    // periods leave room for the token to arrive first.
    ASSERT_TRUE(Engine::Loop::RunUntil([&] { return polls > 0; }, 2 * Online::PushMessaging::PollSeconds));

    // Disposed a little before its next poll: its memory goes only at the end of the frame in which that falls due.
    Engine::Loop::Step(Online::PushMessaging::PollSeconds - 0.5f);
    // Counted after the long step and right before the disposal. Half a second is left at most
    // until the next poll, and the step of 1 goes past it.
    const int before = polls;
    services->Dispose();
    Engine::Loop::Step(1);
    EXPECT_EQ(polls, before);
}

}
}
