#include <algorithm>

#include "game/backend/cloud/game_cloud_manager.h"
#include "platform/base/digest.h"
#include "platform/base/format.h"
#include "platform/base/log.h"
#include "platform/base/preferences.h"
#include "platform/base/text.h"
#include "platform/online/backend/backend_client.h"

namespace GameCloudIntegration {
namespace {

constexpr const char* LocalIdKey = "_PlayerLocalID_";
// The account that the device's code was last seen to open; absent when unknown, as after an import.
constexpr const char* LocalAccountKey = "_PlayerLocalAccount_";
// The account's id, which earlier versions kept as the device's code, until the backend has taken the new code.
constexpr const char* FormerIdKey = "_PlayerFormerLocalID_";
constexpr const char* NoLocalId = "n/a";
constexpr const char* InitializeUserKey = "InitUser";

// What the backend gives players as ids: upper-case hexadecimal, at most 16 digits, with no leading zero. A code
// made here is 32 lower-case digits, so the two cannot be taken for each other.
bool IsPlayerId(const std::string& id) {
    const auto digit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
    return !id.empty() && id.size() <= 16 && id[0] != '0' && std::ranges::all_of(id, digit);
}

// Not NewGuid, which repeats in a seeded run: this is a credential.
std::string MakeLocalId() {
    const std::string id = Engine::ToHex(Engine::RandomBytes(16));
    Engine::Preferences::SetString(LocalIdKey, id);
    return id;
}

std::optional<std::string> StoredLocalId() {
    std::string id = Engine::Preferences::GetString(LocalIdKey);
    if (Engine::IsBlank(id) || id == NoLocalId) return std::nullopt;
    if (!IsPlayerId(id)) return id;
    // Anybody may learn an id, so the device takes a code of its own, and names the id until the backend has it.
    Engine::Preferences::SetString(FormerIdKey, id);
    Engine::Preferences::SetString(LocalAccountKey, id);
    return MakeLocalId();
}

std::string FormerId() { return Engine::Preferences::GetString(FormerIdKey); }

void RecordLocalAccount(const std::string& playerId) {
    Engine::Preferences::SetString(LocalAccountKey, playerId);
    Engine::Preferences::Delete(FormerIdKey);
}

}

std::string GameCloudManager::GetLocalId(bool create) {
    if (const auto stored = StoredLocalId()) return *stored;
    if (!create && !Engine::Preferences::Has(LocalIdKey)) return NoLocalId;
    return MakeLocalId();
}

void GameCloudManager::SetLocalId(Text id) {
    if (Engine::Preferences::GetString(LocalIdKey) != id) {
        Engine::Preferences::Delete(LocalAccountKey);
        Engine::Preferences::Delete(FormerIdKey);
    }
    Engine::Preferences::SetString(LocalIdKey, id);
}

std::string GameCloudManager::LocalId() const {
    const auto stored = StoredLocalId();
    const bool opensThisAccount =
        !_playerId.empty() && FormerId().empty() && Engine::Preferences::GetString(LocalAccountKey) == _playerId;
    return stored && opensThisAccount ? *stored : "";
}

void GameCloudManager::ResetId() {
    Engine::Preferences::Delete(LocalIdKey);
    Engine::Preferences::Delete(LocalAccountKey);
    Engine::Preferences::Delete(FormerIdKey);
}

void GameCloudManager::CreateId() {
    ResetId();
    GetLocalId(true);
    Engine::Log::Message("UserId is new");
}

// A code of which the device does not know the account, as after an import, may open another.
bool GameCloudManager::CheckAccountsConflict(Text playerId) {
    return StoredLocalId() && Engine::Preferences::GetString(LocalAccountKey) != playerId;
}

bool GameCloudManager::BeginLogin() {
    _firstTimePlayed = _isFinalized = _isLoggedIn = false;
    if (!_client.HoldsLogin()) return true;
    InvokeBackEndError(BackendResponseType::Login, BackendError::UserNotValid);
    return false;
}

void GameCloudManager::LoginByCustomId(Account::LoginCallback complete, Failed failed, bool createAccount) {
    if (!BeginLogin()) return;
    const auto answered = [this, complete](const Online::Login& login) {
        RecordLocalAccount(login.PlayerId);
        OnLoginAnswer(login, true, complete);
    };
    const std::string id = GetLocalId(true);
    const std::string former = FormerId();
    _client.LoginWithDevice(id, createAccount, {this, answered}, CallbackFirst(BackendResponseType::Login, failed),
                            former,
                            former.empty() ? "" : Engine::Preferences::GetString(Account::PreviousSessionTicketKey));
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

// The device's code is its own, and stays: the account's id is public, so it never becomes the code.
void GameCloudManager::OnLoginAnswer(const Online::Login& login, bool byDevice, Account::LoginCallback complete) {
    _playerId = login.PlayerId;
    _entityTokenId = login.EntityId;
    StoredLocalId();  // An id kept from earlier versions becomes the former id here.
    const std::string former = FormerId();
    if (!login.NewlyCreated && (byDevice || former.empty() || former != _playerId))
        return InitializeUser(login, complete);

    const std::string id = GetLocalId(true);
    const auto linked = [this, login, complete, player = _playerId] {
        if (player == _playerId) RecordLocalAccount(player);
        InitializeUser(login, complete);
    };
    if (!login.NewlyCreated) {
        // Signed in on the platform by a device that still holds the account's id: it moves to the code now. Should
        // that fail, the player is signed in all the same, and the next sign-in tries again.
        const auto notMoved = [this, login, complete](BackendError code) {
            Engine::Log::Warning(Engine::Format("The device keeps its former sign-in for now: {0}", code));
            InitializeUser(login, complete);
        };
        return _client.LinkDevice(id, false, {this, linked}, {this, notMoved}, former);
    }
    _client.LinkDevice(id, true, {this, linked}, FailSetup(BackendResponseType::AccountInfo));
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

// The serial that another device types in is the code that this one shows on its export screen. The import screen
// says itself that a code opens no account: reported to the application too, that would also bring up the popup of a
// nickname search that found nobody.
void GameCloudManager::FindAccountSerial(Text serialId, Account::FoundAccountCallback onComplete, Failed failed) {
    const auto refused = [this, failed](BackendError code) {
        if (code != BackendError::InvalidRequest && code != BackendError::AccountNotFound)
            InvokeBackEndError(BackendResponseType::AccountInfo, code);
        failed(BackendResponseType::AccountInfo, code);
    };
    _client.FindAccountByDevice(serialId, onComplete, {this, refused});
}

void GameCloudManager::RelayInitialization(Text appId, Account::RelayCompleteAuthentication onComplete,
                                           Failed onFailed) {
    _client.GetRoomToken(appId, {this, [this, onComplete](Text token) { onComplete(_playerId, token); }},
                         LogFirst(BackendResponseType::Relay, onFailed));
}

}
