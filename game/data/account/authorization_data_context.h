// Signs the player in, by the phone's platform account or as the device's guest, and then decides whether this
// device may use the account now. Every later context relies on it.
#pragma once

#include "game/data/account/user_session_data.h"
#include "game/data/data_context.h"

namespace GameCore::DatabaseSystem {
// Declared only, since the context holds these by reference; the source file includes the full
// types.
class IProjectVersionProvider;
class ProjectInfoDatabaseManager;
}
namespace GameCore::GooglePlayServicesIntegration {
class IGooglePlayServicesManager;
}
namespace GameCore::LanguageSystem {
class ILanguageManager;
}
namespace GameCore::UserInterfaceFramework::MessageBoxes {
class IPopupManager;
}

namespace GameCore::DataContexts {

enum class LinkGoogleAccountFailedReason {
    // Also stands for every backend code that has no reason of its own.
    GameCloudError,
    // Given both when the services are not initialised and when the platform sign-in fails.
    PlayServicesIsUnavailable,
    // The only reason that leaves LoggedInByGoogle true.
    AccountAlreadyLinked,
    AccountLinkedToAnotherId
};
// Repeats the enumerators above, so a new one has to be added in both places.
ENUM_NAMES(LinkGoogleAccountFailedReason, GameCloudError, PlayServicesIsUnavailable, AccountAlreadyLinked,
           AccountLinkedToAnotherId)

class IServerTimeDataContext {
public:
    virtual ~IServerTimeDataContext() = default;
    // Taken at login; it moves only by UpdateServerTime.
    virtual Backend::UtcTime ServerTime() const = 0;
    // Adds seconds to the time held; it does not ask the server again.
    virtual void UpdateServerTime(float extraTime) = 0;
};

class IUserSessionDataContext {
public:
    virtual ~IUserSessionDataContext() = default;
    // This device's copy, which differs from the stored record while a save is under way or after
    // one has failed.
    virtual const UserSessionData& UserSession() const = 0;
    // Holds the account for another three minutes from ServerTime.
    virtual void UpdateUserSession() = 0;
    // Lets other devices in.
    virtual void ClearUserSession() = 0;
};

// The virtual base lets an implementation share one IDataContext with another base that also
// derives from it virtually.
class IAuthorizationDataContext : public virtual IDataContext,
                                  public IServerTimeDataContext,
                                  public IUserSessionDataContext {
public:
    virtual bool IsLoggedIn() const = 0;
    // True when the login itself created the game account.
    virtual bool FirstTimePlayed() const = 0;
    // Being logged in is not enough: this stays false until the session check has admitted the
    // device, and also when the session record could not be read.
    virtual bool AccountIsAvailable() const = 0;
    virtual bool LoggedInByGoogle() const = 0;
    virtual DatabaseSystem::IProjectVersionProvider& ProjectVersionProvider() const = 0;
    // Empty until the revision has loaded, and still empty if that first load fails.
    virtual std::optional<std::int32_t> Revision() const = 0;
    // Only raises ReLoginUser; the new login is up to whoever listens.
    virtual void ChangeUser() = 0;
    // The account that the next login with the device reaches, as the device's own: the platform sign-in is not asked
    // for then, as it may belong to another account.
    virtual void SetSerialId(const std::string& id) = 0;
    // What another device imports this account with; empty when this device cannot give it.
    virtual std::string SerialId() const = 0;
    // Logs out of the backend only. The ticket, the session and the flags stay until the context
    // is reset.
    virtual void LogOut() = 0;
    // Without initialised platform services, failed is called before this returns; otherwise the
    // result comes later. LoggedInByGoogle is updated before either callback runs.
    virtual void LinkGoogleAccount(bool forceLink, Engine::Callback<> success,
                                   Engine::Callback<LinkGoogleAccountFailedReason> failed) = 0;
    // Makes the next start ask for the platform sign-in again, without touching the present login.
    virtual void ResetGuestAccountState() = 0;

    // Raised after the failure has been logged. Failures of LinkGoogleAccount do not come here but
    // go to its own callback.
    Backend::BackendFailureEvent BackendFailed;
    Engine::Event<> ReLoginUser;
};

}

namespace GameLayer::DataContexts {

// The login methods start requests and return at once; their callbacks fill the fields below,
// while the routines wait frame by frame for the outcome.
class AuthorizationDataContext final : public GameCore::DataContexts::DataContextBase,
                                       public GameCore::DataContexts::IAuthorizationDataContext {
public:
    // In seconds. The device that holds the account has to renew its session within this span, or
    // another may find the record lapsed.
    static constexpr float SerialTicketLifeSpan = 180;

    AuthorizationDataContext(GameCore::Backend::Account::IBackendAuthorizationProvider& authorization,
                             GameCore::Backend::Account::IBackendImportAccountProvider& importAccount,
                             GameCore::Backend::Account::IBackendPlayerInfoProvider& playerInfo,
                             GameCore::Backend::Account::IBackendDataLoadProvider& dataLoader,
                             GameCore::DatabaseSystem::ProjectInfoDatabaseManager& projectInfo,
                             GameCore::DatabaseSystem::IProjectVersionProvider& versionProvider,
                             GameCore::GooglePlayServicesIntegration::IGooglePlayServicesManager& playServices,
                             GameCore::UserInterfaceFramework::MessageBoxes::IPopupManager& popups,
                             GameCore::LanguageSystem::ILanguageManager& language);

    // Asked of the backend each time and not stored, so there is no flag here to keep in step.
    bool IsLoggedIn() const override { return _authorization.IsLoggedIn(); }
    bool FirstTimePlayed() const override { return _firstTimePlayed; }
    bool AccountIsAvailable() const override { return _accountIsAvailable; }
    bool LoggedInByGoogle() const override { return _loggedInByGoogle; }
    GameCore::DatabaseSystem::IProjectVersionProvider& ProjectVersionProvider() const override {
        return _versionProvider;
    }
    std::optional<std::int32_t> Revision() const override { return _revision; }
    void ChangeUser() override { ReLoginUser(); }
    void SetSerialId(const std::string& id) override;
    std::string SerialId() const override { return _importAccount.LocalId(); }
    void LogOut() override { _authorization.LogOut(); }
    void LinkGoogleAccount(bool forceLink, Engine::Callback<> success,
                           Engine::Callback<GameCore::DataContexts::LinkGoogleAccountFailedReason> failed) override;
    void ResetGuestAccountState() override;

    GameCore::Backend::UtcTime ServerTime() const override { return _serverTime; }
    void UpdateServerTime(float extraTime) override;

    const GameCore::DataContexts::UserSessionData& UserSession() const override { return _userSession; }
    void UpdateUserSession() override;
    void ClearUserSession() override;

private:
    using LoginResult = GameCore::Backend::BackendData::RequestResults::LoginCompleteResult;

    // One button of a question. TextKey is a localisation key and not the text shown; it is not
    // copied, so it must outlive the call to Ask, as a literal does.
    struct Choice {
        const char* TextKey;
        Engine::Callback<> Action;
    };

    std::string ContextNamePath() const override { return "DATA_CONTEXT/USER_NAME"; }
    void OnReset() override;
    Engine::Routine OnInitializeProcess() override;

    // The result is written through the reference while the routine is suspended, so the caller's
    // variable must live until it ends. OnInitializeProcess awaits it for that reason.
    Engine::Routine SignInOnPlatform(std::optional<std::string>& code);
    void LogInAsGuest();
    void LogInWithPlatform(const std::string& code);
    void CreateAccountForPlatform();
    void OfferMerge();
    void PlayPlatformAccount();
    void KeepDeviceAccount();
    // Signs out before signing in, so the callback gets a new code.
    void SignInAgain(GameCore::Backend::TextCallback onCode, Engine::Callback<> onFailed);
    void RecordLogin(const LoginResult& result);
    void RecordPlatformAccount();
    void Ask(const char* headerKey, const char* bodyKey, Choice first, Choice second);
    Engine::Routine LoadServerState();

    Engine::Routine GuardSession();
    // Needs both _serverTime and the record read into _userSession to be current.
    bool MayTakeSession() const;
    std::string CurrentSessionKey() const;
    void RenewSession(Engine::Callback<> answered);
    void SaveSession(Engine::Callback<> answered);

    void OnBackendFailed(GameCore::Backend::BackendResponseType type, GameCore::Backend::BackendError code);
    GameCore::Backend::BackendApiResponseFailed FailureHandler();

    // The services are not owned and must outlive this context.
    GameCore::Backend::Account::IBackendAuthorizationProvider& _authorization;
    GameCore::Backend::Account::IBackendImportAccountProvider& _importAccount;
    GameCore::Backend::Account::IBackendPlayerInfoProvider& _playerInfo;
    GameCore::Backend::Account::IBackendDataLoadProvider& _dataLoader;
    GameCore::DatabaseSystem::ProjectInfoDatabaseManager& _projectInfo;
    GameCore::DatabaseSystem::IProjectVersionProvider& _versionProvider;
    GameCore::GooglePlayServicesIntegration::IGooglePlayServicesManager& _playServices;
    GameCore::UserInterfaceFramework::MessageBoxes::IPopupManager& _popups;
    GameCore::LanguageSystem::ILanguageManager& _language;

    // Empty when no login has been recorded, which also makes the session key empty.
    std::string _sessionTicket;
    bool _firstTimePlayed = false;
    bool _accountIsAvailable = false;
    // Not cleared by a reset, unlike the two flags above.
    bool _loggedInByGoogle = false;
    bool _loginAbandoned = false;  // No login is under way, so the backend will never report one finished.
    std::optional<std::int32_t> _revision;
    // Holds the device's time first and the server's once that arrives. Session validity is judged
    // by this value and not by a running clock.
    GameCore::Backend::UtcTime _serverTime;
    GameCore::DataContexts::UserSessionData _userSession;
};

}
