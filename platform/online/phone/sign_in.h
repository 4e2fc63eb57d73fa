// Stands in for the phone's game-services sign-in. The account is a random secret kept in the profile.
#pragma once

#include <string>
#include <vector>

#include "platform/base/event.h"

namespace Online {

// What the game asks of the sign-in before it is activated.
struct SignInConfiguration {
    std::vector<std::string> Scopes;
    bool RequestServerAuthCode = false;
};

class SignIn : public Engine::Tracked {
public:
    void Initialize(SignInConfiguration configuration) { _configuration = std::move(configuration); }
    // Writes each step of a sign-in to the log, codes aside.
    void SetDebugLog(bool on) { _debugLog = on; }
    // Until then every authentication is refused.
    void Activate();

    bool IsAuthenticated() const { return _authenticated; }
    // Answers on a later frame.
    void Authenticate(Engine::Callback<bool> answered);
    // A backend accepts each code once. Empty while signed out, and unless server codes were asked for.
    std::string NewServerCode() const;
    // Authenticates again, and answers on a later frame.
    void RequestAnotherServerCode(Engine::Callback<const std::string&> answered);
    void SignOut() { _authenticated = false; }

    bool Refuses = false;

private:
    void Trace(const std::string& step) const;

    SignInConfiguration _configuration;
    bool _debugLog = false;
    bool _active = false;
    bool _authenticated = false;
};

}  // namespace Online
