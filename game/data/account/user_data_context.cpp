#include "game/data/account/user_data_context.h"

#include "game/backend/social_providers.h"
#include "game/data/account/authorization_data_context.h"
#include "game/data/backend_documents.h"
#include "game/data/store/balance_values_data_context.h"
#include "game/network/room/net_manager.h"
#include "game/settings/local/language_manager.h"
#include "platform/base/json/reader.h"
#include "platform/base/json/records.h"
#include "platform/base/random.h"
#include "platform/base/text.h"

std::string GameCore::DataContexts::UserLevelData::ToString() const {
    return Engine::Format("Level: {0}, Exp {1}", Level, Exp);
}

namespace GameLayer::DataContexts {

using namespace GameCore::Backend;
using namespace GameCore::DataContexts;
using BackendData::RequestResults::StatisticsResult;

UserDataContext::UserDataContext(Items::UserItems::IBalanceValuesDataContext& balance,
                                 Account::IBackendDataLoadProvider& dataLoader,
                                 Account::IBackendPlayerInfoProvider& playerInfo,
                                 GameStatistics::Interfaces::IBackendPlayerStatisticsProvider& statisticsProvider,
                                 Account::IBackendLanguageProvider& languageProvider,
                                 IAuthorizationDataContext& authorization,
                                 GameCore::LanguageSystem::ILanguageManager& language,
                                 GameCore::Network::Interfaces::INetManager& netManager)
    : _balance(balance),
      _dataLoader(dataLoader),
      _playerInfo(playerInfo),
      _statisticsProvider(statisticsProvider),
      _languageProvider(languageProvider),
      _authorization(authorization),
      _language(language),
      _netManager(netManager) {}

Engine::Routine UserDataContext::OnInitializeProcess() {
    co_await WaitFor(_authorization);
    co_await WaitFor(_balance);
    _playerInfo.InfoRefreshRequired.Add(UntilReset(), [this] { RefreshPlayer(); });

    PendingAnswers pending;
    const Engine::Callback<> statistics = pending.Expect(), level = pending.Expect();
    LoadAccount(pending.Expect());
    RefreshPlayerStatistics(statistics, statistics);
    RefreshPlayerLevel(level, level);
    LoadLanguage(pending.Expect());
    co_await pending;

    if (_authorization.FirstTimePlayed()) SetDefaultName();
    _language.LanguageApplied.Add(UntilReset(), [this](const std::string&, const std::string& code) {
        _languageProvider.ChangeProfileLanguage(code, {}, {});
    });
}

void UserDataContext::LoadAccount(Engine::Callback<> answered) {
    const auto received = [this, answered](std::shared_ptr<Account::IAccountInfo> account) {
        answered();
        OnAccountInfo(std::move(account));
    };
    _playerInfo.GetLocalPlayerInfo({UntilReset(), received}, OnAnyFailure(answered));
}

void UserDataContext::LoadLanguage(Engine::Callback<> answered) {
    const auto received = [this, answered](const std::string& language) {
        if (!Engine::IsBlank(language)) return answered();
        _languageProvider.ChangeProfileLanguage(_language.AppliedLanguageCode(), answered, OnAnyFailure(answered));
    };
    _languageProvider.LoadCurrentLanguage({UntilReset(), received}, OnAnyFailure(answered));
}

void UserDataContext::RefreshPlayer() {
    LoadAccount({});
    _statisticsProvider.RefreshPlayerStatistics({this, &UserDataContext::OnStatistics}, {});
}

void UserDataContext::OnAccountInfo(std::shared_ptr<Account::IAccountInfo> account) {
    _accountInfo = account;
    if (Engine::IsBlank(account->Name()))
        SetDefaultName();
    else
        NicknameChanged(account->Name());
    PlayerDataUpdated();
}

void UserDataContext::SetDefaultName() {
    _playerInfo.UpdateName(Engine::Format("Player_{0}", Engine::Random::Shared().Next()),
                           {this, &UserDataContext::ApplyName}, {});
}

void UserDataContext::ChangeNickname(const std::string& nickname) {
    if (Engine::IsBlank(nickname) || (_accountInfo && nickname == _accountInfo->Name()))
        return BackendFailed(BackendResponseType::ChangeNickName, BackendError::UsernameNotAvailable);
    _playerInfo.UpdateName(nickname, {this, &UserDataContext::ApplyName}, ReportThen({}));
}

void UserDataContext::ApplyName(const std::string& name) {
    if (_accountInfo) _accountInfo->UpdateName(name);
    _netManager.UpdateNickName(name);
    NicknameChanged(name);
}

void UserDataContext::RefreshPlayerStatistics(Engine::Callback<> complete, Engine::Callback<> failed) {
    const auto received = [this, complete](const StatisticsResult& result) {
        OnStatistics(result);
        complete();
    };
    _statisticsProvider.RefreshPlayerStatistics({this, received}, ReportThen(failed));
}

void UserDataContext::OnStatistics(const StatisticsResult& result) {
    _statistics = {{PlayerStatisticType::GamesPlayed, result.PlayedGames},
                   {PlayerStatisticType::Wins, result.Wins},
                   {PlayerStatisticType::Score, result.Scores},
                   {PlayerStatisticType::KillDeath, result.KillDeath}};
    StatisticsUpdated();
}

std::uint32_t UserDataContext::GetStatistic(PlayerStatisticType type) const {
    return HasStatistic(type) ? _statistics.at(type) : 0;
}

void UserDataContext::RefreshPlayerLevel(Engine::Callback<> complete, Engine::Callback<> failed) {
    const BackendApiResponseFailed fail = ReportThen(failed);
    const auto received = [this, complete, fail](const std::string& text, ResultCode code) {
        const auto read = [this](Json::Reader& reader) { _level = Json::FromValue<UserLevelData>(reader.ReadValue()); };
        if (code != ResultCode::Success || !TryReadDocument(text, read))
            return fail(BackendResponseType::AccountInfo, BackendError::Unknown);
        LevelUpdated();
        complete();
    };
    _dataLoader.LoadUserReadOnlyData(LevelKey, {this, received}, fail);
}

float UserDataContext::GetTargetExpForLevel(int level) const {
    return _balance.BalanceValues() ? _balance.BalanceValues()->LevelExp().GetValue(level) : 0;
}

float UserDataContext::GetTargetMoneyForLevel(int level) const {
    return _balance.BalanceValues() ? _balance.BalanceValues()->LevelRewards().GetValue(level) : 0;
}

BackendApiResponseFailed UserDataContext::ReportThen(Engine::Callback<> failed) {
    return {this, [this, failed](BackendResponseType type, BackendError code) {
                BackendFailed(type, code);
                failed();
            }};
}

}
