// The states, the begin times and the rounds. The result road is in game_manager_result.cpp.
#include "game/gameplay/modes/sessions/game_manager.h"

#include "game/gameplay/modes/configs/game_mode_info.h"
#include "game/gameplay/modes/controllers/controller_factories.h"
#include "game/gameplay/modes/preloading/i_resources_preload_manager.h"
#include "game/gameplay/modes/rules/game_mode_rules.h"
#include "game/gameplay/modes/sessions/game_result_holder.h"
#include "game/network/core/network_buffer_writer.h"

namespace GameCore::SessionModes::Implementation::Game {

using ::Common::GameState;
using ::Common::GameTrigger;
using ::Common::Network::EventCode;
using Network::CachingBehaviour;
using Network::UserId;
using Network::Buffers::NetworkBufferWriter;
using Utilities::TaskSchedulers::UpdateType;

// Gives the state set its two hooks: Configure lays out the transitions of a player's machine, and
// OnLocalTriggerUse passes local triggers to the other clients.
GameManager::GameManager(SessionModes::Game::GameControllerFactory& controllerFactory,
                         Network::Sessions::Interfaces::ISessionController& sessionController,
                         Network::Interfaces::ICommonEventChannel& networkChannel,
                         SessionModes::Game::GameModeRules::IRulesManager& roundRulesManager,
                         SessionModes::Game::Interfaces::IGameResultHolder& gameResultHolder,
                         Backend::GameStatistics::Interfaces::IBackendPlayerStatisticsProvider& backendProvider,
                         ItemLoader::IResourcesPreloadManager& resourcesPreloadManager, Ads::IAdsManager& adsManager)
    : _controllerFactory(controllerFactory),
      _sessionController(sessionController),
      _networkChannel(networkChannel),
      _roundRulesManager(roundRulesManager),
      _gameResultHolder(gameResultHolder),
      _backendProvider(backendProvider),
      _resourcesPreloadManager(resourcesPreloadManager),
      _adsManager(adsManager),
      _states(GameState::NotInitialized, {this, &GameManager::Configure}, {this, &GameManager::OnLocalTriggerUse}) {}

SessionModes::Game::Interfaces::IGameController& GameManager::Controller() const {
    if (!_controller) throw Engine::InvalidOperationError("Game manager not initialized");
    return *_controller;
}

const SessionModes::Game::Interfaces::IGameResult& GameManager::GameResult() const { return _gameResultHolder; }

// Builds a state machine for each player, so that this client can follow the progress of all of
// them. The machines must exist before SubscribeLocalReactions asks for the local one and before
// the controller receives them.
void GameManager::Initialize() {
    _controller = _controllerFactory.Create(_sessionController.GameModeInfo().Config());
    for (const UserId user : _sessionController.Users()) {
        // Users with any other tag get no machine, so no barrier waits for them.
        if (user.Tag != Network::UserTag::Player) continue;
        GameStateController& machine = _states.CreateStateFor(user, user == _sessionController.LocalPlayerId());
        // Subscribed on every player's machine, not just the local one, since another player's
        // arrival can matter here too.
        OnEntry(machine, GameState::GameProofAwaiting, &GameManager::OnGameProofAwaiting);
    }
    SubscribeLocalReactions();
    _controller->Initialize(_states);

    _sessionController.UsersSessionEnd.Add(this, &GameManager::OnSessionEnd);
    _sessionController.MasterPlayerSwitched.Add(this, &GameManager::OnMasterPlayerSwitched);
    _sessionController.BeforeSessionDispose.Add(this, &GameManager::OnBeforeSessionClosed);
    // Added last, so that an event finds the machines and the controller in place.
    _networkChannel.AddHandler(EventCode::GameManager, Network::HandlerSystem::ChannelEventHandler<OpCode>::Create(
                                                           this, &GameManager::OnGameReceived));
}

void GameManager::Dispose() {
    _sessionController.UsersSessionEnd.Remove(this, &GameManager::OnSessionEnd);
    _sessionController.MasterPlayerSwitched.Remove(this, &GameManager::OnMasterPlayerSwitched);
    _sessionController.BeforeSessionDispose.Remove(this, &GameManager::OnBeforeSessionClosed);
}

// Lays out the road from loading to the result. GameLoaded, AllLoaded and InGame are not the
// target of any transition here; they are parents, which let a check such as IsLocalIn(AllLoaded)
// cover a whole stretch of the game.
void GameManager::Configure(States::Machine& machine) {
    using enum GameState;
    machine.Configure(NotInitialized)
        .Permit(GameTrigger::LeftGame, OutOfGame)
        .Permit(GameTrigger::GameIsLoaded, WaitingAnotherPlayers);
    // Stands on the outermost parent, so that a player can leave from any state below it.
    machine.Configure(Initialized).Permit(GameTrigger::LeftGame, OutOfGame);
    // Part of every player's machine, so the loading barrier is tested again whoever finishes
    // loading.
    machine.Configure(GameLoaded).SubstateOf(Initialized).OnEntry(this, &GameManager::OnGameLoadedAny);
    machine.Configure(WaitingAnotherPlayers).SubstateOf(GameLoaded).Permit(GameTrigger::AllIsLoaded, GameInitial);
    machine.Configure(AllLoaded).SubstateOf(GameLoaded);
    machine.Configure(GameInitial).SubstateOf(AllLoaded).Permit(GameTrigger::GameTimerBegin, GameReady);
    machine.Configure(GameReady).SubstateOf(AllLoaded).Permit(GameTrigger::ReadyToPlay, RoundInitial);
    machine.Configure(InGame).SubstateOf(AllLoaded);
    ConfigureRounds(machine);
    machine.Configure(GameFinalize).SubstateOf(InGame).Permit(GameTrigger::GameFinalized, GameResult);
    ConfigureResult(machine);
}

// One round runs from RoundInitial through RoundPreparing, RoundActiveStage, RoundFinalizing and
// RoundFinalizedLocal to RoundFinalized, which leads either to the next RoundInitial or to
// GameFinalize.
void GameManager::ConfigureRounds(States::Machine& machine) {
    using enum GameState;
    machine.Configure(InRound).SubstateOf(InGame);
    machine.Configure(ActionPhase).SubstateOf(InRound);
    machine.Configure(PreparingPhase).SubstateOf(InRound);
    machine.Configure(RoundInitial).SubstateOf(PreparingPhase).Permit(GameTrigger::PrepareToRound, RoundPreparing);
    machine.Configure(RoundPreparing).SubstateOf(PreparingPhase).Permit(GameTrigger::RoundPrepared, RoundActiveStage);
    machine.Configure(RoundActiveStage)
        .SubstateOf(ActionPhase)
        .Permit(GameTrigger::InitSubStage, SubStageInitial)
        .Permit(GameTrigger::StageComplete, RoundFinalizing);
    machine.Configure(RoundFinalizing).SubstateOf(ActionPhase).Permit(GameTrigger::RoundFinalized, RoundFinalizedLocal);
    // The waiting place at the end of a round: each player gets here alone, and RoundFinalizedAll
    // follows once nobody is missing.
    machine.Configure(RoundFinalizedLocal)
        .SubstateOf(ActionPhase)
        .Permit(GameTrigger::RoundFinalizedAll, RoundFinalized)
        .OnEntry(this, &GameManager::OnRoundFinalizedAny);
    machine.Configure(RoundFinalized)
        .SubstateOf(PreparingPhase)
        .Permit(GameTrigger::InitNewRound, RoundInitial)
        .Permit(GameTrigger::ResultIsKnown, GameFinalize);
    // Sub-stages are siblings of RoundActiveStage, not children, so the round's rules are not
    // polled while one runs.
    machine.Configure(SubStage).SubstateOf(ActionPhase);
    machine.Configure(SubStageInitial).SubstateOf(SubStage).Permit(GameTrigger::StagePrepared, SubStageProcess);
    machine.Configure(SubStageProcess).SubstateOf(SubStage).Permit(GameTrigger::StageEnd, SubStageFinalize);
    // Either returns to the active stage or goes straight on to another sub-stage.
    machine.Configure(SubStageFinalize)
        .SubstateOf(SubStage)
        .Permit(GameTrigger::SubStageComplete, RoundActiveStage)
        .Permit(GameTrigger::InitSubStage, SubStageInitial);
}

// Reactions to the local player's own progress. Subscribing them on other machines would repeat
// the work for each player.
void GameManager::SubscribeLocalReactions() {
    GameStateController& local = _states.LocalState();
    OnEntry(local, GameState::GameLoaded, &GameManager::OnGameLoadedLocally);
    OnEntry(local, GameState::AllLoaded, &GameManager::OnAllLoaded);
    // Subscribed directly because the handler needs the transition, to see which trigger led to
    // the round.
    local.WhenEntry(GameState::RoundInitial).Subscribe(this, &GameManager::OnRoundInitialize);
    OnEntry(local, GameState::RoundFinalizing, &GameManager::OnRoundFinalizing);
    OnEntry(local, GameState::RoundFinalized, &GameManager::OnRoundFinalized);
    OnEntry(local, GameState::GameFinalize, &GameManager::OnGameFinalize);
    OnEntry(local, GameState::GameResult, &GameManager::OnGameResult);
    OnEntry(local, GameState::GameResultPushing, &GameManager::OnGameResultPushing);
    OnEntry(local, GameState::GameResultSend, &GameManager::OnGameResultSend);
    OnEntry(local, GameState::GameResultSuccess, &GameManager::OnGameResultSuccess);
}

// Wraps a method without parameters for a subscription that passes the transition.
void GameManager::OnEntry(GameStateController& machine, GameState state, void (GameManager::*reaction)()) {
    machine.WhenEntry(state).Subscribe(this, [this, reaction](const GameTransition&) { (this->*reaction)(); });
}

// Makes a callback that fires the trigger later, for the timers and for the controller's
// finalizing steps.
Engine::Callback<> GameManager::Firing(GameTrigger trigger) {
    return {this, [this, trigger] { _states.UseTrigger(trigger); }};
}

void GameManager::GameSceneIsLoaded() {
    _networkChannel.SetActive(::Common::Network::EventGroupCode::InGame, true);
    // Moves the local player to WaitingAnotherPlayers, which starts the preloading of items and
    // tests the loading barrier.
    _states.UseTrigger(GameTrigger::GameIsLoaded);
}

// The offset is added to the game time before the conversion, so a positive one gives the tick of
// a later moment. The result is narrowed to 16 bits.
uint16_t GameManager::GetGameTick(float offset) const {
    return static_cast<uint16_t>(_sessionController.NetworkTimeManager().TimeToTick(GetGameTime() + offset));
}

// Throws both before Initialize, through Controller, and while the controller has no game timer
// yet.
float GameManager::GetGameTime() const {
    const auto timer = Controller().GameTimer();
    if (!timer) throw Engine::InvalidOperationError("The game has no begin time yet");
    return timer->Time();
}

void GameManager::LateTick() {
    // Rules are polled only in the active stage, so they cannot complete while a round is being
    // prepared or finalized.
    if (_controller && IsLocalIn(GameState::RoundActiveStage)) _roundRulesManager.CheckRules();
}

// Fires the trigger for the local player once each player is either in the given state or out of
// the game. With two players in RoundFinalizedLocal and a third in OutOfGame it passes; with the
// third still in RoundFinalizing it returns false and has to be tried again.
bool GameManager::PassBarrier(GameState everybodyIn, GameTrigger onward) {
    if (!_states.AllInState(everybodyIn, GameState::OutOfGame)) return false;
    _states.UseTrigger(onward);
    return true;
}

void GameManager::OnGameLoadedAny() { PassBarrier(GameState::GameLoaded, GameTrigger::AllIsLoaded); }
void GameManager::OnRoundFinalizedAny() { PassBarrier(GameState::RoundFinalizedLocal, GameTrigger::RoundFinalizedAll); }

void GameManager::OnGameLoadedLocally() { _resourcesPreloadManager.LoadPlayerItems(_sessionController.Users()); }

void GameManager::OnAllLoaded() {
    if (_sessionController.IsMasterClient()) SendGameTimerStart();
    // The begin time may have arrived while the local player was still loading. If it is not known
    // yet, OnRemoteGameBegin goes on from here when it comes.
    if (_gameBeginTime) OnBeginGameTimer();
}

void GameManager::OnBeginGameTimer() {
    _controller->InitGame(*_gameBeginTime);
    // Fired before scheduling, since ReadyToPlay is permitted only from GameReady, the state that
    // this trigger leads to.
    _states.UseTrigger(GameTrigger::GameTimerBegin);
    _controller->GameTimer()->Schedule(UpdateType::LateUpdate, 0, Firing(GameTrigger::ReadyToPlay));
}

void GameManager::OnRoundInitialize(const GameTransition& transition) {
    // The first round is entered by ReadyToPlay and shares the game's begin time, so nothing is
    // sent for it. Later rounds come by InitNewRound, and the master client announces a time for
    // each.
    if (transition.Trigger == GameTrigger::ReadyToPlay) {
        _roundBeginTime = _gameBeginTime;
    } else if (_sessionController.IsMasterClient()) {
        SendRoundTimerStart();
    }
    // Without a time the player stays in RoundInitial until OnRemoteRoundBegin brings one.
    if (_roundBeginTime) BeginRound();
}

// Requires _roundBeginTime to be set. The controller fills in the round's rule, which becomes the
// root before the active stage, where LateTick starts polling it.
void GameManager::BeginRound() {
    std::shared_ptr<SessionModes::Game::GameModeRules::IConditionRule> rule;
    _controller->InitRound(*_roundBeginTime, _roundRulesManager, rule);
    _roundRulesManager.SetRootRule(rule);
    _states.UseTrigger(GameTrigger::PrepareToRound);
    // RoundPrepared is permitted only from RoundPreparing, so PrepareToRound has to be fired
    // before this is scheduled.
    _controller->RoundTimer()->Schedule(UpdateType::LateUpdate, 0, Firing(GameTrigger::RoundPrepared));
}

// The controller decides when its closing work is over; its callback then takes the local player
// to the barrier in RoundFinalizedLocal.
void GameManager::OnRoundFinalizing() { _controller->FinalizeRound(Firing(GameTrigger::RoundFinalized)); }

void GameManager::OnRoundFinalized() {
    // Cleared before the next trigger, or OnRoundInitialize would take the old time for the new
    // round's.
    _roundBeginTime.reset();
    _states.UseTrigger(_controller->NextRound(_gameResultHolder) ? GameTrigger::InitNewRound
                                                                 : GameTrigger::ResultIsKnown);
}

void GameManager::OnGameFinalize() { _controller->FinalizeGame(Firing(GameTrigger::GameFinalized)); }

// Picks a moment slightly ahead, so that the message can reach the others before it. At a network
// time of 100 with a delay of 3, everyone is told 103. It goes to the other clients only, so the
// caller must use the returned value for itself.
double GameManager::AnnounceBeginTime(OpCode timer) {
    const double beginTime = _sessionController.NetworkTimeManager().GetNetTime() + Config().RoundBeginDelay();
    _networkChannel.SendEventToOther(EventCode::GameManager, timer, NetworkBufferWriter::Payload(beginTime), true,
                                     CachingBehaviour::ReplaceRoomCache);
    return beginTime;
}

// The receiving end is OnRemoteTrigger, which replays the trigger on this player's machine there.
// The payload written here must match what OnGameReceived reads.
void GameManager::OnLocalTriggerUse(uint8_t trigger) {
    _networkChannel.SendEventToOther(EventCode::GameManager, OpCode::Trigger, NetworkBufferWriter::Payload(trigger),
                                     true, CachingBehaviour::AddUserCache);
}

void GameManager::OnGameReceived(std::optional<OpCode> opCode, MessagePack::Reader& reader, UserId sender) {
    if (!opCode) throw Engine::InvalidOperationError("The game event has no sub-code");
    // The sub-code decides the payload's type: a trigger, or a begin time as a double. An unknown
    // one ends in the throw below.
    switch (*opCode) {
        case OpCode::Trigger: return OnRemoteTrigger(sender, reader.Read<GameTrigger>());
        case OpCode::GameBeginTimer: return OnRemoteGameBegin(reader.ReadDouble());
        case OpCode::RoundBeginTimer: return OnRemoteRoundBegin(reader.ReadDouble());
    }
    throw Engine::ArgumentOutOfRangeError({}, "opCode");
}

void GameManager::OnRemoteTrigger(UserId sender, GameTrigger trigger) {
    _states.ApplyUserTrigger(sender, trigger);
    // Other triggers test their barriers on entry to a state, but entering OutOfGame has no such
    // reaction, so it is done here.
    if (trigger == GameTrigger::LeftGame) RecheckBarriers();
}

void GameManager::OnRemoteGameBegin(double beginTime) {
    // An infinite or NaN time could never be reached by a timer, so it is dropped and any earlier
    // value stays.
    if (!std::isfinite(beginTime)) return;
    _gameBeginTime = beginTime;
    // If the local player is still loading, the time is just kept, and OnAllLoaded picks it up.
    if (IsLocalIn(GameState::AllLoaded)) OnBeginGameTimer();
}

void GameManager::OnRemoteRoundBegin(double beginTime) {
    if (!std::isfinite(beginTime)) return;
    _roundBeginTime = beginTime;
    // Limited to RoundInitial, since the PrepareToRound trigger fired by BeginRound is permitted
    // only there.
    if (IsLocalIn(GameState::RoundInitial)) BeginRound();
}

// A player who quits is out of the game already, but drops out of the ring of neighbours only now.
void GameManager::OnSessionEnd(UserId user) {
    States::Machine* machine = nullptr;
    // Users without a machine, such as those who are not players, have no part in the barriers.
    if (!_states.TryGetStateMachine(user, machine)) return;
    // A player who quit in the usual way is out already, and OutOfGame is not left by a second
    // LeftGame; the recheck below is still needed.
    if (!machine->IsInState(GameState::OutOfGame)) machine->Fire(GameTrigger::LeftGame);
    RecheckBarriers();
}

// A leaver may be the last one that a barrier was waiting for.
void GameManager::RecheckBarriers() {
    // PassBarrier does not look at where the local player stands, so the state is tested first, to
    // keep its trigger from firing out of place.
    if (IsLocalIn(GameState::WaitingAnotherPlayers)) OnGameLoadedAny();
    if (IsLocalIn(GameState::RoundFinalizedLocal)) OnRoundFinalizedAny();
    OnGameProofAwaiting();
    SendNewNeighborResultAtTheEnd();
    // If the last barrier still holds, a local player waiting at it looks at the neighbour again,
    // since the leaver may have changed who that is.
    if (!PassBarrier(GameState::GameResultSuccess, GameTrigger::AllHandleResult) &&
        IsLocalIn(GameState::GameResultSuccess)) {
        _states.UseTrigger(GameTrigger::CheckNeighborState);
    }
}

// The old master may have left without sending the begin time that everybody is waiting for.
void GameManager::OnMasterPlayerSwitched(UserId, UserId newMaster) {
    // Each client hears of the switch, but only the new master takes over the announcing.
    if (newMaster != _sessionController.LocalPlayerId()) return;
    // Still in GameInitial means that no begin time has been acted on, so the step is run again,
    // this time as master.
    if (IsLocalIn(GameState::GameInitial)) OnAllLoaded();
    if (IsLocalIn(GameState::RoundInitial)) {
        // Comes before BeginRound, which reads the round's begin time and needs it to be set.
        SendRoundTimerStart();
        BeginRound();
    }
    if (IsLocalIn(GameState::GameResult)) _states.UseTrigger(GameTrigger::PushResult);
}

}
