/*
 * Keeps the friend list current and sends the player's requests. The list is fetched once during
 * initialization and then, while refreshing is on, again each time a countdown runs out. A request
 * first records a pending status, which is laid over the next list received and then forgotten.
 * Results reach the callers through callbacks and everyone else through events.
 */
#include "game/data/social/friends_data_context.h"

#include <algorithm>

#include "game/core/logging/debug_log.h"
#include "game/data/account/user_data_context.h"
#include "game/data/rewards/daily_rewards_data_context.h"
#include "platform/base/clock.h"
#include "platform/base/loop.h"
#include "platform/base/text.h"

namespace GameLayer::DataContexts {

using namespace GameCore::Backend;
using namespace GameCore::Backend::Friends;
using namespace GameCore::Logging;

void FriendsDataContext::OnReset() {
    _pendingStatuses.clear();
    _friends.clear();
    // A fetch cut off by the reset may never report back, and a flag left set would block each
    // later ForceRefresh.
    _busy = false;
}

Engine::Routine FriendsDataContext::OnInitializeProcess() {
    co_await WaitFor(_user);
    co_await WaitFor(_dailyRewards);
    // The loop below ends on failure too, since OnError clears the flag, so initialization can
    // finish with an empty list.
    ForceRefresh();
    while (_busy) co_await Engine::NextFrame();

    _limitRefreshTime = 0;
    _refreshEnabled = false;
    Engine::Loop::On(Engine::Phase::Update, UntilReset(), [this] { RefreshWhenDue(); });
    _notifications.FriendMessageReceived.Add(UntilReset(),
                                             [this](const GameCore::PushHub::FriendNotificationData& message) {
                                                 if (message.Status == FollowStatusKey) FriendFollowed(message);
                                             });
}

bool FriendsDataContext::HasFollowers() const {
    // Looks at the list as last received. An answer given since then counts only once the next
    // list has come.
    return std::ranges::count(_friends, FriendStatus::Await, &FriendInfoData::Status) > 0;
}

void FriendsDataContext::SetRefreshState(bool state) {
    _refreshEnabled = state;
    // Makes the next update fetch at once instead of waiting out an old countdown.
    if (state) _countdown = 0;
}

void FriendsDataContext::RefreshWhenDue() {
    if (!_refreshEnabled) return;
    if (_countdown > 0) {
        _countdown -= Engine::Time::Delta();
        return;
    }
    ForceRefresh();
    // The wait starts when the request is sent, not when it is answered. With a limit of 0 a fetch
    // is tried on each update, and the busy flag holds it to one at a time.
    _countdown = _limitRefreshTime;
}

void FriendsDataContext::ForceRefresh() {
    if (std::exchange(_busy, true)) return;
    _provider.GetFriendsList({UntilReset(), [this](const FriendList& list) { OnFriendList(list); }},
                             {this, &FriendsDataContext::OnError});
}

void FriendsDataContext::OnFriendList(const FriendList& received) {
    _friends = received;
    // If the backend still says Await but the player has confirmed, the entry becomes Confirmed.
    for (FriendInfoData& entry : _friends) entry.SetFriendStatus(PendingStatus(entry.Id).value_or(entry.Status));
    _pendingStatuses.clear();
    // Case is ignored, and the stable sort leaves names that differ only in case in the order
    // received.
    std::ranges::stable_sort(_friends, {}, [](const FriendInfoData& entry) { return Engine::ToLower(entry.Name); });
    // Cleared before the event, so that a listener may ask for a refresh.
    _busy = false;
    // Listeners get a copy, which stays unchanged even if _friends is replaced while they run.
    UpdateFriendsComplete(FriendList(_friends));
}

void FriendsDataContext::OnError(BackendResponseType type, BackendError code) {
    _busy = false;
    UpdateFriendsFailed();
    DebugLog::ErrorFormat(LogCtg::BackEnd, "{0} || {1}", type, code);
}

void FriendsDataContext::FollowRequest(const std::string& targetId, Engine::Callback<> success, Refused failed) {
    // Any pending status stops a follow, a removal included, until the next list clears it.
    if (PendingStatus(targetId)) return failed(FriendFailedStatus::UsersAlreadyFriends);
    Send(FriendFollowRequest, targetId, FriendStatus::Follow, success, failed);
}

void FriendsDataContext::ConfirmRequest(const std::string& targetId, Engine::Callback<> success, Refused failed) {
    // No pending status counts as Await, so a first confirmation goes through.
    if (PendingStatus(targetId).value_or(FriendStatus::Await) != FriendStatus::Await)
        return failed(FriendFailedStatus::UsersAlreadyFriends);
    Send(FriendConfirmRequest, targetId, FriendStatus::Confirmed, success, failed);
}

void FriendsDataContext::RefuseRequest(const std::string& targetId, Engine::Callback<> success, Refused failed) {
    // An empty optional never equals Removed, so only a repeated refusal stops here.
    if (PendingStatus(targetId) == FriendStatus::Removed) return failed(FriendFailedStatus::UserNotFriend);
    Send(FriendRefuseRequest, targetId, FriendStatus::Removed, success, failed);
}

// The new status shows at once, and is taken back if the request fails.
void FriendsDataContext::Send(const char* function, std::string targetId, FriendStatus status,
                              Engine::Callback<> success, Refused failed) {
    const bool follows = status == FriendStatus::Follow;
    // The earlier status is captured before the new one is set. Refusing someone with a pending
    // Follow and failing thus brings Follow back.
    const auto refused = [=, this, before = PendingStatus(targetId)](BackendResponseType type, BackendError code) {
        // If a newer request or list has replaced the status meanwhile, that later state is left
        // alone.
        if (PendingStatus(targetId) == status) SetPendingStatus(targetId, before);
        if (!follows) ReportFriend(targetId);
        OnError(type, code);
        if (!follows) return failed(FriendFailedStatus::UserNotFriend);
        failed(code == BackendError::UsersAlreadyFriends ? FriendFailedStatus::UsersAlreadyFriends
                                                         : FriendFailedStatus::Unknown);
    };
    // Set before the report, which reads it, and before sending, so that an immediate failure
    // finds it in place.
    SetPendingStatus(targetId, status);
    if (!follows) ReportFriend(targetId);
    _provider.SendFriendRequest(function, targetId, success, {this, refused});
}

std::optional<FriendStatus> FriendsDataContext::PendingStatus(const std::string& id) const {
    const auto found = _pendingStatuses.find(id);
    return found == _pendingStatuses.end() ? std::nullopt : std::optional(found->second);
}

void FriendsDataContext::SetPendingStatus(const std::string& id, std::optional<FriendStatus> status) {
    if (status)
        _pendingStatuses[id] = *status;
    else
        _pendingStatuses.erase(id);
}

void FriendsDataContext::ReportFriend(const std::string& id) {
    const auto entry = std::ranges::find(_friends, id, &FriendInfoData::Id);
    // The entry in _friends is not changed. Listeners get a temporary that lives only for the
    // call.
    if (entry != _friends.end())
        UpdateExistingFriend({entry->Id, entry->Name, PendingStatus(id).value_or(entry->Status)});
}

}
