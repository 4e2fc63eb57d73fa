/*
 * Links the device's push token to the logged-in player and passes friend requests on. The token
 * and the login can come in either order, so `OnTokenReceived` and `OnLoggedIn` both lead to
 * `RegisterToken`, and the later of the two completes the pair. Messages take a separate path,
 * through `OnMessageReceived` to the `FriendMessageReceived` event.
 */
#include "game/backend/services/push_hub_manager.h"

#include "game/core/logging/debug_log.h"
#include "platform/base/format.h"
#include "platform/base/json/records.h"
#include "platform/base/text.h"
#include "platform/online/phone/push_messaging.h"

namespace GameCore::PushHub {

using namespace Logging;

namespace {

// Text that does not parse gives an empty result and a warning, so one bad message does not throw
// into the messaging client.
std::optional<FriendNotificationData> ReadFriendRequest(const std::string& text) {
    try {
        return Json::FromValue<FriendNotificationData>(Json::Value::ParseObject(text));
    } catch (const Json::Error& error) {
        DebugLog::Warning(LogCtg::BackEnd, "PushHub: Unreadable friend request ignored: " + error.Message());
        return std::nullopt;
    }
}

}

PushHubManager::PushHubManager(Backend::Account::IBackendAuthorizationProvider& authProvider,
                               Backend::Account::IBackendPlayerInfoProvider& playerInfoProvider,
                               Online::PushMessaging& client)
    : _authProvider(authProvider), _playerInfoProvider(playerInfoProvider), _client(client) {
    _authProvider.LoggedIn.Add(this, &PushHubManager::OnLoggedIn);
}

void PushHubManager::Initialize() {
    // Subscribed before the dependency check, so that a token or message arriving during it is not
    // missed.
    _client.TokenReceived.Add(this, &PushHubManager::OnTokenReceived);
    _client.MessageReceived.Add(this, &PushHubManager::OnMessageReceived);
    const auto checked = [this](Online::DependencyStatus status) {
        if (status != Online::DependencyStatus::Available) {
            DebugLog::Error(LogCtg::BackEnd, Engine::Format("Could not resolve all PushHub dependencies: {0}", status));
            return;
        }
        _client.RequestPermission();
        // Means that the dependencies were found and permission was asked for, not that the player
        // granted it.
        _initialized = true;
    };
    _client.CheckDependencies({this, checked});
}

void PushHubManager::Dispose() {
    _client.MessageReceived.Remove(this, &PushHubManager::OnMessageReceived);
    _client.TokenReceived.Remove(this, &PushHubManager::OnTokenReceived);
}

bool PushHubManager::HasPushToken() const { return !Engine::IsBlank(_pushToken); }

void PushHubManager::OnLoggedIn() {
    // Without a token there is nothing to register yet; `OnTokenReceived` does it when one
    // arrives.
    if (HasPushToken()) RegisterToken();
    if (_authProvider.IsLoggedIn()) _client.SetUserId(_playerInfoProvider.PlayerId());
}

void PushHubManager::OnTokenReceived(const std::string& token) {
    // Stored first, because `RegisterToken` reads the member. A token that comes before login
    // waits here for `OnLoggedIn`.
    _pushToken = token;
    if (_authProvider.IsLoggedIn()) RegisterToken();
    // Raised whether or not a player is logged in.
    PushTokenReceived(token);
}

void PushHubManager::RegisterToken() {
    const auto failed = [](Backend::BackendResponseType type, Backend::BackendError code) {
        DebugLog::Error(LogCtg::BackEnd, Engine::Format("PushHub: Push Registration failed {0} || {1}", type, code));
    };
    _authProvider.AndroidNotificationRegistration(_pushToken, "Push notifications registered successfully", {},
                                                  {this, failed});
}

void PushHubManager::OnMessageReceived(const Online::PushMessage& message) {
    // Needs both the data and the notification part; a message with only one of them is dropped,
    // as is one without the tag.
    const std::string* text = message.Data && message.Notification ? message.Data->Find(FriendRequestTag) : nullptr;
    if (!text) return;
    if (const auto request = ReadFriendRequest(*text)) FriendMessageReceived(*request);
}

}
