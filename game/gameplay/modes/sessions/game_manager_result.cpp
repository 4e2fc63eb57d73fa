// The result road. Each record reaches the backend twice: as a hash from its own player, and in full from that player's
// predecessor in the ring.
#include "game/backend/services/ads/ads_manager.h"
#include "game/backend/social_providers.h"
#include "game/gameplay/modes/sessions/game_manager.h"
#include "game/gameplay/modes/sessions/game_result_holder.h"
#include "platform/base/log.h"

namespace GameCore::SessionModes::Implementation::Game {

using ::Common::GameState;
using ::Common::GameTrigger;
using Network::UserId;

namespace {

Backend::DataCallback WhateverTheAnswer(Engine::Callback<> next) {
    return {next.GetOwner(), [next](const std::string&, Backend::ResultCode) { next(); }};
}

// Nothing is tried again: the others wait for this player until it leaves.
Backend::BackendApiResponseFailed LoggingFailure(Engine::Owner owner, const char* message) {
    return {std::move(owner), [message](Backend::BackendResponseType type, Backend::BackendError code) {
                Logging::DebugLog::ErrorFormat(Logging::LogCtg::BackEnd, message, type, code);
            }};
}

}

void GameManager::ConfigureResult(States::Machine& machine) {
    using enum GameState;
    machine.Configure(GameFinalized).SubstateOf(AllLoaded);
    machine.Configure(GameResult).SubstateOf(GameFinalized).Permit(GameTrigger::PushResult, GameResultPushing);
    machine.Configure(GameResultPushing)
        .SubstateOf(GameFinalized)
        .Permit(GameTrigger::ResultHandled, GameProofAwaiting);
    machine.Configure(GameProofAwaiting)
        .SubstateOf(GameFinalized)
        .Permit(GameTrigger::SendNeighborResult, GameResultSend);
    machine.Configure(GameResultSend)
        .SubstateOf(GameFinalized)
        .Permit(GameTrigger::GameResultReceived, GameResultSuccess);
    machine.Configure(GameResultSuccess)
        .SubstateOf(GameFinalized)
        .Permit(GameTrigger::AllHandleResult, GameIsEnd)
        .Permit(GameTrigger::ResendNeighborResult, GameResultSend)
        .PermitReentry(GameTrigger::CheckNeighborState)
        .OnEntry(this, &GameManager::OnGameResultSuccessAny);
    machine.Configure(GameIsEnd).SubstateOf(Initialized);
}

void GameManager::OnGameResult() {
    _gameResultHolder.RecalculateUserResults(true);
    _states.UseTrigger(GameTrigger::PushResult);
}

void GameManager::OnGameResultPushing() {
    const UserId localUser = _sessionController.LocalPlayerId();
    const auto* stats = _gameResultHolder.CollectedUserStats().Find(localUser);
    if (!stats) return;
    _backendProvider.ProofGameResult(_sessionController.SessionId(), AccountText(localUser), stats->ProofHash(),
                                     WhateverTheAnswer(Firing(GameTrigger::ResultHandled)),
                                     LoggingFailure(this, "GameResultHash || Error: {0} | Code: {1}"));
}

void GameManager::OnGameProofAwaiting() { PassBarrier(GameState::GameProofAwaiting, GameTrigger::SendNeighborResult); }

void GameManager::OnGameResultSend() {
    _adsManager.RequestAdPreload(Ads::AdConfigType::DoubleReward);
    SendNeighborResult(WhateverTheAnswer(Firing(GameTrigger::GameResultReceived)));
}

void GameManager::SendNeighborResult(Backend::DataCallback onSent) {
    _actualNeighbor = FindNeighbor();
    const auto* stats = _gameResultHolder.CollectedUserStats().Find(_actualNeighbor);
    if (!stats) throw Engine::InvalidOperationError("User " + AccountText(_actualNeighbor) + " has not state");
    _backendProvider.SendGameResult(_sessionController.SessionId(), AccountText(_actualNeighbor), *stats,
                                    std::move(onSent), LoggingFailure(this, "GameResult || Error: {0} | Code: {1}"));
}

// The road is about to end for everybody, so a resend through `GameResultSend` would come too late. A neighbour who
// changed since this player sent its record may be one whose predecessor left before it sent theirs: the record goes
// now, and nobody waits for the answer.
void GameManager::SendNewNeighborResultAtTheEnd() {
    if (!IsLocalIn(GameState::GameResultSuccess) ||
        !_states.AllInState(GameState::GameResultSuccess, GameState::OutOfGame))
        return;
    if (FindNeighbor() == _actualNeighbor) return;
    // Whatever it meets, the road still ends.
    Engine::Guarded([this] { SendNeighborResult({this, [](const std::string&, Backend::ResultCode) {}}); });
}

void GameManager::OnGameResultSuccessAny() {
    SendNewNeighborResultAtTheEnd();
    PassBarrier(GameState::GameResultSuccess, GameTrigger::AllHandleResult);
}

void GameManager::OnGameResultSuccess() {
    if (FindNeighbor() != _actualNeighbor) _states.UseTrigger(GameTrigger::ResendNeighborResult);
}

UserId GameManager::FindNeighbor() const {
    return _sessionController.GetNextNeighbourPlayer(_sessionController.LocalPlayerId(), [this](UserId user) {
        return _sessionController.IsRealOnlinePlayer(user);
    });
}

std::string GameManager::AccountText(UserId user) const {
    return Engine::ToText(_sessionController.GetAccountId(user), "X");
}

}
