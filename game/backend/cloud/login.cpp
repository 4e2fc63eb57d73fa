#include "game/backend/cloud/game_cloud_manager.h"
#include "platform/base/digest.h"
#include "platform/base/log.h"
#include "platform/base/preferences.h"
#include "platform/base/text.h"
#include "platform/online/backend/backend_client.h"

namespace GameCloudIntegration {
namespace {

constexpr const char* LocalIdKey = "_PlayerLocalID_";
constexpr const char* NoLocalId = "n/a";
constexpr const char* InitializeUserKey = "InitUser";

std::optional<std::string> StoredLocalId() {
    std::string id = Engine::Preferences::GetString(LocalIdKey);
    if (Engine::IsBlank(id) || id == NoLocalId) return std::nullopt;
    return id;
}

}

std::string GameCloudManager::GetLocalId(bool create) {
    if (const auto stored = StoredLocalId()) return *stored;
    if (!create && !Engine::Preferences::Has(LocalIdKey)) return NoLocalId;
    // Not NewGuid, which repeats in a seeded run: this is a credential.
    const std::string id = Engine::ToHex(Engine::RandomBytes(16));
    Engine::Preferences::SetString(LocalIdKey, id);
    return id;
}

void GameCloudManager::SetLocalId(Text id) { Engine::Preferences::SetString(LocalIdKey, id); }

void GameCloudManager::ResetId() { Engine::Preferences::Delete(LocalIdKey); }

void GameCloudManager::CreateId() {
    ResetId();
    GetLocalId(true);
    Engine::Log::Message("UserId is new");
}

bool GameCloudManager::CheckAccountsConflict(Text playerId) { return StoredLocalId().value_or(playerId) != playerId; }

bool GameCloudManager::BeginLogin() {
    _firstTimePlayed = _isFinalized = _isLoggedIn = false;
    if (!_client.HoldsLogin()) return true;
    InvokeBackEndError(BackendResponseType::Login, BackendError::UserNotValid);
    return false;
}

void GameCloudManager::LoginByCustomId(Account::LoginCallback complete, Failed failed, bool createAccount) {
    if (!BeginLogin()) return;
    const auto answered = [this, complete](const Online::Login& login) { OnLoginAnswer(login, true, complete); };
    _client.LoginWithDevice(GetLocalId(true), createAccount, {this, answered},
                            CallbackFirst(BackendResponseType::Login, failed));
}

void GameCloudManager::LoginByGoogle(Text sessionKey, bool checkAccountsConflict, Account::LoginCallback complete,
                                     Failed failed, DoneCallback accountNotFound, DoneCallback accountMergeAvailable) {
    if (!BeginLogin()) return;
    const auto answered = [=, this](const Online::Login& login) {
        if (checkAccountsConflict && CheckAccountsConflict(login.PlayerId) && !login.NewlyCreated)
            return accountMergeAvailable();
        OnLoginAnswer(login, false, complete);
    };
    const auto refused = [accountNotFound,
                          fail = CallbackFirst(BackendResponseType::Login, failed)](BackendError code) {
        if (code == BackendError::AccountNotFound) return accountNotFound();
        fail(code);
    };
    _client.LoginWithPlatform(sessionKey, {this, answered}, {this, refused});
}

void GameCloudManager::OnLoginAnswer(const Online::Login& login, bool byDevice, Account::LoginCallback complete) {
    _playerId = login.PlayerId;
    _entityTokenId = login.EntityId;
    if (!login.NewlyCreated) return InitializeUser(login, complete);

    if (byDevice) SetLocalId(_playerId);
    _client.LinkDevice(GetLocalId(true), true, {this, [this, login, complete] { InitializeUser(login, complete); }},
                       FailSetup(BackendResponseType::AccountInfo));
}

void GameCloudManager::InitializeUser(const Online::Login& login, Account::LoginCallback complete) {
    const auto initialized = [this, login, complete](Text, ResultCode) {
        _firstTimePlayed = login.NewlyCreated;
        _isLoggedIn = _isFinalized = true;
        complete({login.Ticket, login.NewlyCreated});
        LoggedIn();
    };
    const auto type = BackendResponseType::Login;
    SendBackendRequest(type, InitializeUserKey, {}, {}, {this, initialized},
                       login.NewlyCreated ? LogFirst(type, {}) : FailSetup(type));
}

GameCloudManager::ErrorCallback GameCloudManager::FailSetup(BackendResponseType type) {
    return CallbackFirst(type, {this, [this](BackendResponseType, BackendError) { _isFinalized = true; }});
}

// The caller settles an existing link with the player. Reported as a failed login, it would sign the player out.
void GameCloudManager::LinkGoogleAccount(Text sessionKey, bool forceLink, DoneCallback success, Failed failed) {
    const auto refused = [this, failed](BackendError code) {
        if (code != BackendError::AccountAlreadyLinked && code != BackendError::LinkedToAnotherAccount)
            InvokeBackEndError(BackendResponseType::Login, code);
        failed(BackendResponseType::Login, code);
    };
    _client.LinkPlatform(sessionKey, forceLink, success, {this, refused});
}

void GameCloudManager::LogOut() {
    _playerId.clear();
    _isFinalized = _isLoggedIn = false;
    _client.ForgetCredentials();
}

void GameCloudManager::FindAccountSerial(Text serialId, TextCallback onComplete, Failed failed) {
    _client.FindAccountById(serialId, onComplete, LogFirst(BackendResponseType::AccountInfo, failed));
}

void GameCloudManager::RelayInitialization(Text appId, Account::RelayCompleteAuthentication onComplete,
                                           Failed onFailed) {
    _client.GetRoomToken(appId, {this, [this, onComplete](Text token) { onComplete(_playerId, token); }},
                         LogFirst(BackendResponseType::Relay, onFailed));
}

}
