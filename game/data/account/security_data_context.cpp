#include "game/data/account/security_data_context.h"

#include "game/data/account/user_data_context.h"
#include "game/data/backend_documents.h"
#include "platform/base/digest.h"
#include "platform/base/format.h"
#include "platform/base/json/reader.h"
#include "platform/base/text.h"

namespace GameLayer::DataContexts {

using namespace GameCore::Backend;
using namespace GameCore::DataContexts;

namespace {

constexpr size_t Md5Digits = 32;

bool HasPasswordLength(const std::string& entry) {
    const int length = Engine::Utf16Length(entry);
    return !Engine::IsBlank(entry) && length >= SecurityDataContext::MinPasswordLength &&
           length <= SecurityDataContext::MaxPasswordLength;
}

std::optional<SecurityRequestState> FindRefusal(const std::string& entry, const std::string& repeated) {
    if (Engine::IsBlank(entry) && Engine::IsBlank(repeated)) return SecurityRequestState::EmptyFields;
    if (!HasPasswordLength(entry) || !HasPasswordLength(repeated)) return SecurityRequestState::IncorrectLengthFailed;
    if (entry != repeated) return SecurityRequestState::NewPasswordFailed;
    return std::nullopt;
}

// Older records hold a plain MD5 digest. It is still accepted, but never written.
bool MatchesHash(const std::string& password, const std::string& hash) {
    const std::optional<Engine::Bytes> md5 = hash.size() == Md5Digits ? Engine::FromHex(hash) : std::nullopt;
    return md5 ? Engine::SecretsEqual(*md5, Engine::Md5(Engine::AsBytes(password)))
               : Engine::VerifyPassword(password, hash);
}

}

void SecurityDataContext::OnReset() {
    _passwordHash.clear();
    _record = Record::Unanswered;
}

Engine::Routine SecurityDataContext::OnInitializeProcess() {
    co_await WaitFor(_user);
    _isLoaded = false;
    LoadRecord();
}

void SecurityDataContext::LoadRecord() {
    _record = Record::Unanswered;
    _dataLoader.LoadUserPublicData(
        SecurityKey, {UntilReset(), [this](const std::string& text, ResultCode code) { OnRecord(text, code); }},
        OnAnyFailure({UntilReset(), [this] { OnRecord({}, ResultCode::Failed); }}));
}

void SecurityDataContext::OnRecord(const std::string& text, ResultCode code) {
    _isLoaded = true;
    _record = code == ResultCode::Success || code == ResultCode::ItemNotFound ? Record::Known : Record::Failed;
    if (code != ResultCode::Success || Engine::IsBlank(text)) return;
    TryReadDocument(text, [this](Json::Reader& reader) { _passwordHash = reader.ReadValue()[PassProp].AsText(); });
}

void SecurityDataContext::RetryFailedLoad() {
    if (_record == Record::Failed) LoadRecord();
}

bool SecurityDataContext::HasActuallyPassword() {
    RetryFailedLoad();
    return _record != Record::Known || !Engine::IsBlank(_passwordHash);
}

bool SecurityDataContext::TrySetPassword(const std::string& password) {
    RetryFailedLoad();
    return !Engine::IsBlank(password) && !Engine::IsBlank(_passwordHash) && MatchesHash(password, _passwordHash);
}

void SecurityDataContext::SecurityApplyRequest(const std::string& newPass, const std::string& repeatPass,
                                               Engine::Callback<SecurityRequestState> onComplete) {
    if (const auto refusal = FindRefusal(newPass, repeatPass)) return onComplete(*refusal);

    const std::string hash = Engine::HashPassword(newPass);
    const auto saved = [this, hash, onComplete](const std::string&, ResultCode code) {
        if (code != ResultCode::Success) return;
        _passwordHash = hash;
        _record = Record::Known;
        onComplete(SecurityRequestState::Successful);
    };
    _dataLoader.SaveUserPublicData(SecurityKey, Engine::Format(R"({{"{0}" : "{1}"}})", PassProp, hash),
                                   {UntilReset(), saved}, {});
}

}
