// The backend's contracts for signing in, the profile and stored records.
#pragma once

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

#include "game/backend/account_info.h"
#include "game/backend/backend_results.h"
#include "platform/online/backend/backend_answers.h"

namespace GameCore::Backend {

using UtcTime = std::chrono::sys_time<std::chrono::milliseconds>;

// Keeps within the years 1970 to 9999, so that sums of times from outside cannot overflow.
inline UtcTime FromUnixMilliseconds(std::int64_t time) {
    return UtcTime(std::chrono::milliseconds(std::clamp<std::int64_t>(time, 0, 253'402'300'799'999)));
}

}

namespace GameCore::Backend::Account {

using LoginCallback = Engine::Callback<const BackendData::RequestResults::LoginCompleteResult&>;
using AccountInfoCallback = Engine::Callback<std::shared_ptr<IAccountInfo>>;
// The account that an account serial opens: its id, and the name and level that the player is shown before taking it.
using FoundAccountCallback = Engine::Callback<const Online::FoundAccount&>;
// The player id and the token that the room service asks for.
using RelayCompleteAuthentication = Engine::Callback<const std::string&, const std::string&>;

// The local preference of the session key that this device's session guard took last. The guard writes it and accepts
// a record of that key at any age; the device's login shows it as the proof that a guest's device of earlier versions,
// which knows no more than its account's id, is the account's own. Both must read one name.
inline constexpr const char* PreviousSessionTicketKey = "_previousSessionTicket";

class IBackendAuthorizationProvider {
public:
    virtual ~IBackendAuthorizationProvider() = default;

    // The last attempt has come to an end. A refused login never does: its callbacks tell.
    virtual bool IsFinalized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual bool FirstTimePlayed() const = 0;
    virtual void LoginByCustomId(LoginCallback complete, BackendApiResponseFailed failed, bool createAccount) = 0;
    // `sessionKey` is a one-time code of the platform's sign-in.
    virtual void LoginByGoogle(const std::string& sessionKey, bool checkAccountsConflict, LoginCallback complete,
                               BackendApiResponseFailed failed, DoneCallback accountNotFound,
                               DoneCallback accountMergeAvailable) = 0;
    virtual void AndroidNotificationRegistration(const std::string& pushToken, const std::string& message,
                                                 DoneCallback onComplete, BackendApiResponseFailed onFailed) = 0;
    virtual void LogOut() = 0;
    virtual void LinkGoogleAccount(const std::string& sessionKey, bool forceLink, DoneCallback success,
                                   BackendApiResponseFailed failed) = 0;

    Engine::Event<> LoggedIn;
};

class IBackendDataLoadProvider {
public:
    virtual ~IBackendDataLoadProvider() = default;

    // The revision of the server-side functions that calls are pinned to; empty for the latest.
    virtual std::optional<std::int32_t> Revision() const = 0;
    virtual void LoadRevisionsVersion(DataCallback onComplete, BackendApiResponseFailed onFailed) = 0;
    virtual void LoadInternalCommonData(const std::string& dataKey, DataCallback onComplete,
                                        BackendApiResponseFailed onFailed) = 0;
    virtual void LoadUserReadOnlyData(const std::string& dataKey, DataCallback onComplete,
                                      BackendApiResponseFailed onFailed) = 0;
    virtual void LoadUserPublicData(const std::string& dataKey, DataCallback onComplete,
                                    BackendApiResponseFailed onFailed) = 0;
    virtual void SaveUserPublicData(const std::string& dataKey, const std::string& data, DataCallback onComplete,
                                    BackendApiResponseFailed onFailed) = 0;
    virtual void SetFirstEnterItemKit(const std::string& dataKey, const std::string& kitKey, DataCallback onComplete,
                                      BackendApiResponseFailed onFailed) = 0;
    virtual void CheckAvailableItemKit(const std::string& dataKey, DataCallback onComplete,
                                       BackendApiResponseFailed onFailed) = 0;
};

class IBackendImportAccountProvider {
public:
    virtual ~IBackendImportAccountProvider() = default;
    // The next login with the device's identifier uses this one.
    virtual void SetLocalId(const std::string& id) = 0;
    // The device's identifier, which another device imports the account with; empty unless it is known to sign in to
    // the account that is logged in.
    virtual std::string LocalId() const = 0;
};

class IBackendLanguageProvider {
public:
    virtual ~IBackendLanguageProvider() = default;
    virtual void ChangeProfileLanguage(const std::string& languageKey, DoneCallback onComplete,
                                       BackendApiResponseFailed failed) = 0;
    virtual void LoadCurrentLanguage(TextCallback onComplete, BackendApiResponseFailed failed) = 0;
};

class IBackendRelayProvider {
public:
    virtual ~IBackendRelayProvider() = default;
    virtual void RelayInitialization(const std::string& appId, RelayCompleteAuthentication onComplete,
                                     BackendApiResponseFailed onFailed) = 0;
};

class IBackendPlayerInfoProvider {
public:
    virtual ~IBackendPlayerInfoProvider() = default;

    // Empty while logged out.
    virtual const std::string& PlayerId() const = 0;
    virtual void GetPlayerInfo(const std::string& playerId, AccountInfoCallback success,
                               BackendApiResponseFailed failed) = 0;
    virtual void GetLocalPlayerInfo(AccountInfoCallback success, BackendApiResponseFailed failed) = 0;
    virtual void UpdateName(const std::string& name, TextCallback success, BackendApiResponseFailed failed) = 0;
    virtual void ServerTimeRequest(Engine::Callback<UtcTime> complete, BackendApiResponseFailed errorBack) = 0;

    Engine::Event<> InfoRefreshRequired;
};

// Where the application learns of every failed request and every function's result.
class IBackendResponseProvider {
public:
    virtual ~IBackendResponseProvider() = default;

    // Logs the failure and raises ApiResultFailed.
    virtual void InvokeBackEndError(BackendResponseType backendResponseType, BackendError errorCode) = 0;

    BackendFailureEvent ApiResultFailed;
    Engine::Event<BackendResponseType, ResultCode> CloudResultComplete;
};

class IBackendSearchingProvider {
public:
    virtual ~IBackendSearchingProvider() = default;
    // Answers with the player's id.
    virtual void FindUserByName(const std::string& userName, TextCallback onComplete,
                                BackendApiResponseFailed failed) = 0;
    // A serial that opens no account (1001), or cannot be one (1000), is left to the caller to tell the player of.
    virtual void FindAccountSerial(const std::string& serialId, FoundAccountCallback onComplete,
                                   BackendApiResponseFailed failed) = 0;
};

}  // namespace GameCore::Backend::Account
