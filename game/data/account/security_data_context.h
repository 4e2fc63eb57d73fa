// The password with which a player can lock the screens that show the account's serial. Only its hash is kept.
#pragma once

#include "game/backend/account_providers.h"
#include "game/data/data_context.h"

namespace GameCore::DataContexts {

class IUserDataContext;

enum class SecurityRequestState : std::uint8_t {
    Successful,
    OldPasswordFailed,
    NewPasswordFailed,
    IncorrectLengthFailed,
    EmptyFields
};
ENUM_NAMES(SecurityRequestState, Successful, OldPasswordFailed, NewPasswordFailed, IncorrectLengthFailed, EmptyFields)

class ISecurityDataContext : public virtual IDataContext {
public:
    // Also true while the record is not known, so that the screens stay locked. Asking retries a failed load.
    virtual bool HasActuallyPassword() = 0;
    // A refusal is reported at once, Successful after the save, and a failed save not at all.
    virtual void SecurityApplyRequest(const std::string& newPass, const std::string& repeatPass,
                                      Engine::Callback<SecurityRequestState> onComplete) = 0;
};

class ISecurityVerificationProvider {
public:
    virtual ~ISecurityVerificationProvider() = default;
    // Whether the entry is the password.
    virtual bool TrySetPassword(const std::string& password) = 0;
};

}

namespace GameLayer::DataContexts {

class SecurityDataContext final : public GameCore::DataContexts::DataContextBase,
                                  public GameCore::DataContexts::ISecurityDataContext,
                                  public GameCore::DataContexts::ISecurityVerificationProvider {
public:
    static constexpr const char* SecurityKey = "Security";
    static constexpr const char* PassProp = "Pass";
    static constexpr int MinPasswordLength = 4;
    static constexpr int MaxPasswordLength = 25;

    SecurityDataContext(GameCore::DataContexts::IUserDataContext& user,
                        GameCore::Backend::Account::IBackendDataLoadProvider& dataLoader)
        : _user(user), _dataLoader(dataLoader) {}

    bool IsLoaded() const override { return _isLoaded; }
    bool HasActuallyPassword() override;
    void SecurityApplyRequest(const std::string& newPass, const std::string& repeatPass,
                              Engine::Callback<GameCore::DataContexts::SecurityRequestState> onComplete) override;
    bool TrySetPassword(const std::string& password) override;

private:
    enum class Record { Unanswered, Failed, Known };

    std::string ContextNamePath() const override { return "DATA_CONTEXT/SECURITY_NAME"; }
    void OnReset() override;
    Engine::Routine OnInitializeProcess() override;

    void LoadRecord();
    void OnRecord(const std::string& text, GameCore::Backend::ResultCode code);
    void RetryFailedLoad();

    GameCore::DataContexts::IUserDataContext& _user;
    GameCore::Backend::Account::IBackendDataLoadProvider& _dataLoader;
    std::string _passwordHash;
    Record _record = Record::Unanswered;
    bool _isLoaded = false;
};

}
