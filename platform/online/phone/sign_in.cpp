/*
 * Grants or refuses sign-ins by the Refuses switch, and makes server codes from an account secret
 * kept in the preferences. Activate has to come before Authenticate, whose last answer decides
 * whether NewServerCode gives a code.
 */
#include "platform/online/phone/sign_in.h"

#include "platform/base/digest.h"
#include "platform/base/log.h"
#include "platform/base/loop.h"
#include "platform/base/preferences.h"
#include "platform/base/text.h"

namespace Online {
namespace {

constexpr const char* SignInAccountKey = "Phone.SignInAccount";

std::string NewSignInSecret() { return Engine::ToHex(Engine::RandomBytes(16)); }

}  // namespace

void SignIn::Activate() {
    _active = true;
    Trace("activated for the scopes " + Engine::Join(_configuration.Scopes, ", "));
}

void SignIn::Trace(const std::string& step) const {
    if (_debugLog) Engine::Log::Message("Sign-in: " + step);
}

void SignIn::Authenticate(Engine::Callback<bool> answered) {
    Engine::Loop::Post(this, [this, answered] {
        _authenticated = _active && !Refuses;
        Trace(_authenticated ? "authenticated" : _active ? "refused" : "refused, not activated");
        // Made at the first success only, so that later sign-ins meet the same account.
        if (_authenticated && !Engine::Preferences::Has(SignInAccountKey))
            Engine::Preferences::SetString(SignInAccountKey, NewSignInSecret());
        answered(_authenticated);
    });
}

std::string SignIn::NewServerCode() const {
    // The part before the dot stays the same and names the account; the fresh 32 hex digits after
    // it make each code different.
    return _authenticated && _configuration.RequestServerAuthCode
               ? Engine::Preferences::GetString(SignInAccountKey) + "." + NewSignInSecret()
               : "";
}

void SignIn::RequestAnotherServerCode(Engine::Callback<const std::string&> answered) {
    // The answer is ignored here because a refusal already leaves NewServerCode empty.
    Authenticate({this, [this, answered](bool) { answered(NewServerCode()); }});
}

}  // namespace Online
