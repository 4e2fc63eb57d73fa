/*
 * Signs the player in through the platform client and hands the caller a server code. A first
 * sign-in authenticates and passes on its new code; a client that is already authenticated is
 * asked for another, since a code serves only once.
 */
#include "game/backend/services/google_play_services_manager.h"

#include "game/core/logging/debug_log.h"
#include "platform/online/phone/sign_in.h"

namespace GameCore::GooglePlayServicesIntegration {

// The backend signs in with a server code; the profile scope gives it the player's platform identity.
void GooglePlayServicesManager::Initialize() {
    _client.Initialize({{"profile"}, true});
    _client.SetDebugLog(true);
    _client.Activate();
    _initialized = true;
}

void GooglePlayServicesManager::Authorise(Engine::Callback<const std::string&> onComplete,
                                          Engine::Callback<> onFailed) {
    if (!_initialized) Initialize();
    if (_client.IsAuthenticated()) return _client.RequestAnotherServerCode(onComplete);

    _client.Authenticate({this, [this, onComplete, onFailed](bool success) {
                              // Set before the callbacks run, so that they already see the new
                              // state through `IsAuthorised`.
                              _authorised = success;
                              if (success) return onComplete(_client.NewServerCode());
                              Logging::DebugLog::Warning("Google Failed to Authorize");
                              onFailed();
                          }});
}

void GooglePlayServicesManager::SignOut() {
    _client.SignOut();
    _authorised = false;
}

}
