/*
 * Keeps a friendship as two tags, one for each player's view of the other. Follow gives the asker
 * "F" and the target "A" and queues a push; ConfirmFriend turns both into "C"; RefuseFriend
 * removes the pair. Both tags are written in the same request, so the two views stay in step.
 */
#include "server/backend/functions/functions.h"

namespace Server::Functions {
namespace {

constexpr const char* AskedTag = "F";
constexpr const char* AwaitsTag = "A";
constexpr const char* ConfirmedTag = "C";

// The reason travels as the answer's data: as a failed request it would sign the player out.
[[noreturn]] void RefuseFriendship(BackendError reason) {
    throw FunctionRefusal{FunctionCode::ItemNotFound, std::to_string(static_cast<int>(reason))};
}

std::string FollowerPush(const std::string& nickname) {
    using Json::Value;
    const std::string title = "Friend request";
    const std::string body = nickname + " wants to be your friend";
    const Value request = Value::Object(
        {{"Nickname", nickname}, {"Status", "follow"}, {"Title", title}, {"Message", FollowerMessageKey}});
    return Value::Object({{"Notification", Value::Object({{"Title", title}, {"Body", body}})},
                          {"Data", Value::Object({{"new_friend_request", request.ToString()}})}})
        .ToString();
}

}  // namespace

std::string Follow(const Call& call) {
    const PlayerId& target = call.Text("TargetId");
    if (target == call.Caller || !call.Store.FindPlayer(target)) RefuseFriendship(BackendError::AccountNotFound);
    // Any tag blocks a new request, whichever stage it marks. A player who has already been asked
    // therefore cannot ask back, but has to confirm.
    if (call.Store.FriendTag(call.Caller, target)) RefuseFriendship(BackendError::UsersAlreadyFriends);

    call.Store.SaveFriendTag(call.Caller, target, AskedTag);
    call.Store.SaveFriendTag(target, call.Caller, AwaitsTag);
    call.Store.QueuePush(target, FollowerPush(call.CallerRecord().Name));
    return {};
}

std::string ConfirmFriend(const Call& call) {
    const PlayerId& target = call.Text("TargetId");
    // Only the side that was asked holds this tag, so an asker, who holds "F", cannot confirm the
    // request alone.
    if (call.Store.FriendTag(call.Caller, target) != AwaitsTag) RefuseFriendship(BackendError::NotAllowed);
    call.Store.SaveFriendTag(call.Caller, target, ConfirmedTag);
    call.Store.SaveFriendTag(target, call.Caller, ConfirmedTag);
    return {};
}

std::string RefuseFriend(const Call& call) {
    // No tag is checked, so either side may call this at any stage.
    call.Store.RemoveFriendship(call.Caller, call.Text("TargetId"));
    return {};
}

}  // namespace Server::Functions
