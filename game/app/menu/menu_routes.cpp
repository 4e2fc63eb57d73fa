#include "game/app/menu/menu_routes.h"

#include "game/ui/menu/home/first_enter_presenter.h"
#include "game/ui/menu/home/main_menu_presenter.h"
#include "game/ui/menu/messages/notify_message_presenter.h"
#include "game/ui/shop/money/money_presenters.h"
#include "game/ui/shop/player/nickname_presenter.h"
#include "game/ui/shop/player/player_presenters.h"
#include "game/ui/shop/rewards/daily_rewards_presenter.h"
#include "game/ui/shop/rewards/menu_game_result_presenter.h"
#include "game/ui/shop/rewards/week_rewards_presenter.h"

namespace GameLayer::Scenes::Menu {

using namespace UserInterface::Panels;
using UserInterface::INode;

namespace {

void AddPlayerInfoBranch(INode& parent) {
    INode& info = parent.AddRoute<Player::PlayerInfoPresenter>("player_info_view");
    info.AddRoute<Player::NicknamePresenter>("nickname_view");
}

void AddMainMenuBranches(INode& menu) {
    menu.ToSub<Rewards::MenuGameResultPresenter>("menu_game_result_view");
    AddPlayerInfoBranch(menu);
    menu.ToSub<Money::InteractionMoneyPresenter>("interaction_money_view");
    menu.ToSub<Messages::NotifyMessagePresenter>("notify_message_view");
    menu.AddSubRoute<Player::InteractionPlayerPresenter>("interaction_player_view", AddPlayerInfoBranch);

    INode& week = menu.AddRoute<Rewards::WeekRewardsPresenter>("week_rewards_view");
    week.ToSub<Rewards::DailyRewardsPresenter>("daily_rewards_view");
    week.ToSub<Money::SimpleMoneyPresenter>("simple_money_view");
}

}

void AddMenuRoutes(UserInterface::IUiSceneController& scene) {
    scene.AddRoute<FirstEnterPresenter>(FirstEnterRoute).AddRoute<Player::NicknamePresenter>("nickname_view");
    scene.AddRoute<MainMenuPresenter>(MainMenuRoute, AddMainMenuBranches);
}

}
