/*
 * Opens and closes the game session and decides whether the backend's record of the last match may
 * be shown to the player. Opening a session stores its id, and this id outlives the session so
 * that the result can be asked for afterwards. Loading and doubling both send a request whose
 * answer goes through ReadRecord into Conclude, which stores the record and raises
 * GameResultApproved, or raises GameResultRejected. A failed request raises GameResultFailed
 * instead and leaves the stored record as it was.
 */
#include "game/network/session/session_data_context_impl.h"

#include "game/backend/account_providers.h"
#include "game/backend/social_providers.h"
#include "game/core/logging/debug_log.h"
#include "platform/base/json/records.h"
#include "platform/base/loop.h"
#include "platform/base/text.h"

namespace GameCore::Network::Sessions::Implementation {

using Logging::DebugLog;
using Logging::LogCtg;

// The controller and the id are stored before Initialize and SessionOpen run, so code called from
// either already sees the new session here.
void SessionDataContext::InitializeSession(const std::string& modeKey,
                                           std::shared_ptr<Interfaces::ISessionController> session) {
    _sessionController = session;
    _lastGameSessionKey = session->SessionId();
    session->Initialize(modeKey);
    SessionOpen(*session);
}

// Without a session this does nothing, so a second call is harmless. HasActiveSession stays true
// through Dispose and SessionClose, because the field is emptied only when `forget` leaves scope,
// and that happens even if one of them throws.
void SessionDataContext::DisposeSession() {
    const auto session = _sessionController;
    if (!session) return;
    const Engine::Finally forget(this,
                                 [&] { Engine::Loop::ReleaseAtFrameEnd(std::exchange(_sessionController, nullptr)); });
    session->Dispose();
    SessionClose(*session);
}

// The argument is overwritten in both cases: without an approved record it becomes a default
// LastGameData, not what the caller passed in.
bool SessionDataContext::TryGetValidGame(LastGameData& lastGameData) const {
    lastGameData = _lastData.value_or(LastGameData());
    return _lastData.has_value();
}

bool SessionDataContext::TryGetValidStatistics(GameStatisticsData& lastGameStatistics) const {
    lastGameStatistics = _lastStatistics.value_or(GameStatisticsData());
    return _lastStatistics.has_value();
}

void SessionDataContext::LoadLastGameRequest() {
    if (_lastGameSessionKey.empty()) return GameResultRejected();
    _dataLoader.LoadUserReadOnlyData(LastGameKey, {this, &SessionDataContext::OnLastGameLoaded},
                                     FailingWith("Last Game data not exist"));
}

// Needs an approved record that is not yet doubled; otherwise it is rejected without a request.
void SessionDataContext::DoubleRewardsRequest() {
    if (_lastGameSessionKey.empty() || !_lastData) return Reject("Last Game Result data not valid");
    if (_lastData->Rewards.Doubled) return Reject("Last Game Result already doubled");
    _statisticsProvider.DoubleRewards(_lastData->SessionKey, {this, &SessionDataContext::OnRewardsDoubled},
                                      FailingWith("Double Rewards data failed"));
}

void SessionDataContext::OnLastGameLoaded(const std::string& text, Backend::ResultCode code) {
    std::optional<LastGameData> record = ReadRecord(text, code);
    // A record approved once is not approved again by a load: the first answer for session A
    // passes, a second one for A is rejected. This has to be worked out before `record` is moved
    // from.
    const bool wasShown = record && _lastData && _lastData->SessionKey == record->SessionKey;
    Conclude(wasShown ? std::nullopt : std::move(record));
}

auto SessionDataContext::ReadRecord(const std::string& text, Backend::ResultCode code) const
    -> std::optional<LastGameData> {
    if (code != Backend::ResultCode::Success) return std::nullopt;
    if (Engine::IsBlank(text)) {
        DebugLog::Warning(LogCtg::BackEnd, "Last Game data does not exist");
        return std::nullopt;
    }
    try {
        std::optional<LastGameData> record = Json::Deserialize<LastGameData>(text);
        // A record of another session falls through to the empty result without a warning.
        if (record && record->SessionKey == _lastGameSessionKey) return record;
    } catch (const Json::Error&) {
        DebugLog::Warning(LogCtg::BackEnd, "Last Game Result data not valid");
    }
    return std::nullopt;
}

void SessionDataContext::Conclude(std::optional<LastGameData> accepted) {
    if (!accepted) return GameResultRejected();
    // Stored before the event, so a listener can read the record through TryGetValidGame. A
    // rejection leaves both the old record and the unseen flag alone.
    _lastData = std::move(accepted);
    _isLastResultUnseen = false;
    GameResultApproved();
}

void SessionDataContext::Reject(std::string_view warning) {
    DebugLog::Warning(LogCtg::BackEnd, warning);
    GameResultRejected();
}

Backend::BackendApiResponseFailed SessionDataContext::FailingWith(const char* warning) {
    return {this, [this, warning](Backend::BackendResponseType, Backend::BackendError) {
                GameResultFailed();
                DebugLog::Warning(LogCtg::BackEnd, warning);
            }};
}

}
