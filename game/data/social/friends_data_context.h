// The player's friends, sorted by name, and the requests that change them. What the player has asked for since the
// last list is laid over the next one, which the backend may have made before it heard.
#pragma once

#include <map>

#include "game/backend/services/push_hub_manager.h"
#include "game/backend/social_providers.h"
#include "game/data/data_context.h"

namespace GameCore::DataContexts {

class IUserDataContext;
namespace Rewards {
class IDailyRewardsDataContext;
}

using FriendCalled = Engine::Event<const PushHub::FriendNotificationData&>;

// The outcome of a request goes to the caller's callbacks, while the events tell all other
// listeners about changes to the list.
class IFriendsDataContext : public virtual IDataContext {
public:
    using FriendList = std::vector<Backend::Friends::FriendInfoData>;
    using Refused = Engine::Callback<Backend::Friends::FriendFailedStatus>;

    // Somebody waits for this player's answer.
    virtual bool HasFollowers() const = 0;
    // The seconds between refreshes while they are switched on.
    virtual float LimitRefreshTime() const = 0;
    // Appends.
    virtual void FillFriendList(FriendList& list) const = 0;
    // Switching on also makes a fetch due at once, even if refreshing was on already.
    virtual void SetRefreshState(bool state) = 0;
    // Used when the next countdown starts; one that is running keeps its length. Initialization
    // sets the limit to 0, so a value set earlier is lost.
    virtual void SetLimitRefreshTime(float limitRefreshTime) = 0;
    // Does nothing while a fetch is under way. The answer comes through UpdateFriendsComplete or
    // UpdateFriendsFailed.
    virtual void ForceRefresh() = 0;
    // If the target already has a pending status, failed is called before this returns and nothing
    // is sent.
    virtual void FollowRequest(const std::string& targetId, Engine::Callback<> success, Refused failed) = 0;
    // Refused at once if the pending status is anything but Await.
    virtual void ConfirmRequest(const std::string& targetId, Engine::Callback<> success, Refused failed) = 0;
    virtual void RefuseRequest(const std::string& targetId, Engine::Callback<> success, Refused failed) = 0;

    // Raised after the pending statuses are laid over and the list is sorted.
    Engine::Event<const FriendList&> UpdateFriendsComplete;
    // Raised when a confirmation or refusal is sent, and again if it fails, provided the friend is
    // in the list.
    Engine::Event<const Backend::Friends::FriendInfoData&> UpdateExistingFriend;
    // Raised for a failed follow, confirmation or refusal as well as for a failed fetch.
    Engine::Event<> UpdateFriendsFailed;
    // Raised from a push message. The list itself changes only with the next fetch.
    FriendCalled FriendFollowed;
};

}

namespace GameLayer::DataContexts {

// Initialization waits for the user and the daily rewards before the first fetch.
class FriendsDataContext final : public GameCore::DataContexts::DataContextBase,
                                 public GameCore::DataContexts::IFriendsDataContext {
public:
    static constexpr const char* FriendFollowRequest = "FriendFollowRequest";
    static constexpr const char* FriendConfirmRequest = "FriendConfirmRequest";
    static constexpr const char* FriendRefuseRequest = "FriendRefuseRequest";
    // Push messages with a different status are ignored.
    static constexpr const char* FollowStatusKey = "follow";

    FriendsDataContext(GameCore::Backend::Friends::IBackendFriendsProvider& provider,
                       GameCore::DataContexts::IUserDataContext& user,
                       GameCore::DataContexts::Rewards::IDailyRewardsDataContext& dailyRewards,
                       GameCore::PushHub::INotificationEventProvider& notifications)
        : _provider(provider), _user(user), _dailyRewards(dailyRewards), _notifications(notifications) {}

    bool HasFollowers() const override;
    float LimitRefreshTime() const override { return _limitRefreshTime; }
    // The statuses are those of the last list. A confirmation or refusal sent since then is not
    // included.
    void FillFriendList(FriendList& list) const override { list.insert(list.end(), _friends.begin(), _friends.end()); }
    void SetRefreshState(bool state) override;
    void SetLimitRefreshTime(float limitRefreshTime) override { _limitRefreshTime = limitRefreshTime; }
    void ForceRefresh() override;
    void FollowRequest(const std::string& targetId, Engine::Callback<> success, Refused failed) override;
    void ConfirmRequest(const std::string& targetId, Engine::Callback<> success, Refused failed) override;
    void RefuseRequest(const std::string& targetId, Engine::Callback<> success, Refused failed) override;

private:
    using FriendStatus = GameCore::Backend::Friends::FriendStatus;

    std::string ContextNamePath() const override { return "DATA_CONTEXT/FRIENDS_NAME"; }
    void OnReset() override;
    Engine::Routine OnInitializeProcess() override;

    void Send(const char* function, std::string targetId, FriendStatus status, Engine::Callback<> success,
              Refused failed);
    // Empty if the player has asked nothing about this id since the last list.
    std::optional<FriendStatus> PendingStatus(const std::string& id) const;
    // An empty status removes the record, so the status from the list shows again.
    void SetPendingStatus(const std::string& id, std::optional<FriendStatus> status);
    void ReportFriend(const std::string& id);
    void OnFriendList(const FriendList& received);
    void OnError(GameCore::Backend::BackendResponseType type, GameCore::Backend::BackendError code);
    void RefreshWhenDue();

    GameCore::Backend::Friends::IBackendFriendsProvider& _provider;
    GameCore::DataContexts::IUserDataContext& _user;
    GameCore::DataContexts::Rewards::IDailyRewardsDataContext& _dailyRewards;
    GameCore::PushHub::INotificationEventProvider& _notifications;

    FriendList _friends;
    // By friend id. Cleared whenever a list arrives, so an entry covers one list at most.
    std::map<std::string, FriendStatus> _pendingStatuses;
    bool _busy = false;
    bool _refreshEnabled = false;
    // Seconds until the next fetch. It stands still while refreshing is off.
    float _countdown = 0;
    float _limitRefreshTime = 0;
};

}
