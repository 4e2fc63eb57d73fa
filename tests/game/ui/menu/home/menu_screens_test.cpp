// The screens between the start and a match, in the real game.
#include <gmock/gmock.h>

#include "game/data/account/authorization_data_context.h"
#include "game/data/items/i_items_data_context.h"
#include "game/data/root_data_context.h"
#include "game/ecs/entities/views/i_view.h"
#include "game/network/core/network_time.h"
#include "game/network/room/net_manager.h"
#include "game/network/room/network_lobby.h"
#include "game/network/session/session_controller.h"
#include "game/network/session/session_data_context.h"
#include "game/presentation/previews/preview_contracts.h"
#include "game/settings/local/game_settings.h"
#include "game/ui/screen.h"
#include "platform/base/text.h"
#include "platform/canvas/controls/button.h"
#include "platform/canvas/controls/input_field.h"
#include "platform/canvas/graphics/label.h"
#include "platform/canvas/rect_transform.h"
#include "platform/canvas/text/rich_text.h"
#include "platform/window/browser.h"
#include "tests/support/game/player/scripted_player.h"
#include "tests/support/log_capture.h"
#include "tests/support/touch_screen.h"

namespace {

using namespace GameCore::PreviewSystem;
using GameCore::Network::Interfaces::INetManager;
using GameCore::Network::Interfaces::INetworkLobby;

class MenuScreens : public testing::Test {
protected:
    // An unset variable gives a null pointer, which must not reach std::string, so it becomes an
    // empty folder name.
    static std::string PictureFolder() { return std::getenv("PICTURES") ? std::getenv("PICTURES") : ""; }

    // Looks for a part of a label's raw text, markup included, so a caller can leave out what
    // varies, such as the room size in "1 / ".
    bool Shows(const std::string& view, const std::string& text) {
        return std::ranges::any_of(_player.AwaitView(view).GetComponentsInChildren<Engine::Label>(),
                                   [&](const auto& label) { return label->Text().find(text) != std::string::npos; });
    }

    // The view keys on the stands of one kind.
    std::vector<std::string> OnStands(PreviewSceneType scene, PreviewType type) {
        std::vector<Engine::Ref<IPreviewHolder>> holders;
        _player.Get<IPreviewManager>().GetPreviewHolders(scene, type, holders);
        std::vector<std::string> keys;
        for (const auto& holder : holders) {
            // Stands without an initialized preview are passed over, so an empty result means that
            // nothing is on show there, even if the stands exist.
            if (holder->IsInitialized()) keys.push_back(holder->ViewKey());
        }
        return keys;
    }

    // Goes from the start through the nickname to the choice of a starter kit. The first wait is
    // long because the game has to start up before that view opens.
    void ReachKits() {
        _player.AwaitView("nickname_view", 60);
        _player.Type("nickname_view", "Pilot");
        _player.Press("nickname_view", "ConfirmNickname");
        _player.AwaitView("first_enter_view");
        _player.Wait(1);
    }

    void Press(const std::string& view, const std::string& key) {
        _player.Press(view, key);
        // Gives the view time to react, so that the next press or check meets its new state.
        _player.Wait(0.3f);
    }

    Testing::ScriptedPlayer _player{{.Shots = PictureFolder()}};
};

// The name that a new account is given is longer than a name may be, so the rule shows before anything is typed.
TEST_F(MenuScreens, TheRuleOfNamesShowsAtOnceWhenTheSuggestedNameBreaksIt) {
    // These look the view up again at each call, because the nickname view is closed and later
    // opened anew from the profile.
    const auto field = [&] {
        return _player.AwaitView("nickname_view").Find("Field")->GetComponentInChildren<Engine::InputField>();
    };
    const auto rule = [&] { return _player.AwaitView("nickname_view").Find("Rule")->ActiveInHierarchy(); };
    const auto confirmable = [&] {
        return _player.AwaitView("nickname_view").Find("Confirm")->GetComponent<Engine::Selectable>()->Enabled();
    };
    _player.AwaitView("nickname_view", 60);
    _player.Wait(1);
    _player.Picture("nickname_suggested");
    // Seven characters of prefix and at least six digits make 13 or more, which the rule of names
    // refuses.
    EXPECT_THAT(field()->Text(), testing::MatchesRegex("Player_[0-9]{6,10}"));
    EXPECT_TRUE(rule());
    EXPECT_FALSE(confirmable());

    for (const auto& [name, valid] : std::vector<std::pair<std::string, bool>>{{"Pi", false}, {"Pilot", true}}) {
        _player.Type("nickname_view", name);
        // For typed names the rule and the button are opposites. That does not hold on the later
        // visit, where an unchanged valid name shows neither the rule nor an enabled button.
        EXPECT_EQ(rule(), !valid) << name;
        EXPECT_EQ(confirmable(), valid) << name;
    }
    _player.Press("nickname_view", "ConfirmNickname");
    _player.AwaitView("first_enter_view");
    Press("first_enter_view", "SelectClick");
    Press("first_enter_view", "ConfirmClick");
    _player.ReachMenu();

    // A name that keeps the rule opens without it, and with nothing to confirm until it is changed.
    Press("main_menu_view", "ProfileClick");
    Press("player_info_view", "EditNickname");
    _player.Wait(1);
    EXPECT_EQ(field()->Text(), "Pilot");
    EXPECT_FALSE(rule());
    EXPECT_FALSE(confirmable());
}

TEST_F(MenuScreens, KitsAreBrowsedInARingAndTheOneConfirmedStandsInTheMenu) {
    ReachKits();
    _player.Picture("kits");
    EXPECT_TRUE(Shows("first_enter_view", "Assault"));
    Press("first_enter_view", "SelectClick");
    // Backing out of a selection must leave the kits open for browsing, which the arrow presses
    // after it rely on.
    Press("first_enter_view", "CancelClick");

    // From Assault, the first kit, left wraps round to Breacher, the last. Two steps right pass
    // Assault again and reach the scout's kit, whose avatar and ship must then stand in the menu.
    Press("first_enter_view", "LeftArrowClick");
    EXPECT_TRUE(Shows("first_enter_view", "Breacher"));
    EXPECT_EQ(OnStands(PreviewSceneType::FirstMenu, PreviewType::PrimaryWeapon),
              std::vector<std::string>{"breaker_shotgun"});
    Press("first_enter_view", "RightArrowClick");
    Press("first_enter_view", "RightArrowClick");
    Press("first_enter_view", "SelectClick");
    Press("first_enter_view", "ConfirmClick");

    _player.ReachMenu();
    EXPECT_EQ(OnStands(PreviewSceneType::Menu, PreviewType::Avatar), std::vector<std::string>{"avatar_scout"});
    EXPECT_EQ(OnStands(PreviewSceneType::Menu, PreviewType::Ship), std::vector<std::string>{"ship_skiff"});
}

TEST_F(MenuScreens, ARefusedKitLowersTheLoader) {
    ReachKits();
    Press("first_enter_view", "SelectClick");
    // The scheduled kit is changed between selecting and confirming, so that the confirmation
    // fails. Errors are allowed from here on because the failure is expected to log some.
    _player.Get<GameCore::DataContexts::Items::IFirstEnterItemsContext>().ScheduleUserItemKit("");
    _player.AllowsErrors = true;
    Press("first_enter_view", "ConfirmClick");
    _player.Wait(2);

    // A loader left up would cover the kits. It has to come down with the view still open, so that
    // the player can choose again.
    EXPECT_FALSE(_player.Get<GameLayer::UserInterface::IUiLoaderManager>().IsShown());
    EXPECT_TRUE(_player.View("first_enter_view"));
}

TEST_F(MenuScreens, AShortKitAndAMissingCategoryAreLoggedAndLeftOut) {
    using namespace GameCore::DataContexts::Items;
    // The documents must have arrived before they can be altered, and the alteration must come
    // before the kit view reads them. Hence the wait here and ReachKits further down.
    _player.Await("the player's data",
                  [&] { return _player.Get<GameLayer::DataContexts::DataContext>().IsInitialized(); });
    // As if the backend's documents had been written so.
    const ItemKit& first = *_player.Get<IFirstEnterItemsContext>().CommonItemKits().Find("kit_assault");
    // The cast edits the live catalog in place. Two items are left where four are needed, so the
    // first kit is logged and its weapon stand stays empty.
    const_cast<ItemKit&>(first).Items.resize(2);
    const auto& categories = _player.Get<IItemsDataContext>().GetCommonContext()->Categories();
    const_cast<std::shared_ptr<Interfaces::IItemCollector<>>&>(*categories.Find("Ship")) = nullptr;

    const Testing::LogCapture log;
    _player.AllowsErrors = true;
    ReachKits();
    EXPECT_TRUE(log.HasError("kit_assault has fewer than four items"));
    EXPECT_TRUE(log.HasError("Common Category Ship not exist"));
    EXPECT_TRUE(OnStands(PreviewSceneType::FirstMenu, PreviewType::PrimaryWeapon).empty());

    // The next kit is whole, so its avatar appears, but its ship still has no category to come
    // from and is left out.
    Press("first_enter_view", "RightArrowClick");
    EXPECT_EQ(OnStands(PreviewSceneType::FirstMenu, PreviewType::Avatar), std::vector<std::string>{"avatar_scout"});
    EXPECT_TRUE(OnStands(PreviewSceneType::FirstMenu, PreviewType::Ship).empty());
}

TEST_F(MenuScreens, AnEmptyKitCatalogIsLoggedAndBrowsingShowsNothing) {
    using namespace GameCore::DataContexts::Items;
    _player.Await("the player's data",
                  [&] { return _player.Get<GameLayer::DataContexts::DataContext>().IsInitialized(); });
    // Cleared in place after the data has arrived and before the kits open, so the view starts
    // with an empty catalog.
    const_cast<Engine::OrderedMap<std::string, ItemKit>&>(_player.Get<IFirstEnterItemsContext>().CommonItemKits())
        .clear();

    const Testing::LogCapture log;
    _player.AllowsErrors = true;
    ReachKits();
    EXPECT_TRUE(log.HasError("There is no starter kit to show"));
    // With no kits there is no neighbour to step to, so both arrows must leave the stands empty
    // and the view open.
    Press("first_enter_view", "RightArrowClick");
    Press("first_enter_view", "LeftArrowClick");
    for (const PreviewType type : {PreviewType::Avatar, PreviewType::Ship, PreviewType::PrimaryWeapon})
        EXPECT_TRUE(OnStands(PreviewSceneType::FirstMenu, type).empty());
    EXPECT_TRUE(_player.View("first_enter_view"));
}

TEST_F(MenuScreens, ADragTurnsTheAvatarWhichThenTurnsBack) {
    _player.ReachMenu();
    std::vector<Engine::Ref<IPreviewHolder>> holders;
    _player.Get<IPreviewManager>().GetPreviewHolders(PreviewSceneType::Menu, PreviewType::Avatar, holders);
    // A reference to the live transform, so each call of heading reads the current turn and not
    // the one at the start.
    const Engine::Transform& avatar = holders.at(0)->View()->ViewTransform();
    const auto heading = [&] { return Engine::EulerAngles(avatar.Rotation()).y; };
    const float atRest = heading();

    // A drag of 200 to the right must lower the heading by more than 10 degrees. Three seconds
    // after the release it must be back within 0.1 of where it began.
    TouchScreen::Drag({560, 400}, {760, 400});
    EXPECT_LT(heading(), atRest - 10);
    _player.Wait(3);
    EXPECT_NEAR(heading(), atRest, 0.1f);
}

// The menu is built anew on the way back from the lobby, and the mode picked is still picked there.
TEST_F(MenuScreens, ModesCycleAndTheOnePickedOutlivesACancelledSearch) {
    _player.ReachMenu();
    // Team comes after Deathmatch in the ring of four, so the first press starts from Deathmatch.
    // Seven presses go past the wrap and stop at Quick, which is not the starting mode, so the
    // last check can tell a kept choice from a reset one.
    for (const char* mode : {"Team", "Capture", "Quick", "Deathmatch", "Team", "Capture", "Quick"}) {
        Press("main_menu_view", "GameModesClick");
        EXPECT_TRUE(Shows("main_menu_view", mode)) << mode;
    }
    Press("main_menu_view", "QuickPlayClick");
    // Waiting for the own ship makes sure the room has been entered, so the cancel has something
    // to leave.
    _player.Await("the own ship", [&] { return !OnStands(PreviewSceneType::Lobby, PreviewType::Ship).empty(); });
    EXPECT_TRUE(Shows("game_searching", "1 / "));

    Press("game_searching", "CancelClick");
    _player.AwaitView("main_menu_view");
    EXPECT_FALSE(_player.Get<INetworkLobby>().InRoom());
    EXPECT_TRUE(Shows("main_menu_view", "Quick"));
}

TEST_F(MenuScreens, BotsJoinTheFormationAndAreAnnounced) {
    _player.ReachMenu();
    Press("main_menu_view", "QuickPlayClick");
    _player.Await("every ship", [&] { return OnStands(PreviewSceneType::Lobby, PreviewType::Ship).size() == 8; });
    _player.Wait(1.5f);
    _player.Picture("full_lobby");
    EXPECT_TRUE(Shows("game_searching", "8 / 8"));
    // The closing tag stands right before the words because the label colors the name, and Shows
    // compares the text with its markup.
    EXPECT_TRUE(Shows("game_searching", "</color> has joined"));
}

// The lobby announces a new end for the gathering by replacing its timer at once.
TEST_F(MenuScreens, AReplacedCountdownStaysOnScreen) {
    _player.ReachMenu();
    Press("main_menu_view", "QuickPlayClick");
    _player.AwaitView("game_searching");
    auto& time = _player.Get<GameCore::Network::Sessions::Interfaces::ISessionDataContext>()
                     .SessionController()
                     ->NetworkTimeManager();
    GameCore::Network::NetworkTime::TimerPtr gathering;
    // The game's own timer has to exist first, since it is the one to be replaced. TryGetTimer
    // hands it over through gathering.
    _player.Await("the gathering countdown",
                  [&] { return time.TryGetTimer(::Common::LobbyConst::LobbyLongTimerTag, gathering); });
    _player.Wait(1);

    const double end = time.GetNetTime() + 6;
    // Old and new share a tag and no frame passes between them. If the end of the old one still
    // hid the panel, it would be moved away from its zero position while the new one counts.
    gathering->Dispose();
    time.CreateNetworkTimer(::Common::LobbyConst::LobbyLongTimerTag, end);
    _player.Wait(1);
    const auto panel = _player.AwaitView("game_searching").Find("Status/Gathering");
    EXPECT_EQ(panel->GetComponent<Engine::RectTransform>()->AnchoredPosition(), Engine::Vector2(0, 0));
    // The new end was set six seconds ahead and one has passed, so about five remain.
    EXPECT_EQ(panel->Find("Seconds")->GetComponent<Engine::Label>()->Text(), "5");
}

// Every bot is named by its text key in italics, before the game starts and reads its texts.
struct MarkedBotNames {
    MarkedBotNames() {
        std::string names;
        // Writes one line of yaml per key, in which the name is the key itself behind an opening
        // italic tag that is never closed.
        for (const Engine::Data& key : Engine::Content::ReadData("configs/bot_names").Get("names").Items())
            names += key.Text() + ": \"<i>" + key.Text() + "\"\n";
        Engine::Content::AddText("texts/en/bot_names", names);
    }
};

// Bases are constructed in the order listed, so the marked names are in place before MenuScreens
// creates its player. Swapped, the game could read its texts first.
class MarkedMenuScreens : MarkedBotNames, public MenuScreens {};

TEST_F(MarkedMenuScreens, ANameWithMarkupIsAnnouncedAsItStands) {
    _player.ReachMenu();
    Press("main_menu_view", "QuickPlayClick");
    _player.Await("every ship", [&] { return OnStands(PreviewSceneType::Lobby, PreviewType::Ship).size() == 8; });
    _player.Wait(1.5f);

    std::string shown;
    for (const auto& label : _player.AwaitView("game_searching").GetComponentsInChildren<Engine::Label>()) {
        // Parsing gives the characters that are drawn, without the tags that took effect. The
        // name's own tag turns up among them only if it was treated as plain text, which is what
        // the check looks for.
        for (const Engine::RichText::Character& character : Engine::RichText::Parse(label->Text(), {}, true))
            shown += Engine::FromCodePoints(std::u32string(1, character.Code));
    }
    EXPECT_THAT(shown, testing::HasSubstr("[Ai] <i>GAME/BOT_NAME_"));
}

TEST_F(MenuScreens, AFailedJoinOpensTheDoorAndSaysSo) {
    _player.ReachMenu();
    auto& door = _player.Get<GameLayer::UserInterface::IUiDoorManager>();
    // The door is closed first, as it would be during a join, and the failure is then reported
    // directly to the lobby. The message must open and the door must not stay in front of it.
    door.Show();
    _player.Wait(1);
    _player.Get<INetworkLobby>().JoinedRoomFailed();
    _player.AwaitView("message_box_view");
    EXPECT_FALSE(door.IsShown());
}

TEST_F(MenuScreens, OnlyWebAddressesReachTheBrowser) {
    std::vector<std::string> opened;
    Engine::Browser::Opening().Add(&_player, [&](const std::string& address) { opened.push_back(address); });
    _player.ReachMenu();
    Press("main_menu_view", "DiscordLinkClick");
    // An address with a file scheme must not raise the event, so the list keeps just the one web
    // address from the menu's link.
    Engine::Browser::Open("file:///etc/passwd");
    EXPECT_EQ(opened, std::vector<std::string>{"https://strandvoll.example/chat"});
}

TEST_F(MenuScreens, TheHoldOnTheAccountIsRenewedEveryThreeMinutes) {
    _player.ReachMenu();
    auto& account = _player.Get<GameCore::DataContexts::IAuthorizationDataContext>();
    const auto before = account.ServerTime();
    // The stamp moves with a renewal and not with the clock. At 170 seconds the period of 180 is
    // not over, so it is unchanged; at 185 it must have advanced.
    _player.Wait(170);
    EXPECT_EQ(account.ServerTime(), before);
    _player.Wait(15);
    EXPECT_GT(account.ServerTime(), before);
}

TEST_F(MenuScreens, AnEmptyRegionListSelectsNothingAndCanBeRefreshed) {
    _player.AwaitView("preloader_view");
    _player.Picture("preloader");
    // Auto-selection is switched off while the preloader is still up, so the game stops at the
    // list of regions instead of picking one itself.
    _player.Get<GameCore::GameSettings::IGameSettingsManager>().SetRegionAutoSelection(false, false);
    _player.AwaitView("servers_list");
    _player.Wait(3);
    _player.Picture("regions");

    // Stands in for an answer with no regions. Applying then has nothing to select, so the list
    // must stay open.
    _player.Get<INetManager>().RegionsListUpdated({});
    Press("servers_list", "ApplySelected");
    EXPECT_TRUE(_player.View("servers_list"));

    // Refreshing asks for the regions again, and after the wait applying must succeed. The region
    // stored in the settings shows that a real choice was made.
    Press("servers_list", "Refresh");
    _player.Wait(3);
    Press("servers_list", "ApplySelected");
    _player.ReachMenu();
    EXPECT_NE(_player.Get<GameCore::GameSettings::IGameSettingsManager>().NetworkConnectionRegion(), "");
}

}
