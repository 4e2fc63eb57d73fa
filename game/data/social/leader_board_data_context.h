// The backend's leader boards, one for each statistic. It holds nothing.
#pragma once

#include "game/backend/social_providers.h"
#include "game/data/account/user_data_context.h"

namespace GameCore::DataContexts {

// Both queries answer through callbacks. As nothing is cached, calling again asks the provider
// again.
class ILeaderBoardDataContext : public virtual IDataContext {
public:
    virtual void GetStatistic(ContextData::PlayerStatisticType type, int page, int count,
                              Backend::LeaderBoards::PageCallback success,
                              Backend::BackendApiResponseFailed failed) = 0;
    // Takes no page, since the player's own place decides which part of the board is returned.
    virtual void GetStatisticAroundPlayer(ContextData::PlayerStatisticType type, int count,
                                          Backend::LeaderBoards::OwnPageCallback success,
                                          Backend::BackendApiResponseFailed failed) = 0;
};

}

namespace GameLayer::DataContexts {

// Turns a statistic into the name of its board and hands the rest to the provider.
class LeaderBoardDataContext final : public GameCore::DataContexts::DataContextBase,
                                     public GameCore::DataContexts::ILeaderBoardDataContext {
public:
    explicit LeaderBoardDataContext(
        GameCore::Backend::GameStatistics::Interfaces::IBackendLeaderBoardProvider& provider)
        : _provider(provider) {}

    void GetStatistic(GameCore::DataContexts::ContextData::PlayerStatisticType type, int page, int count,
                      GameCore::Backend::LeaderBoards::PageCallback success,
                      GameCore::Backend::BackendApiResponseFailed failed) override {
        // The enumerator's name is the board's key, so renaming a PlayerStatisticType value would
        // ask for a different board. Page and count pass through unchecked, which leaves their
        // limits to the provider.
        _provider.GetLeaderBoards(Engine::EnumName(type), page, count, success, failed);
    }

    void GetStatisticAroundPlayer(GameCore::DataContexts::ContextData::PlayerStatisticType type, int count,
                                  GameCore::Backend::LeaderBoards::OwnPageCallback success,
                                  GameCore::Backend::BackendApiResponseFailed failed) override {
        // Uses the same key as GetStatistic, so both read the same board for one type.
        _provider.GetLeaderBoardAroundPlayer(Engine::EnumName(type), count, success, failed);
    }

private:
    std::string ContextNamePath() const override { return "DATA_CONTEXT/LEADER_BOARD_NAME"; }
    // There is nothing to load beforehand, so the routine finishes at once.
    Engine::Routine OnInitializeProcess() override { co_return; }

    // Not owned; it must outlive this context.
    GameCore::Backend::GameStatistics::Interfaces::IBackendLeaderBoardProvider& _provider;
};

}
