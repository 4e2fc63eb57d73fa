// Which screens a mode shows is in screens/mode_screens.cpp.
#include "game/gameplay/modes/controllers/mode_controller.h"

#include "game/ecs/entities/users/i_entities_user_context.h"
#include "game/ecs/model/game/game_entity.h"
#include "game/gameplay/modes/rules/round_rules.h"
#include "game/gameplay/modes/sessions/game_result_holder.h"
#include "game/network/session/session_controller.h"

namespace GameLayer::Network {

using ::Common::GameState;
using GameCore::Network::UserId;

// Each member is a reference, so copying this struct copies no service, and the resolved services
// have to outlive every controller that holds a copy.
ModeServices::ModeServices(Di::Container& container)
    : Door(container.Resolve<GameCore::UserInterfaceFramework::WaitLoader::IUiDoorManager>()),
      Blur(container.Resolve<GameCore::UserInterfaceFramework::WaitLoader::IBlurBackLongController>()),
      Statistics(container.Resolve<GameCore::CommonGameStatistics::GameStatistics::IGameStatistics>()),
      Session(container.Resolve<GameCore::Network::Sessions::Interfaces::ISessionController>()),
      Entities(container.Resolve<GameCore::Entities::Management::IUserEntitiesManager<GameEntity>>()),
      Bots(container.Resolve<GameCore::Network::Sessions::Interfaces::IBotManager>()),
      Spawns(container.Resolve<GameCore::SpawnManagement::ISpawnManager>()) {}

// The base class is built before _services, so it takes the door and blur services from the
// parameter and not from the member.
ModeController::ModeController(const GameCore::SessionModes::Game::Interfaces::IGameConfig& config,
                               const ModeServices& services, Traits traits)
    : GameControllerBase(config, services.Door, services.Blur), _services(services), _traits(traits) {}

// An override has to call this one too, or avatars are neither made nor removed and nobody takes
// over a leaver's bots.
void ModeController::OnInitialized() {
    Watch(LocalState().WhenEntry(GameState::ActionPhase), this, &ModeController::OnGamePlayEntered);
    // OnGamePlayExit is virtual, so a call through this member pointer reaches a mode's own
    // override.
    Watch(LocalState().WhenExit(GameState::ActionPhase), this, &ModeController::OnGamePlayExit);
    // The local player's machine needs no exception here, because TakeOverFrom turns the local id
    // away.
    for (auto* machine : State().StateControllers()) {
        Watch(machine->WhenEntry(GameState::OutOfGame), this, &ModeController::OnRemoteOutOfGame);
    }
    _services.Session.MasterPlayerSwitched.Add(this, &ModeController::OnMasterReplaced);
}

void ModeController::InitGame(double remoteEndTime) {
    Restart(_gameTimer, ::Common::GameConst::GameTimerTag, remoteEndTime);
    // The constraint has to be in place before the first avatars are spawned, which happens on
    // entry to ActionPhase.
    _services.Spawns.SetSpawnConstraints(_traits.Spawning);
}

void ModeController::InitRound(double remoteEndTime, IRulesManager& roundRuleManager,
                               std::shared_ptr<IConditionRule>& roundRule) {
    using namespace GameCore::SessionModes::Game::GameModeRules;
    // The timer is renewed first because the time rule below is set up with it.
    Restart(_roundTimer, ::Common::GameConst::RoundTimerTag, remoteEndTime);
    roundRuleManager.Reset();

    // This rule is handed back through the reference parameter. When it completes, its listener
    // fires StageComplete, which moves the state machine on.
    roundRule = roundRuleManager.CreateConditionRule<AnyConditionRule>();
    roundRule->AddListener(
        std::make_shared<ActionRuleListener>(Engine::Callback<>(this, &ModeController::OnRoundRuleComplete)));
    const auto timeRule = roundRuleManager.CreateRule<GameModes::GameRules::RoundTimeRule>();
    timeRule->Setup(_roundTimer, Config().MaxRoundsDuration());
    roundRule->AddRule(timeRule);
    // The mode adds its rules beside the time rule, before the whole set becomes the root rule.
    AddRoundRules(roundRuleManager, *roundRule);
    roundRuleManager.SetRootRule(roundRule);
}

// A tag has one timer at a time.
void ModeController::Restart(TimerPtr& timer, uint32_t tag, double startTime) const {
    // There is no timer yet on the first call. Later calls dispose of the old one before the
    // session makes another under the same tag.
    if (timer) timer->Dispose();
    timer = _services.Session.NetworkTimeManager().CreateNetworkTimer(tag, startTime);
}

// The statistics run over the whole match, and every team that shares the lead scores.
void ModeController::OnRoundResult(GameCore::SessionModes::Game::Interfaces::IGameResultHolder& resultHolder) {
    // If teams 1 and 2 share the top value, leaders holds both and each gets one point. If it
    // stays empty, nobody scores.
    std::vector<int> leaders;
    _services.Statistics.GetTeamsWithHighestScore(_traits.RoundStatistic, leaders);
    for (const int team : leaders) resultHolder.AddTeamPoint(team, 1);
}

std::vector<UserId> ModeController::ManagedUsers() const {
    std::vector<UserId> users{_services.Session.LocalPlayerId()};
    _services.Bots.GetManagedBots(_services.Session.LocalPlayerId(), users);
    return users;
}

// Every client runs this for its own users only, so each avatar is requested by the one client
// that manages it.
void ModeController::OnGamePlayEntered() {
    for (const UserId user : ManagedUsers())
        _services.Entities.GetUserContext(user).CreateEntityBySpawnManager("Avatar");
}

void ModeController::OnGamePlayExit() {
    for (const UserId user : ManagedUsers()) {
        auto& entities = _services.Entities.GetUserContext(user);
        // Respawns are cancelled before the avatars go, so that a pending one can't bring an
        // avatar back after the clean-up.
        entities.CancelAllRespawn();
        entities.DestroyAll();
    }
}

void ModeController::OnRemoteOutOfGame(const GameCore::SessionModes::GameTransition& transition) {
    TakeOverFrom(transition.UserId);
}

// A master who quits is out of the game while it is still the master, so nobody could take over from it then.
void ModeController::OnMasterReplaced(UserId oldMaster, UserId) {
    GameCore::SessionModes::GameStateController* machine = nullptr;
    // The state check covers both orders of events. If the old master is already out of the game,
    // the new master takes over here. If it isn't yet, OnRemoteOutOfGame does so when that state
    // is entered.
    if (State().TryGetState(oldMaster, machine) && machine->IsInState(GameState::OutOfGame)) TakeOverFrom(oldMaster);
}

void ModeController::TakeOverFrom(UserId leaver) {
    // All remaining clients get this call, but only the current master acts, so the bots are bound
    // once.
    if (leaver == _services.Session.LocalPlayerId() || !_services.Session.IsMasterClient()) return;

    _services.Entities.GetUserContext(leaver).DestroyAll();
    // The list is filled before the first bot is bound anew, so the loop doesn't read the old
    // manager's bots while it changes them.
    std::vector<UserId> bots;
    _services.Bots.GetManagedBots(leaver, bots);
    for (const UserId bot : bots) {
        _services.Bots.BindBot(bot, _services.Session.MasterPlayerId());
        // Outside the active stage a dead bot is left alone, since the next entry to ActionPhase
        // gives each managed bot an avatar.
        if (LocalState().IsInState(GameState::RoundActiveStage)) RespawnIfDead(bot);
    }
}

// The respawn that was pending has left with the bot's old manager.
void ModeController::RespawnIfDead(UserId bot) const {
    auto& entities = _services.Entities.GetUserContext(bot);
    GameEntity* living = nullptr;
    // One living avatar is enough to leave the bot as it is, which keeps it from getting a second
    // one.
    if (entities.GetLastEntity([](GameEntity& avatar) { return !avatar.isDied(); }, living) > 0) return;
    // Only dead avatars can be left at this point, and they are cleared before the new one is
    // made.
    entities.DestroyAll();
    entities.CreateEntityBySpawnManager("Avatar");
}

}
