/*
 * Builds the menu's tree of screens by adding presenters under string keys. Each call that adds a
 * screen returns the new node, so a chained call goes one level deeper, while calls on the same
 * variable make siblings. Branches that occur in more than one place are functions that take the
 * parent node, which is how the same key can appear under several parents.
 */
#include "game/app/menu/menu_routes.h"

#include "game/ui/menu/home/first_enter_presenter.h"
#include "game/ui/menu/home/main_menu_presenter.h"
#include "game/ui/menu/last_match/last_game_presenter.h"
#include "game/ui/menu/messages/notify_message_presenter.h"
#include "game/ui/menu/options/account/account_presenters.h"
#include "game/ui/menu/options/account/profile_presenter.h"
#include "game/ui/menu/options/options_presenters.h"
#include "game/ui/menu/options/sound_options_presenter.h"
#include "game/ui/menu/social/find_user_presenter.h"
#include "game/ui/menu/social/leader_boards_presenter.h"
#include "game/ui/shop/money/money_presenters.h"
#include "game/ui/shop/player/nickname_presenter.h"
#include "game/ui/shop/player/player_presenters.h"
#include "game/ui/shop/rewards/daily_rewards_presenter.h"
#include "game/ui/shop/rewards/menu_game_result_presenter.h"
#include "game/ui/shop/rewards/week_rewards_presenter.h"
#include "game/ui/shop/shop_routes.h"

namespace GameLayer::Scenes::Menu {

using namespace UserInterface::Panels;
using UserInterface::INode;

namespace {

// Export and security each have the password screen beneath them; import has none. The chained
// ToSub hangs the gate under that screen and not under the profile.
void AddAccountBranches(INode& profile) {
    using namespace Options::Account;
    using Gate = OptionsMenuAccountPasswordPresenter;
    profile.ToSub<OptionsMenuAccountImportPresenter>("options_menu_account_import_view");
    profile.ToSub<OptionsMenuAccountExportPresenter>("options_menu_account_export_view").ToSub<Gate>(Gate::RouteKey);
    profile.ToSub<OptionsMenuAccountSecurityPresenter>("options_menu_account_security_view")
        .ToSub<Gate>(Gate::RouteKey);
}

// Two levels matter here: general and control belong to the game options, while sound and profile
// sit beside the game options.
void AddOptionsBranch(INode& menu) {
    using namespace Options;
    INode& options = menu.AddRoute<MenuOptionsPresenter>("options_menu_view");
    INode& game = options.ToSub<MenuOptionsGamePresenter>("options_menu_game_view");
    game.ToSub<OptionGeneralPresenter>("options_general_view");
    // The custom UI screen is a child of the control options, since ToSub returns the control
    // node.
    game.ToSub<OptionControlPresenter>("options_control_view")
        .AddRoute<OptionsCustomUiPresenter>("options_custom_ui_view");
    options.ToSub<MenuOptionsSoundPresenter>("options_menu_sound_view");
    // The account screens are added by the function passed in, which receives the profile node as
    // its parent.
    options.AddSubRoute<Account::OptionsMenuProfilePresenter>("options_menu_profile_view", AddAccountBranches);
}

// The presenter is a parameter because the main menu shows friends with SimpleFriendsPresenter and
// the player info with SubFriendsPresenter, under the same keys.
template <class TFriendsPresenter>
void AddFriendsBranch(INode& parent) {
    INode& friends = parent.AddRoute<TFriendsPresenter>("friends_view");
    friends.ToSub<Friends::FindUserPresenter>("find_user_view");
}

// Used twice: directly under the main menu, and under interaction_player_view. A change here shows
// in both places.
void AddPlayerInfoBranch(INode& parent) {
    INode& info = parent.AddRoute<Player::PlayerInfoPresenter>("player_info_view");
    info.AddRoute<Player::NicknamePresenter>("nickname_view");
    AddFriendsBranch<Friends::SubFriendsPresenter>(info);
}

void AddMainMenuBranches(INode& menu) {
    AddOptionsBranch(menu);
    // last_game_view is added twice, once below the match result and once directly below the menu,
    // so it has two parents.
    menu.ToSub<Rewards::MenuGameResultPresenter>("menu_game_result_view")
        .ToSub<LastGameResult::LastGamePresenter>("last_game_view");
    menu.AddRoute<LastGameResult::LastGamePresenter>("last_game_view");
    AddInventoryBranch(menu);
    menu.AddRoute<LeaderBoards::LeaderBoardsPresenter>("leader_boards_view");
    AddFriendsBranch<Friends::SimpleFriendsPresenter>(menu);
    AddPlayerInfoBranch(menu);
    AddMoneyBranch(menu);
    menu.ToSub<Messages::NotifyMessagePresenter>("notify_message_view");
    // Gives paths such as interaction_player_view, player_info_view, friends_view, find_user_view.
    menu.AddSubRoute<Player::InteractionPlayerPresenter>("interaction_player_view", AddPlayerInfoBranch);
    AddPremiumStoreBranch(menu);

    INode& week = menu.AddRoute<Rewards::WeekRewardsPresenter>("week_rewards_view");
    week.ToSub<Rewards::DailyRewardsPresenter>("daily_rewards_view");
    week.ToSub<Money::SimpleMoneyPresenter>("simple_money_view");
}

}

// Adds two separate roots. The first-enter root leads only to the nickname screen, and the main
// menu is not below it, so the caller picks the root to open. Both must be added before the scene
// is asked to route to either.
void AddMenuRoutes(UserInterface::IUiSceneController& scene) {
    scene.AddRoute<FirstEnterPresenter>(FirstEnterRoute).AddRoute<Player::NicknamePresenter>("nickname_view");
    scene.AddRoute<MainMenuPresenter>(MainMenuRoute, AddMainMenuBranches);
}

}
