// Registers the device for push messages whenever a player logs in, and turns friend requests into an event.
#pragma once

#include <string>

#include "game/backend/account_providers.h"
#include "platform/di/life_cycle.h"

namespace Online {
class PushMessaging;
struct PushMessage;
}

namespace GameCore::PushHub {

struct FriendNotificationData {
    std::string ToString() const {
        return "Nickname " + Nickname + ", Status " + Status + ", Title " + Title + ", Message " + Message;
    }
    // The keys are case-sensitive and must match those in the sender's JSON.
    void JsonFields(auto& field) {
        field("Nickname", Nickname);
        field("Status", Status);
        field("Title", Title);
        field("Message", Message);
    }

    std::string Nickname;
    std::string Status;
    std::string Title;
    std::string Message;
};

using FriendNotificationAction = Engine::Event<const FriendNotificationData&>;

// Lets a listener subscribe to friend requests without depending on the messaging client or the
// login.
class INotificationEventProvider {
public:
    virtual ~INotificationEventProvider() = default;
    FriendNotificationAction FriendMessageReceived;
};

class PushHubManager : public Engine::Tracked,
                       public INotificationEventProvider,
                       public Di::IInitializable,
                       public Di::IDisposable {
public:
    // The key in a message's data whose value is the JSON text of a `FriendNotificationData`.
    static constexpr const char* FriendRequestTag = "new_friend_request";

    PushHubManager(Backend::Account::IBackendAuthorizationProvider& authProvider,
                   Backend::Account::IBackendPlayerInfoProvider& playerInfoProvider, Online::PushMessaging& client);

    void Initialize() override;
    void Dispose() override;

    // A token made only of whitespace counts as none.
    bool HasPushToken() const;
    // Stays false while the dependency check is running and after it has failed.
    bool IsPushHubInitialized() const { return _initialized; }

    // Raised again for each token received, so a listener should replace the one it holds.
    Engine::Event<const std::string&> PushTokenReceived;

private:
    void OnLoggedIn();
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const Online::PushMessage& message);
    void RegisterToken();

    // The constructor subscribes to its `LoggedIn` event, so logins are heard even before
    // `Initialize`.
    Backend::Account::IBackendAuthorizationProvider& _authProvider;
    Backend::Account::IBackendPlayerInfoProvider& _playerInfoProvider;
    Online::PushMessaging& _client;
    // Empty until the first token arrives, then the latest one. It outlasts a login, so the next
    // player to log in is registered with the same token.
    std::string _pushToken;
    bool _initialized = false;
};

}
