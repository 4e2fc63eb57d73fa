// Stands in for the phone's game-services sign-in. The account is a random secret kept in the profile.
#pragma once

#include <string>

#include "platform/base/event.h"

namespace Online {

class SignIn : public Engine::Tracked {
public:
    bool IsAuthenticated() const { return _authenticated; }
    // Answers on a later frame.
    void Authenticate(Engine::Callback<bool> answered);
    // A backend accepts each code once. Empty while signed out.
    std::string NewServerCode() const;
    // Authenticates again, and answers on a later frame.
    void RequestAnotherServerCode(Engine::Callback<const std::string&> answered);
    void SignOut() { _authenticated = false; }

    bool Refuses = false;

private:
    bool _authenticated = false;
};

}  // namespace Online
