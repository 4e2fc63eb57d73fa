// Signs the player in on the phone's platform, for a one-time code that the backend takes as a login.
#pragma once

#include <string>

#include "platform/base/event.h"
#include "platform/di/life_cycle.h"

namespace Online {
class SignIn;
}

namespace GameCore::GooglePlayServicesIntegration {

class IGooglePlayServicesManager {
public:
    virtual ~IGooglePlayServicesManager() = default;
    virtual bool IsAuthorised() const = 0;
    virtual bool IsInitialized() const = 0;
    // `onComplete` receives the server code; `onFailed` carries no reason. Either may run after
    // the call has returned.
    virtual void Authorise(Engine::Callback<const std::string&> onComplete, Engine::Callback<> onFailed) = 0;
    virtual void SignOut() = 0;
};

class GooglePlayServicesManager : public Engine::Tracked, public IGooglePlayServicesManager, public Di::IInitializable {
public:
    explicit GooglePlayServicesManager(Online::SignIn& client) : _client(client) {}

    // Need not run before `Authorise`, which calls it when `_initialized` is still false.
    void Initialize() override;
    bool IsAuthorised() const override { return _authorised; }
    bool IsInitialized() const override { return _initialized; }
    void Authorise(Engine::Callback<const std::string&> onComplete, Engine::Callback<> onFailed) override;
    void SignOut() override;

private:
    // Held by reference, so the client must outlive this manager.
    Online::SignIn& _client;
    // `SignOut` leaves it set, so a later `Authorise` signs in again without repeating the setup.
    bool _initialized = false;
    bool _authorised = false;
};

}
