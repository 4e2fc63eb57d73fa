/*
 * Takes the player from sign-in to a session held by this device. OnInitializeProcess chooses the
 * platform or the guest path, starts a backend login whose callbacks store the ticket through
 * RecordLogin, and polls each frame until the login is finalized or abandoned. If logged in, it
 * runs LoadServerState and then GuardSession, in that order, because the guard judges the stored
 * session record by _serverTime. The guest preference carries the choice of path over to the next
 * start. Afterwards the session can be renewed or released, and a platform account linked.
 */
#include "game/data/account/authorization_data_context.h"

#include "game/backend/account_providers.h"
#include "game/backend/services/google_play_services_manager.h"
#include "game/core/logging/debug_log.h"
#include "game/data/backend_documents.h"
#include "game/settings/data/version/project_version_database.h"
#include "game/settings/local/language_manager.h"
#include "game/ui/routes/presenters/dialog_contracts.h"
#include "platform/base/clock.h"
#include "platform/base/digest.h"
#include "platform/base/preferences.h"

namespace GameLayer::DataContexts {

using namespace GameCore::Backend;
using namespace GameCore::DataContexts;
using namespace GameCore::Logging;

namespace {

// Any value but 0 makes the next start skip the platform sign-in.
constexpr const char* GuestAccountKey = "_UsingGuestAccount";
constexpr const char* SessionKey = "Session";

void SetUsingGuestAccount(bool guest) { Engine::Preferences::SetInt(GuestAccountKey, guest ? 1 : 0); }

// Stands in for the server's time until that arrives, or when the request fails.
UtcTime DeviceTime() { return FromUnixMilliseconds(Engine::Time::UtcMilliseconds()); }

// A backend code without a branch here is reported as GameCloudError, so a new code that callers
// must tell apart needs its own.
LinkGoogleAccountFailedReason LinkFailureOf(BackendError code) {
    if (code == BackendError::AccountAlreadyLinked) return LinkGoogleAccountFailedReason::AccountAlreadyLinked;
    if (code == BackendError::LinkedToAnotherAccount) return LinkGoogleAccountFailedReason::AccountLinkedToAnotherId;
    return LinkGoogleAccountFailedReason::GameCloudError;
}

}

AuthorizationDataContext::AuthorizationDataContext(
    Account::IBackendAuthorizationProvider& authorization, Account::IBackendImportAccountProvider& importAccount,
    Account::IBackendPlayerInfoProvider& playerInfo, Account::IBackendDataLoadProvider& dataLoader,
    GameCore::DatabaseSystem::ProjectInfoDatabaseManager& projectInfo,
    GameCore::DatabaseSystem::IProjectVersionProvider& versionProvider,
    GameCore::GooglePlayServicesIntegration::IGooglePlayServicesManager& playServices,
    GameCore::UserInterfaceFramework::MessageBoxes::IPopupManager& popups,
    GameCore::LanguageSystem::ILanguageManager& language)
    : _authorization(authorization),
      _importAccount(importAccount),
      _playerInfo(playerInfo),
      _dataLoader(dataLoader),
      _projectInfo(projectInfo),
      _versionProvider(versionProvider),
      _playServices(playServices),
      _popups(popups),
      _language(language) {}

// Only the local copy of the session is cleared; the stored record is not touched.
// _loggedInByGoogle keeps its value, and _loginAbandoned is cleared when OnInitializeProcess next
// runs.
void AuthorizationDataContext::OnReset() {
    _sessionTicket.clear();
    _serverTime = {};
    _firstTimePlayed = _accountIsAvailable = false;
    _revision.reset();
    _userSession.Clear();
}

// A refused login never finishes: the application hears of it from the backend, and resets the tree.
Engine::Routine AuthorizationDataContext::OnInitializeProcess() {
    // An earlier sign-in is dropped so that the platform is asked for a fresh code.
    if (_playServices.IsAuthorised()) _playServices.SignOut();
    std::optional<std::string> code;
    // A guest skips this, so the code stays empty and the login below goes by device.
    if (Engine::Preferences::GetInt(GuestAccountKey) == 0) co_await SignInOnPlatform(code);

    // Cleared before the login starts, because its callbacks may set _loginAbandoned while the
    // loop waits.
    _accountIsAvailable = _loginAbandoned = false;
    code ? LogInWithPlatform(*code) : LogInAsGuest();
    while (!_authorization.IsFinalized() && !_loginAbandoned) co_await Engine::NextFrame();
    // An abandoned login ends here, with _accountIsAvailable still false.
    if (!IsLoggedIn()) co_return;

    // The server time has to be in place before the guard compares it with the session record.
    co_await LoadServerState();
    co_await GuardSession();
}

// Ends with a code, or without one when the player chooses to go on as a guest.
Engine::Routine AuthorizationDataContext::SignInOnPlatform(std::optional<std::string>& code) {
    // The callbacks below write to locals of this routine by reference, so they are tied to an
    // object that ends with it.
    const Engine::Tracked waiting;
    for (bool retry = true; retry;) {
        // When the services are not initialised there is no answer to wait for, and the player
        // goes straight to the question.
        bool answered = !_playServices.IsInitialized();
        if (!answered)
            _playServices.Authorise({waiting, [&](const std::string& key) { code = key; }},
                                    {waiting, [&] { answered = true; }});
        while (!answered && !code) co_await Engine::NextFrame();
        // Success shows in the code and failure in the answered flag, so either one ends the wait.
        if (code) co_return;

        // Empty until a button is pressed, which keeps "not chosen yet" apart from the choice to
        // skip.
        std::optional<bool> choice;
        Ask("MENU/AUTHORIZATION_FAILED", "MENU/FAILED_GOOGLE_GUEST_MESSAGE",
            {"MENU/MESSAGE_RETRY", {waiting, [&] { choice = true; }}},
            {"MENU/MESSAGE_SKIP", {waiting, [&] { choice = false; }}});
        while (!choice) co_await Engine::NextFrame();
        retry = *choice;
    }
}

void AuthorizationDataContext::LogInAsGuest() {
    const auto completed = [this](const LoginResult& result) {
        RecordLogin(result);
        // Set only once the login has succeeded, so a failed attempt does not commit later starts
        // to the guest path.
        SetUsingGuestAccount(true);
    };
    _authorization.LoginByCustomId({this, completed}, FailureHandler(), true);
}

// Success and failure are not the only answers: the platform account may have no game account, or
// the device and the platform may each have one. The last two callbacks carry the login on in
// those cases.
void AuthorizationDataContext::LogInWithPlatform(const std::string& code) {
    const auto completed = [this](const LoginResult& result) {
        // The guest preference needs no write here, as this path is taken only when it already
        // reads 0.
        _loggedInByGoogle = true;
        RecordLogin(result);
    };
    _authorization.LoginByGoogle(code, true, {this, completed}, FailureHandler(),
                                 {UntilReset(), [this] { CreateAccountForPlatform(); }},
                                 {UntilReset(), [this] { OfferMerge(); }});
}

// The platform account has no game account yet, so it gets the device's.
void AuthorizationDataContext::CreateAccountForPlatform() {
    const auto link = [this](const std::string& code) {
        _authorization.LinkGoogleAccount(code, false, {}, FailureHandler());
    };
    const auto signInFailed = [this] {
        OnBackendFailed(BackendResponseType::GooglePlayGameServices, BackendError::Unknown);
    };
    // The order is login, new sign-in, link: the code that began this login is spent, and the link
    // is made for the account logged in by then.
    const auto completed = [=, this](const LoginResult& result) {
        RecordLogin(result);
        SignInAgain({UntilReset(), link}, {UntilReset(), signInFailed});
    };
    // Unlike in LogInAsGuest, the preference is turned off, so the next start asks for the
    // platform sign-in again.
    SetUsingGuestAccount(false);
    _authorization.LoginByCustomId({this, completed}, FailureHandler(), true);
}

// The device and the platform account each have a game account of their own.
void AuthorizationDataContext::OfferMerge() {
    Ask("MENU/MESSAGE_WARNING", "MENU/MERGE_ACCOUNTS_MESSAGE",
        {"MENU/MESSAGE_SIGNIN", {UntilReset(), [this] { PlayPlatformAccount(); }}},
        {"MENU/MESSAGE_LINK_ACCOUNT", {UntilReset(), [this] { KeepDeviceAccount(); }}});
}

void AuthorizationDataContext::PlayPlatformAccount() {
    const auto completed = [this](const LoginResult& result) {
        RecordLogin(result);
        RecordPlatformAccount();
    };
    // Once the device account is logged out and the sign-in fails, no login is left to finish. The
    // flag lets OnInitializeProcess stop waiting, and it is set before the failure is announced.
    const auto abandon = [this] {
        _loggedInByGoogle = false;
        _loginAbandoned = true;
        OnBackendFailed(BackendResponseType::GooglePlayGameServices, BackendError::Unknown);
    };
    const auto logIn = [=, this](const std::string& code) {
        // Finding no game account now counts as a failure. The callback for two accounts is left
        // empty, since the player has already answered that question.
        _authorization.LoginByGoogle(code, false, {this, completed}, FailureHandler(), {UntilReset(), abandon}, {});
    };
    _authorization.LogOut();
    SignInAgain({UntilReset(), logIn}, {UntilReset(), abandon});
}

// The ticket is recorded at the login, not at the link: the session guard may need it before the link has answered.
void AuthorizationDataContext::KeepDeviceAccount() {
    const auto link = [this](const std::string& code) {
        // The link is forced, because the platform account already belongs to another game
        // account. The guest preference changes only once the link succeeds.
        _authorization.LinkGoogleAccount(code, true, {this, &AuthorizationDataContext::RecordPlatformAccount},
                                         FailureHandler());
    };
    const auto completed = [=, this](const LoginResult& result) {
        RecordLogin(result);
        // A failed sign-in does not abandon the login here, as it does in PlayPlatformAccount: the
        // device account is already in use and play goes on without the link.
        SignInAgain({UntilReset(), link}, {this, [this] { _loggedInByGoogle = false; }});
    };
    _authorization.LogOut();
    _authorization.LoginByCustomId({this, completed}, FailureHandler(), true);
}

// A code is good for one use.
void AuthorizationDataContext::SignInAgain(TextCallback onCode, Engine::Callback<> onFailed) {
    _playServices.SignOut();
    _playServices.Authorise(onCode, onFailed);
}

// Has to run before GuardSession, which derives this device's session key from the ticket.
void AuthorizationDataContext::RecordLogin(const LoginResult& result) {
    _sessionTicket = result.SessionTicket;
    _firstTimePlayed = result.NewlyCreated;
}

void AuthorizationDataContext::RecordPlatformAccount() {
    _loggedInByGoogle = true;
    SetUsingGuestAccount(false);
}

// Returns at once; the answer arrives later through the Action of the button pressed.
void AuthorizationDataContext::Ask(const char* headerKey, const char* bodyKey, Choice first, Choice second) {
    const auto text = [this](const char* key) {
        std::string localized;
        _language.TryLocalize(key, localized);
        return localized;
    };
    _popups.ShowPopup(text(headerKey), text(bodyKey), false, {},
                      {{text(first.TextKey), first.Action}, {text(second.TextKey), second.Action}});
}

Engine::Routine AuthorizationDataContext::LoadServerState() {
    PendingAnswers pending;
    // Both answers are expected before either request is sent, so a quick reply to one cannot end
    // the wait for the other.
    const Engine::Callback<> timeAnswered = pending.Expect(), revisionAnswered = pending.Expect();
    const auto timeReceived = [this, timeAnswered](UtcTime time) {
        _serverTime = time;
        timeAnswered();
    };
    const auto timeFailed = [this, timeAnswered](BackendResponseType type, BackendError code) {
        // The device clock is read again, as the value set before the request is out of date by
        // now.
        _serverTime = DeviceTime();
        timeAnswered();
        OnBackendFailed(type, code);
    };
    // The callback's text is not used; the revision is taken from the loader.
    const auto revisionReceived = [this, revisionAnswered](const std::string&, ResultCode) {
        _revision = _dataLoader.Revision();
        revisionAnswered();
    };

    _serverTime = DeviceTime();
    _playerInfo.ServerTimeRequest({UntilReset(), timeReceived}, {UntilReset(), timeFailed});
    _projectInfo.LoadFromRemote(false);
    _dataLoader.LoadRevisionsVersion({UntilReset(), revisionReceived},
                                     LogFailure(this, "Error|| Type: {0} Code:{1}", revisionAnswered));
    while (!pending.IsDone() || !_projectInfo.RemoteDataLoaded()) co_await Engine::NextFrame();
}

// Works in two rounds: read the stored record and decide, then, only if this device may play,
// write its own record over it.
Engine::Routine AuthorizationDataContext::GuardSession() {
    PendingAnswers pending;
    const Engine::Callback<> answered = pending.Expect();
    const auto loaded = [this, answered](const std::string& text, ResultCode code) {
        // A refusal says nothing of who holds the account, so it must not pass for an absent record.
        if (code == ResultCode::ItemNotFound || CheckDocumentCode(SessionKey, code)) {
            // An absent record is read as well, and MayTakeSession then judges whatever that
            // leaves.
            _userSession.Read(text, SerialTicketLifeSpan);
            _accountIsAvailable = MayTakeSession();
        }
        // Called for a refusal too, or the routine would wait forever.
        answered();
    };
    _dataLoader.LoadUserPublicData(SessionKey, {UntilReset(), loaded},
                                   LogFailure(this, "Session data failed: {0} code:{1}", answered));
    co_await pending;
    // Leaving here keeps the other device's record intact.
    if (!_accountIsAvailable) co_return;

    // Stored before the record is sent. If the application ends between the two, the next start
    // can still recognise the record as its own.
    Engine::Preferences::SetString(Account::PreviousSessionTicketKey, CurrentSessionKey());
    RenewSession(pending.Expect());
    co_await pending;
}

// A device may always take back its own record, even one still valid, as after a crash. Another
// device's record gives way only when it is no longer valid at _serverTime and its exit status is
// not false.
bool AuthorizationDataContext::MayTakeSession() const {
    const bool ownRecord = Engine::Preferences::Has(Account::PreviousSessionTicketKey) &&
                           Engine::Preferences::GetString(Account::PreviousSessionTicketKey) == _userSession.Key();
    return ownRecord || (!_userSession.CheckValid(_serverTime) && _userSession.ExitStatus() != false);
}

// Not the digest by which the backend finds the ticket.
std::string AuthorizationDataContext::CurrentSessionKey() const {
    // The prefix makes this digest differ from a plain one of the ticket. Without a ticket the key
    // is empty, not the digest of the bare prefix.
    return _sessionTicket.empty() ? "" : Engine::ToHex(Engine::Sha256(Engine::AsBytes("session:" + _sessionTicket)));
}

// The new term counts from _serverTime as it stands, so UpdateServerTime must keep that moving or
// the renewal gains nothing.
void AuthorizationDataContext::UpdateUserSession() {
    if (IsLoggedIn()) RenewSession({});
}

void AuthorizationDataContext::ClearUserSession() {
    // A device that was not admitted must not clear the record of the one that holds the account.
    if (!IsLoggedIn() || !_accountIsAvailable) return;
    _userSession.Clear();
    SaveSession({});
}

void AuthorizationDataContext::RenewSession(Engine::Callback<> answered) {
    _userSession.Update(CurrentSessionKey(), _serverTime, SerialTicketLifeSpan, {});
    SaveSession(answered);
}

// Failure answers as success does, so a wait on it ends either way. The local session is not
// rolled back when the save fails.
void AuthorizationDataContext::SaveSession(Engine::Callback<> answered) {
    _dataLoader.SaveUserPublicData(SessionKey, _userSession.Write(),
                                   {this, [answered](const std::string&, ResultCode) { answered(); }},
                                   OnAnyFailure(answered));
}

void AuthorizationDataContext::UpdateServerTime(float extraTime) {
    // Goes through milliseconds to keep fractions of a second: 0.5 adds 500 ms.
    _serverTime += std::chrono::milliseconds(Engine::TimeSpan::FromSeconds(extraTime).milliseconds);
}

// An imported account is played as this device's own. Were the platform sign-in asked for at the next start, it would
// offer the player the account that they have just left; it can be linked from the profile.
void AuthorizationDataContext::SetSerialId(const std::string& id) {
    _importAccount.SetLocalId(id);
    _loggedInByGoogle = false;
    SetUsingGuestAccount(true);
}

// Affects the next start only; the present login stays as it is.
void AuthorizationDataContext::ResetGuestAccountState() { SetUsingGuestAccount(false); }

void AuthorizationDataContext::LinkGoogleAccount(bool forceLink, Engine::Callback<> success,
                                                 Engine::Callback<LinkGoogleAccountFailedReason> failed) {
    const auto fail = [this, failed](LinkGoogleAccountFailedReason reason) {
        // An account that is already linked still counts as a platform login, although the link is
        // reported as failed.
        _loggedInByGoogle = reason == LinkGoogleAccountFailedReason::AccountAlreadyLinked;
        failed(reason);
    };
    const auto unavailable = [fail] { fail(LinkGoogleAccountFailedReason::PlayServicesIsUnavailable); };
    // In this case failed runs before the method returns, so callers must be ready for it by then.
    if (!_playServices.IsInitialized()) return unavailable();

    const auto linked = [this, success] {
        RecordPlatformAccount();
        success();
    };
    const auto refused = [fail](BackendResponseType, BackendError code) { fail(LinkFailureOf(code)); };
    // Captures copies, because the sign-in answers after this call has returned.
    const auto link = [=, this](const std::string& code) {
        _authorization.LinkGoogleAccount(code, forceLink, {this, linked}, {this, refused});
    };
    _playServices.Authorise({this, link}, {this, unavailable});
}

// Logged before the event is raised, as its listeners may reset this context.
void AuthorizationDataContext::OnBackendFailed(BackendResponseType type, BackendError code) {
    DebugLog::ErrorFormat(LogCtg::BackEnd, "Backend failed: {0} || {1}", type, code);
    BackendFailed(type, code);
}

BackendApiResponseFailed AuthorizationDataContext::FailureHandler() {
    return {this, &AuthorizationDataContext::OnBackendFailed};
}

}
