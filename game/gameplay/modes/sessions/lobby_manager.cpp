/*
 * Drives a room's waiting phase with one state machine per user and hangs its reactions on the
 * local user's machine. Initialize creates the machines, subscribes, then fires the first trigger.
 * A granted slot leads to the requirement checks, these to the collecting countdown, then to the
 * preparing one, whose end loads the map. Each transition of the local machine goes out as a
 * one-byte trigger for the other clients' copies. Countdown end times come from the master client,
 * and a timer starts once both its state and its time are there.
 */
#include "game/gameplay/modes/sessions/lobby_manager.h"

#include <algorithm>

#include "game/network/core/network_buffer_writer.h"
#include "platform/di/container.h"

namespace GameCore::SessionModes::Implementation::Lobby {

using ::Common::LobbyState;
using ::Common::LobbyTrigger;
using ::Common::Network::EventCode;
using Logging::DebugLog;
using Logging::LogCtg;
using Network::CachingBehaviour;
using Network::UserId;
using Network::Buffers::NetworkBufferWriter;
using SessionModes::Lobby::Interfaces::ILobbyController;
using SessionModes::Lobby::Interfaces::ILobbyManager;

std::shared_ptr<ILobbyManager> LobbyManagerFactory::Create(std::shared_ptr<ILobbyController> controller) {
    // The controller is handed over here; the container supplies the constructor's three other
    // arguments.
    return _container.Instantiate<LobbyManager>(controller);
}

// `_states` gets callbacks to an object that is still being built. That works because it only
// stores them and first calls them from CreateStateFor.
LobbyManager::LobbyManager(Network::Sessions::Interfaces::ISessionController& sessionController,
                           std::shared_ptr<ILobbyController> controller,
                           Network::Interfaces::ICommonEventChannel& networkChannel,
                           Network::Interfaces::ISlotManager& slotManager)
    : _sessionController(sessionController),
      _controller(std::move(controller)),
      _networkChannel(networkChannel),
      _slotManager(slotManager),
      _states(LobbyState::NotInitialized, {this, &LobbyManager::Configure}, {this, &LobbyManager::OnLocalTriggerUse}) {}

// The order matters. The machines come first: OnLocalEntry needs the local state, which throws
// until the local user, who must be among Users(), has a machine, and a trigger received for a
// user without one is dropped. PlaceLocalUser comes last, or its entry reaction and a quick slot
// change would go unheard. A second call does nothing.
void LobbyManager::Initialize() {
    if (_isInitialized) return;
    _readyStatus = _controller->ReadyStatus();
    _controller->ReadyStatusChanged.Add(this, &LobbyManager::OnLocalReadyStatusChanged);
    for (const UserId user : _sessionController.Users()) OnSessionStart(user);

    OnLocalEntry(LobbyState::Initializing, &LobbyManager::OnLocalPlacing);
    OnLocalEntry(LobbyState::Initialized, &LobbyManager::OnInitialized);
    OnLocalEntry(LobbyState::MinReqReached, &LobbyManager::OnMinRequirementReached);
    OnLocalEntry(LobbyState::PreparingToPlay, &LobbyManager::OnGamePreparingToPlayLocal);
    OnLocalEntry(LobbyState::ReqNotReached, &LobbyManager::OnRequirementNotReached);
    OnLocalEntry(LobbyState::GameReady, &LobbyManager::OnGameReady);

    _sessionController.UsersSessionStart.Add(this, &LobbyManager::OnSessionStart);
    _sessionController.UsersSessionEnd.Add(this, &LobbyManager::OnSessionEnd);
    _sessionController.MasterPlayerSwitched.Add(this, &LobbyManager::OnMasterPlayerSwitched);
    _slotManager.SlotChange.Add(this, &LobbyManager::OnSlotChanged);
    _networkChannel.AddHandler(EventCode::LobbyManager, Network::HandlerSystem::ChannelEventHandler<OpCode>::Create(
                                                            this, &LobbyManager::OnLobbyReceived));

    _states.UseTrigger(LobbyTrigger::PlaceLocalUser);
    _isInitialized = true;
}

// Every user's machine has the two checks, so this client looks again whenever anybody gets ready or leaves.
void LobbyManager::Configure(States::Machine& machine) {
    using enum LobbyState;
    using enum LobbyTrigger;
    machine.Configure(NotInitialized).Permit(PlaceLocalUser, Initializing).Permit(LeftGame, OutOfGame);
    // The reentry serves OnMasterPlayerSwitched: repeating PlaceLocalUser enters the state again,
    // so OnLocalPlacing asks for a slot once more.
    machine.Configure(Initializing)
        .PermitReentry(PlaceLocalUser)
        .Permit(LocalUserPlaced, NotReadyToPlay)
        .Permit(LeftGame, OutOfGame);
    // The substates inherit this, so a user can leave from NotReadyToPlay as well as from
    // GameReady.
    machine.Configure(Initialized).Permit(LeftGame, OutOfGame);
    // The requirement triggers are permitted here too, so a user who has not pressed ready is
    // carried along once the requirements are met.
    machine.Configure(NotReadyToPlay)
        .SubstateOf(Initialized)
        .Permit(Ready, ReqNotReached)
        .Permit(ReadyMinReq, MinReqReached)
        .Permit(ReadyMaxReq, PreparingToPlay);
    // Entering a substate from outside enters this state as well, so one check here serves
    // ReqNotReached, MinReqReached and PreparingToPlay. Moves among those do not repeat it.
    machine.Configure(ReadyToPlay)
        .SubstateOf(Initialized)
        .Permit(Unready, Initialized)
        .OnEntry(this, &LobbyManager::CheckLobbyRequirements);
    // ReadyMaxReq is needed here besides in MinReqReached: a check run inside the local machine's
    // own transition tries both triggers before the first one is carried out.
    machine.Configure(ReqNotReached)
        .SubstateOf(ReadyToPlay)
        .Permit(ReadyMinReq, MinReqReached)
        .Permit(ReadyMaxReq, PreparingToPlay);
    machine.Configure(MinReqReached)
        .SubstateOf(ReadyToPlay)
        .Permit(ReadyMaxReq, PreparingToPlay)
        .Permit(AbortReq, ReqNotReached);
    // AbortReq is not permitted from here on, so a player who leaves during the last countdown
    // does not stop it.
    machine.Configure(PreparingToPlay).SubstateOf(ReadyToPlay).Permit(PreparingComplete, GameReady);
    machine.Configure(GameReady).SubstateOf(ReadyToPlay);
    // There is no way out of this state. The check on entry lets a departure send the local
    // machine from MinReqReached back to ReqNotReached.
    machine.Configure(OutOfGame).OnEntry(this, &LobbyManager::CheckLobbyRequirements);
}

// Listens to the local machine alone, unlike the actions in Configure, which run for every user's.
// A superstate can be given too: Initialized is entered by way of NotReadyToPlay.
void LobbyManager::OnLocalEntry(LobbyState state, void (LobbyManager::*reaction)()) {
    _states.LocalState().WhenEntry(state).Subscribe(this,
                                                    [this, reaction](const LobbyTransition&) { (this->*reaction)(); });
}

// Whoever's machine caused the check, the triggers go to the local one. TryUseTrigger skips what
// its state does not permit, so a check during Initializing or after PreparingToPlay changes
// nothing.
void LobbyManager::CheckLobbyRequirements() {
    if (!_controller->CheckMinRequirements()) {
        _states.TryUseTrigger(LobbyTrigger::AbortReq);
        return;
    }
    _states.TryUseTrigger(LobbyTrigger::ReadyMinReq);
    if (_controller->CheckMaxRequirements()) _states.TryUseTrigger(LobbyTrigger::ReadyMaxReq);
}

void LobbyManager::OnLocalPlacing() { _slotManager.RequestFreePlace(_sessionController.LocalPlayerId()); }

// Runs once the slot is granted. A ready status given before that could not move the machine, so
// it is caught up on here.
void LobbyManager::OnInitialized() {
    if (!_readyStatus) return;
    CheckLobbyRequirements();
    _states.TryUseTrigger(LobbyTrigger::Ready);
}

// The master sets the end time before the test, so its countdown starts at once. Another client
// that has no time yet leaves the start to OnRemoteLongTimeStart.
void LobbyManager::OnMinRequirementReached() {
    if (_sessionController.IsMasterClient()) SendLongTimerStart();
    if (_longEndTime) OnMinRequirementReachedLocal();
}

// Needs `_longEndTime` to be set, as both callers make sure. Running out of time fires the same
// trigger as meeting the maximum, so the game goes ahead with those present.
void LobbyManager::OnMinRequirementReachedLocal() {
    _controller->InitCollectTimer(*_longEndTime);
    FireAtEnd(*_controller->FilingTimer(), LobbyTrigger::ReadyMaxReq);
}

void LobbyManager::OnGamePreparingToPlayLocal() {
    if (_sessionController.IsMasterClient()) {
        MasterShortTimerStart();
        if (!_sessionController.TryChangeVisible(false))
            DebugLog::Warning(LogCtg::Lobby, "Try to change visible failed from master.");
    }
    // Done by every client, master or not, and without waiting for the end time.
    FillBots();
    if (_shortEndTime) OnMaxRequirementReachedLocal();
}

void LobbyManager::OnMaxRequirementReachedLocal() {
    _controller->InitPreparing(*_shortEndTime);
    FireAtEnd(*_controller->PreparingTimer(), LobbyTrigger::PreparingComplete);
}

void LobbyManager::OnRequirementNotReached() {
    _controller->ResetTimers();
    // The exchange stands first so that the time is dropped on every client. Behind the master
    // test it would be skipped elsewhere, and an old end time could start the next countdown.
    if (!std::exchange(_longEndTime, std::nullopt) || !_sessionController.IsMasterClient()) return;
    _networkChannel.SendEventToAll(EventCode::LobbyManager, OpCode::LongTimerStart, {}, true,
                                   CachingBehaviour::RemoveRoomCache);
}

void LobbyManager::OnGameReady() { _sessionController.LoadGame(0); }

// Every client deals the bots out alike, and binds only those that fall to it.
void LobbyManager::FillBots() {
    std::vector<UserId> players = _sessionController.Users();
    std::erase_if(players, [this](UserId user) { return !_sessionController.IsRealOnlinePlayer(user); });
    // Users() need not list people in the same order everywhere; sorted ids give each client the
    // same deal without any message.
    std::ranges::sort(players);
    const int playerCount = static_cast<int>(players.size());
    // The limit covers people and bots together. With MaxBotCount 8, MaxPlayers 10 and 3 players,
    // min(8, 10) - 3 = 5 bots are dealt.
    const int botCount = std::min(Config().MaxBotCount(), Config().MaxPlayers()) - playerCount;
    if (botCount < 1) return;

    _sessionController.BotCalculationProvider().CalculateBotItemLvl();
    const UserId localUser = _sessionController.LocalPlayerId();
    for (int number = 1; number <= botCount; ++number) {
        // Bots go round the sorted players. With 3 players and 5 bots, the first binds bots 1 and
        // 4, the second 2 and 5, the third 3.
        if (players[(number - 1) % playerCount] != localUser) continue;
        const UserId bot(Network::UserTag::Bot, number);
        _sessionController.BotManager().BindBot(bot, localUser);
        if (!_slotManager.RequestFreePlace(bot))
            DebugLog::WarningFormat(LogCtg::Lobby, "Can`t request free place for bot {0}", bot);
    }
}

void LobbyManager::SendLongTimerStart() {
    _longEndTime = AnnounceEndTime(OpCode::LongTimerStart, Config().MinReqTimer());
}
void LobbyManager::MasterShortTimerStart() {
    _shortEndTime = AnnounceEndTime(OpCode::ShortTimerInit, Config().MaxReqTimer());
}

// Sends the moment of the end, not the length, so a delayed message does not shift it: at net time
// 120 with 30 seconds the payload is 150, and a client that reads it at 120.4 has 29.6 left. The
// sender gets no copy, so the caller must store the result.
double LobbyManager::AnnounceEndTime(OpCode countdown, float seconds) {
    const double endTime = _sessionController.NetworkTimeManager().GetNetTime() + seconds;
    _networkChannel.SendEventToOther(EventCode::LobbyManager, countdown, NetworkBufferWriter::Payload(endTime), true,
                                     CachingBehaviour::ReplaceRoomCache);
    return endTime;
}

// Uses UseTrigger, so an end that comes when the local state no longer permits the trigger changes
// nothing but is logged.
void LobbyManager::FireAtEnd(Network::NetworkTime::ITimer& countdown, LobbyTrigger trigger) {
    countdown.Schedule(Utilities::TaskSchedulers::UpdateType::LateUpdate, 0,
                       {this, [this, trigger] { _states.UseTrigger(trigger); }});
}

// Called only for transitions that take place, so a refused trigger is never sent.
void LobbyManager::OnLocalTriggerUse(uint8_t trigger) {
    _networkChannel.SendEventToOther(EventCode::LobbyManager, OpCode::Trigger, NetworkBufferWriter::Payload(trigger),
                                     true, CachingBehaviour::AddUserCache);
}

void LobbyManager::OnLobbyReceived(std::optional<OpCode> opCode, MessagePack::Reader& reader, UserId sender) {
    if (!opCode) throw Engine::InvalidOperationError("The lobby event has no sub-code");
    switch (*opCode) {
        // Applied to the sender's machine, so a message moves no user but the one who sent it.
        case OpCode::Trigger: return _states.ApplyUserTrigger(sender, reader.Read<LobbyTrigger>());
        case OpCode::LongTimerStart: return OnRemoteLongTimeStart(reader.ReadDouble());
        case OpCode::ShortTimerInit: return OnRemoteShortTimerStart(reader.ReadDouble());
    }
    throw Engine::ArgumentOutOfRangeError({}, "opCode");
}

void LobbyManager::OnRemoteLongTimeStart(double endTime) {
    // NaN or infinity gives no usable end, so the message is dropped and an earlier time stays.
    if (!std::isfinite(endTime)) return;
    _longEndTime = endTime;
    if (IsLocalIn(LobbyState::MinReqReached)) OnMinRequirementReachedLocal();
}

void LobbyManager::OnRemoteShortTimerStart(double endTime) {
    if (!std::isfinite(endTime)) return;
    _shortEndTime = endTime;
    if (IsLocalIn(LobbyState::PreparingToPlay)) OnMaxRequirementReachedLocal();
}

void LobbyManager::OnSessionStart(UserId user) {
    _controller->BeginSession(user, _states.CreateStateFor(user, user == _sessionController.LocalPlayerId()));
}

// Each client does this to its own copy of the leaver's machine. Nothing is sent, since only the
// local machine's transitions are.
void LobbyManager::OnSessionEnd(UserId user) {
    States::Machine* machine = nullptr;
    if (_states.TryGetStateMachine(user, machine)) machine->Fire(LobbyTrigger::LeftGame);
}

// Slots of other users and of bots are passed over; their owners report their own progress.
void LobbyManager::OnSlotChanged(Network::SlotId, UserId user) {
    if (user == _sessionController.LocalPlayerId()) _states.UseTrigger(LobbyTrigger::LocalUserPlaced);
}

// The old master may have left before answering a request for a place, or before sending a countdown.
void LobbyManager::OnMasterPlayerSwitched(UserId, UserId newMaster) {
    if (IsLocalIn(LobbyState::Initializing)) _states.UseTrigger(LobbyTrigger::PlaceLocalUser);
    if (newMaster != _sessionController.LocalPlayerId()) return;

    // A countdown that the old master had already announced keeps its end; only a missing one is
    // made up for.
    if (IsLocalIn(LobbyState::MinReqReached) && !_longEndTime) OnMinRequirementReached();
    if (!IsLocalIn(LobbyState::PreparingToPlay)) return;
    if (_sessionController.IsVisible()) _sessionController.TryChangeVisible(false);
    if (_shortEndTime) return;
    MasterShortTimerStart();
    OnMaxRequirementReachedLocal();
}

void LobbyManager::OnLocalReadyStatusChanged(bool ready) {
    _readyStatus = ready;
    // Compares with the state, not with the last status: a user already carried into MinReqReached
    // counts as ready, so getting ready then fires nothing.
    if (ready != IsLocalIn(LobbyState::ReadyToPlay))
        _states.UseTrigger(ready ? LobbyTrigger::Ready : LobbyTrigger::Unready);
}

}
