// Holds the current session, and checks the backend's record of the last match against the last session's id.
#pragma once

#include <optional>

#include "game/backend/backend_results.h"
#include "game/data/last_game_data.h"
#include "game/network/session/game_statistics_data.h"
#include "game/network/session/session_data_context.h"

namespace GameCore::Backend::Account {
class IBackendDataLoadProvider;
}
namespace GameCore::Backend::GameStatistics::Interfaces {
class IBackendPlayerStatisticsProvider;
}

namespace GameCore::Network::Sessions::Implementation {

// Serves the lobby and the game side from one object, so both see the same session, id and
// results. The approved record and the statistics are kept apart: either can be present without
// the other, and neither is cleared when a session opens or closes.
class SessionDataContext final : public Engine::Tracked,
                                 public Interfaces::ISessionLobbyContext,
                                 public Interfaces::IGameSessionDataContext {
public:
    using LastGameData = DataContexts::GameResult::LastGameData;

    // The key under which LoadLastGameRequest asks for the record.
    static constexpr const char* LastGameKey = "LastGame";

    SessionDataContext(Backend::Account::IBackendDataLoadProvider& dataLoader,
                       Backend::GameStatistics::Interfaces::IBackendPlayerStatisticsProvider& statisticsProvider)
        : _dataLoader(dataLoader), _statisticsProvider(statisticsProvider) {}

    void InitializeSession(const std::string& modeKey,
                           std::shared_ptr<Interfaces::ISessionController> session) override;
    void DisposeSession() override;
    // Hands out a reference without a share in ownership; it is null when no session is open.
    Engine::Ref<Interfaces::ISessionController> SessionController() const override { return _sessionController.get(); }
    bool HasActiveSession() const override { return _sessionController != nullptr; }

    const std::string& LastGameSessionKey() const override { return _lastGameSessionKey; }
    bool TryGetValidGame(LastGameData& lastGameData) const override;
    bool TryGetValidStatistics(GameStatisticsData& lastGameStatistics) const override;
    void LoadLastGameRequest() override;
    void DoubleRewardsRequest() override;
    // Replaces the statistics of the match before and marks the result unseen, until Conclude
    // approves a record or TakeUnpaidResult clears the mark.
    void WriteLastGameStatistics(GameStatisticsData gameStatistics) override {
        _lastStatistics = std::move(gameStatistics);
        _isLastResultUnseen = true;
    }
    // Reads and clears in one step, so after one write the first call gives true and the next
    // gives false.
    bool TakeUnpaidResult() override { return std::exchange(_isLastResultUnseen, false); }

private:
    // Nothing unless the answer is a record of the last session.
    std::optional<LastGameData> ReadRecord(const std::string& text, Backend::ResultCode code) const;
    void OnLastGameLoaded(const std::string& text, Backend::ResultCode code);
    // Skips the already-shown check of OnLastGameLoaded, since the doubled record carries the same
    // session key as the one it replaces. An answer that comes after a session with another id has
    // opened is rejected by ReadRecord.
    void OnRewardsDoubled(const std::string& text, Backend::ResultCode code) { Conclude(ReadRecord(text, code)); }
    void Conclude(std::optional<LastGameData> accepted);
    void Reject(std::string_view warning);
    Backend::BackendApiResponseFailed FailingWith(const char* warning);

    // Both providers are held by reference and must outlive this object.
    Backend::Account::IBackendDataLoadProvider& _dataLoader;
    Backend::GameStatistics::Interfaces::IBackendPlayerStatisticsProvider& _statisticsProvider;
    std::shared_ptr<Interfaces::ISessionController> _sessionController;
    // Empty until the first session opens, and both requests are rejected while it is.
    std::string _lastGameSessionKey;
    std::optional<LastGameData> _lastData;
    std::optional<GameStatisticsData> _lastStatistics;
    // Neither an approved record nor the statistics alone have been shown for the last match.
    bool _isLastResultUnseen = false;
};

}
