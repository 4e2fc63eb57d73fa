// Stands in for the phone's push service: while the player is signed in, it asks the backend for waiting messages
// every few seconds.
#pragma once

#include "platform/base/event.h"
#include "platform/base/routine.h"
#include "platform/online/backend/backend_client.h"

namespace Online {

enum class DependencyStatus { Available, Unavailable };
ENUM_NAMES(DependencyStatus, Available, Unavailable)

class PushMessaging : public Engine::Tracked, public Engine::IDisposable {
public:
    static constexpr float PollSeconds = 5;

    explicit PushMessaging(BackendClient& backend) : _backend(backend) {}

    // Stops the polls and drops what the backend still owes, for the client may be gone before this is released.
    void Dispose() override { EndLife(); }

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
