// The screens of a match. This is the one place where the modes name their presenters.
#include "game/gameplay/modes/controllers/mode_controller.h"
#include "game/ui/hud/damage/damage_presenters.h"
#include "game/ui/hud/game_hud_presenter.h"
#include "game/ui/hud/highlights/highlight_presenters.h"
#include "game/ui/hud/input/input_game_hud_presenter.h"
#include "game/ui/hud/results/game_over_result_presenters.h"
#include "game/ui/hud/rounds/respawn_hud_presenter.h"
#include "game/ui/hud/rounds/round_result_presenter.h"
#include "game/ui/hud/rounds/waiting_presenters.h"
#include "game/ui/hud/scores/statistics_presenters.h"
#include "game/ui/hud/scores/team_score_presenters.h"
#include "game/ui/hud/status/battery_device_presenter.h"
#include "game/ui/hud/status/capture_point_hud_presenter.h"
#include "game/ui/hud/status/equipment_game_hud_presenter.h"
#include "game/ui/hud/status/hud_player_info_presenter.h"
#include "game/ui/hud/status/notify_game_hud_presenter.h"
#include "game/ui/menu/options/options_presenters.h"

namespace GameLayer::Network {

using GameCore::SessionModes::Game::MatchScreens;
using GameCore::UserInterfaceFramework::RouteManagement::Scenes::Nodes::INode;
using namespace UserInterface::GameHud;
using namespace UserInterface::Panels::GameHud;
using namespace UserInterface::Panels::Options;

namespace {

// Builds the options and statistics views under the input node, so both hang below
// "input_game_hud" and not directly below the HUD.
void ConstructInputHud(INode& input, bool hasTeams) {
    INode& options = input.ToSub<GameOptionsPresenter>("game_options_view");
    options.ToSub<OptionGeneralPresenter>("options_general_view");
    options.ToSub<GameOptionsControlPresenter>("options_control_view");
    // The presenter is a template argument and so needs a branch. Both branches use the same view
    // name, which lets other code route to the statistics without knowing the mode.
    if (hasTeams) {
        input.ToSub<TeamStatisticsPresenter>("statistics_hud");
    } else {
        input.ToSub<SimpleStatisticsPresenter>("statistics_hud");
    }
}

}

// Chooses between two sets by HasTeams alone. The HUD presenter is the same in both, and only the
// waiting and game over screens differ.
MatchScreens ModeController::Screens() const {
    using namespace TeamAssembly;
    using namespace GameOver;
    if (_traits.HasTeams)
        return MatchScreens::Of<TeamWaitingPresenter, GameHudPresenter, TeamGameOverResultPresenter>();
    return MatchScreens::Of<SingleWaitingPresenter, GameHudPresenter, SimpleGameOverResultPresenter>();
}

// Builds the HUD's nodes, and ShowGameHud later routes to them by the same strings. A name changed
// in one method has to change in the other. For team deathmatch the traits give team statistics
// and a team score. For capture points they give team statistics and the capture point view, but
// no team score.
void ModeController::ConstructGameHud(INode& route) {
    route.ToSub<BatteryDevicePresenter>("battery_view");
    route.ToSub<NotifyGameHudPresenter>("notify_game_hud");
    ConstructInputHud(route.ToSub<InputGameHudPresenter>("input_game_hud"), _traits.HasTeams);
    if (_traits.ShowsTeamScore) route.ToSub<TeamScoreGamePresenter>("team_score_game_hud");
    route.ToSub<HudPlayerInfoPresenter>("player_info_hud");
    route.ToSub<HudPlayerDamagePresenter>("player_damage_hud");
    route.ToSub<DamageInfoPresenter>("damage_info_view");
    route.ToSub<EquipmentGameHudPresenter>("equipment_hud_view");
    // This condition and the one two lines below are opposites, so the respawn view is made
    // exactly once. Just its place changes: before the objective highlights with capture points,
    // after them in the other modes.
    if (_traits.ShowsCapturePoint) route.ToSub<RespawnHudPresenter>("respawn_hud");
    route.ToSub<Highlights::Objectives::ObjectivesHighlightPresenter>("objective_highlight_hud");
    if (!_traits.ShowsCapturePoint) route.ToSub<RespawnHudPresenter>("respawn_hud");
    route.ToSub<Highlights::Players::TeammatesHighlightPresenter>("teammates_highlight_hud");
    if (_traits.ShowsCapturePoint) route.ToSub<CapturePointHudPresenter>("capture_point");
    // The round result is added as a route under its own key. ShowGameHud doesn't open it, and
    // neither does it open the respawn view.
    route.AddRoute<RoundResultPresenter>(RoundResultRouteKey);
}

// The two that open hidden show themselves once the player has an avatar.
void ModeController::ShowGameHud(IRoute& gameHudRoute) {
    // The same trait guards the creation of this node. Without the check, a mode that has no team
    // score would route to a node it never made.
    if (_traits.ShowsTeamScore) gameHudRoute.RouteTo("team_score_game_hud", true);
    gameHudRoute.RouteTo("input_game_hud", true);
    // False opens the view hidden, so the node is active but not yet seen.
    gameHudRoute.RouteTo("player_info_hud", false);
    gameHudRoute.RouteTo("player_damage_hud", true);
    gameHudRoute.RouteTo("damage_info_view", true);
    gameHudRoute.RouteTo("battery_view", true);
    gameHudRoute.RouteTo("notify_game_hud", true);
    // Hidden at first for the same reason as the player info.
    gameHudRoute.RouteTo("equipment_hud_view", false);
    gameHudRoute.RouteTo("objective_highlight_hud", true);
    gameHudRoute.RouteTo("teammates_highlight_hud", true);
    // Needs the same guard as in ConstructGameHud, because only the capture point mode has this
    // node.
    if (_traits.ShowsCapturePoint) gameHudRoute.RouteTo("capture_point", true);
}

}
