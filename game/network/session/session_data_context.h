// For what outlives a session: the way to the current one, and what is known of the last match.
#pragma once

#include <memory>

#include "game/network/session/session_controller.h"

namespace GameCore::DataContexts::GameResult {
struct LastGameData;
}

namespace GameCore::Network::Sessions {

struct GameStatisticsData;

namespace Interfaces {

class ISessionDataContext {
public:
    virtual ~ISessionDataContext() = default;

    Engine::Event<Network::Interfaces::ISession&> SessionOpen;
    Engine::Event<Network::Interfaces::ISession&> SessionClose;

    // False outside a room.
    virtual Engine::Ref<ISessionController> SessionController() const = 0;
    virtual bool HasActiveSession() const = 0;
};

class ISessionLobbyContext : public virtual ISessionDataContext {
public:
    virtual void InitializeSession(const std::string& modeKey, std::shared_ptr<ISessionController> session) = 0;
    virtual void DisposeSession() = 0;
};

class IGameSessionDataContext : public virtual ISessionDataContext {
public:
    // Each of the two requests ends in exactly one of these.
    Engine::Event<> GameResultApproved;
    Engine::Event<> GameResultRejected;
    Engine::Event<> GameResultFailed;

    // The id of the session that started last, which stays after it ends.
    virtual const std::string& LastGameSessionKey() const = 0;
    virtual bool TryGetValidGame(DataContexts::GameResult::LastGameData& lastGameData) const = 0;
    virtual bool TryGetValidStatistics(GameStatisticsData& lastGameStatistics) const = 0;
    // The backend's record of that session is approved once; asking again is rejected.
    virtual void LoadLastGameRequest() = 0;
    virtual void DoubleRewardsRequest() = 0;
    virtual void WriteLastGameStatistics(GameStatisticsData gameStatistics) = 0;
    // True once for a match whose statistics were written and whose backend record was never approved: its report was
    // refused, or never arrived, and only the statistics can show how it went.
    virtual bool TakeUnpaidResult() = 0;
};

}

}
