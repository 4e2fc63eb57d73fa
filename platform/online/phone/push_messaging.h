// Stands in for the phone's push service: while the player is signed in, it asks the backend for waiting messages
// every few seconds.
#pragma once

#include "platform/base/routine.h"
#include "platform/online/backend/backend_client.h"

namespace Online {

enum class DependencyStatus { Available, Unavailable };
ENUM_NAMES(DependencyStatus, Available, Unavailable)

class PushMessaging : public Engine::Tracked {
public:
    static constexpr float PollSeconds = 5;

    explicit PushMessaging(BackendClient& backend) : _backend(backend) {}

    // Answers on a later frame.
    void CheckDependencies(Engine::Callback<DependencyStatus> answered);
    // Always granted; the token follows on a later frame.
    void RequestPermission();
    void SetUserId(std::string userId) { _userId = std::move(userId); }
    const std::string& UserId() const { return _userId; }

    Engine::Event<const std::string&> TokenReceived;
    Engine::Event<const PushMessage&> MessageReceived;

    DependencyStatus Dependencies = DependencyStatus::Available;

private:
    Engine::Routine Receive();
    void Poll();

    BackendClient& _backend;
    std::string _token;
    std::string _userId;
    bool _polling = false;
};

}  // namespace Online
