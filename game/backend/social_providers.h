// The backend's contracts for friends, leader boards, statistics and match results.
#pragma once

#include <vector>

#include "game/backend/backend_results.h"
#include "game/backend/user_stats.h"

namespace GameCore::Backend::Friends {

// Follow: this player asked. Await: the other one did.
enum class FriendStatus : std::uint8_t { Follow, Await, Confirmed, Removed };
ENUM_NAMES(FriendStatus, Follow, Await, Confirmed, Removed)

enum class FriendFailedStatus : std::int32_t { Unknown, UsersAlreadyFriends, UserNotFriend };
ENUM_NAMES(FriendFailedStatus, Unknown, UsersAlreadyFriends, UserNotFriend)

struct FriendInfoData {
    void SetFriendStatus(FriendStatus status) { Status = status; }

    std::string Id;
    std::string Name;
    FriendStatus Status = FriendStatus::Follow;
};

class IBackendFriendsProvider {
public:
    virtual ~IBackendFriendsProvider() = default;
    virtual void GetFriendsList(Engine::Callback<const std::vector<FriendInfoData>&> onComplete,
                                BackendApiResponseFailed onError) = 0;
    virtual void SendFriendRequest(const std::string& functionName, const std::string& targetId, DoneCallback success,
                                   BackendApiResponseFailed failed) = 0;
};

}  // namespace GameCore::Backend::Friends

namespace GameCore::Backend::LeaderBoards {

struct LeaderBoardData {
    std::string PlayerId;
    std::string PlayerName;
    std::int32_t Position = 0;  // From 0.
    std::int32_t StatValue = 0;
};

// The rows, valid during the call, and whether the page is the last.
using PageCallback = Engine::Callback<const std::vector<LeaderBoardData>&, bool>;
// The same, after the number of the page.
using OwnPageCallback = Engine::Callback<std::int32_t, const std::vector<LeaderBoardData>&, bool>;

}  // namespace GameCore::Backend::LeaderBoards

namespace GameCore::Backend::GameStatistics::Interfaces {

class IBackendLeaderBoardProvider {
public:
    virtual ~IBackendLeaderBoardProvider() = default;
    virtual void GetLeaderBoards(const std::string& statisticName, std::int32_t page, std::int32_t count,
                                 LeaderBoards::PageCallback success, BackendApiResponseFailed failed) = 0;
    virtual void GetLeaderBoardAroundPlayer(const std::string& statisticName, std::int32_t count,
                                            LeaderBoards::OwnPageCallback success, BackendApiResponseFailed failed) = 0;
};

using StatisticsCallback = Engine::Callback<const BackendData::RequestResults::StatisticsResult&>;

// Each player proves their own result; once all have, each sends the figures of the next in the ring.
class IBackendPlayerStatisticsProvider {
public:
    virtual ~IBackendPlayerStatisticsProvider() = default;
    virtual void RefreshPlayerStatistics(StatisticsCallback success, BackendApiResponseFailed failed) = 0;
    virtual void SendGameResult(const std::string& gameId, const std::string& playerId, const UserStats& stats,
                                DataCallback onComplete, BackendApiResponseFailed failed) = 0;
    // `resultHash` is the proof of the player's figures, `UserStats::ProofHash`.
    virtual void ProofGameResult(const std::string& gameId, const std::string& playerId, const std::string& resultHash,
                                 DataCallback onComplete, BackendApiResponseFailed failed) = 0;
    virtual void DoubleRewards(const std::string& sessionKey, DataCallback onComplete,
                               BackendApiResponseFailed onFailed) = 0;
};

}  // namespace GameCore::Backend::GameStatistics::Interfaces
