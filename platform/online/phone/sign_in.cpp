#include "platform/online/phone/sign_in.h"

#include "platform/base/digest.h"
#include "platform/base/loop.h"
#include "platform/base/preferences.h"

namespace Online {
namespace {

constexpr const char* SignInAccountKey = "Phone.SignInAccount";

std::string NewSignInSecret() { return Engine::ToHex(Engine::RandomBytes(16)); }

}  // namespace

void SignIn::Authenticate(Engine::Callback<bool> answered) {
    Engine::Loop::Post(this, [this, answered] {
        _authenticated = !Refuses;
        if (_authenticated && !Engine::Preferences::Has(SignInAccountKey))
            Engine::Preferences::SetString(SignInAccountKey, NewSignInSecret());
        answered(_authenticated);
    });
}

std::string SignIn::NewServerCode() const {
    return _authenticated ? Engine::Preferences::GetString(SignInAccountKey) + "." + NewSignInSecret() : "";
}

void SignIn::RequestAnotherServerCode(Engine::Callback<const std::string&> answered) {
    Authenticate({this, [this, answered](bool) { answered(NewServerCode()); }});
}

}  // namespace Online
