// The player's profile: account and name, level and experience, lifetime statistics, and the language at the backend.
#pragma once

#include <map>

#include "game/backend/account_providers.h"
#include "game/data/data_context.h"

namespace GameCore::Backend::GameStatistics::Interfaces {
class IBackendPlayerStatisticsProvider;
}
namespace GameCore::LanguageSystem {
class ILanguageManager;
}
namespace GameCore::Network::Interfaces {
class INetManager;
}

namespace GameCore::DataContexts {

class IAuthorizationDataContext;
namespace Items::UserItems {
class IBalanceValuesDataContext;
}

namespace ContextData {

// The names are also those of the backend's leader boards.
enum class PlayerStatisticType { GamesPlayed, Wins, Score, KillDeath };
ENUM_NAMES(PlayerStatisticType, GamesPlayed, Wins, Score, KillDeath)

}

struct UserLevelData {
    std::string ToString() const;
    void JsonFields(auto& field) {
        field("Level", Level);
        field("Exp", Exp);
    }

    int Level = 0;
    float Exp = 0;  // Within the level.
};

class IUserDataContext : public virtual IDataContext {
public:
    // Null before the first load.
    virtual Backend::Account::IAccountInfo* AccountInfo() const = 0;
    virtual int Level() const = 0;
    // A refusal arrives as BackendFailed.
    virtual void ChangeNickname(const std::string& nickname) = 0;
    virtual void RefreshPlayer() = 0;
    virtual std::uint32_t GetStatistic(ContextData::PlayerStatisticType type) const = 0;
    virtual bool HasStatistic(ContextData::PlayerStatisticType type) const = 0;
    virtual void RefreshPlayerStatistics(Engine::Callback<> complete = {}, Engine::Callback<> failed = {}) = 0;
    virtual void RefreshPlayerLevel(Engine::Callback<> complete = {}, Engine::Callback<> failed = {}) = 0;
    virtual float GetTargetExp() const = 0;
    virtual float GetTargetExpForLevel(int level) const = 0;
    virtual float GetExistedExp() const = 0;
    virtual float GetTargetMoneyForLevel(int level) const = 0;

    Backend::BackendFailureEvent BackendFailed;
    Engine::Event<> PlayerDataUpdated;
    Engine::Event<> StatisticsUpdated;
    Engine::Event<> LevelUpdated;
    Engine::Event<const std::string&> NicknameChanged;
};

}

namespace GameLayer::DataContexts {

class UserDataContext final : public GameCore::DataContexts::DataContextBase,
                              public GameCore::DataContexts::IUserDataContext {
public:
    using PlayerStatisticType = GameCore::DataContexts::ContextData::PlayerStatisticType;
    static constexpr const char* LevelKey = "Level";

    UserDataContext(GameCore::DataContexts::Items::UserItems::IBalanceValuesDataContext& balance,
                    GameCore::Backend::Account::IBackendDataLoadProvider& dataLoader,
                    GameCore::Backend::Account::IBackendPlayerInfoProvider& playerInfo,
                    GameCore::Backend::GameStatistics::Interfaces::IBackendPlayerStatisticsProvider& statisticsProvider,
                    GameCore::Backend::Account::IBackendLanguageProvider& languageProvider,
                    GameCore::DataContexts::IAuthorizationDataContext& authorization,
                    GameCore::LanguageSystem::ILanguageManager& language,
                    GameCore::Network::Interfaces::INetManager& netManager);

    GameCore::Backend::Account::IAccountInfo* AccountInfo() const override { return _accountInfo.get(); }
    int Level() const override { return _level.Level; }
    void ChangeNickname(const std::string& nickname) override;
    void RefreshPlayer() override;
    std::uint32_t GetStatistic(PlayerStatisticType type) const override;
    bool HasStatistic(PlayerStatisticType type) const override { return _statistics.contains(type); }
    void RefreshPlayerStatistics(Engine::Callback<> complete = {}, Engine::Callback<> failed = {}) override;
    void RefreshPlayerLevel(Engine::Callback<> complete = {}, Engine::Callback<> failed = {}) override;
    float GetTargetExp() const override { return GetTargetExpForLevel(Level()); }
    float GetTargetExpForLevel(int level) const override;
    float GetExistedExp() const override { return _level.Exp; }
    float GetTargetMoneyForLevel(int level) const override;

private:
    std::string ContextNamePath() const override { return "DATA_CONTEXT/USER_NAME"; }
    Engine::Routine OnInitializeProcess() override;

    void LoadAccount(Engine::Callback<> answered);
    void LoadLanguage(Engine::Callback<> answered);
    void OnAccountInfo(std::shared_ptr<GameCore::Backend::Account::IAccountInfo> account);
    void OnStatistics(const GameCore::Backend::BackendData::RequestResults::StatisticsResult& result);
    void SetDefaultName();
    void ApplyName(const std::string& name);
    GameCore::Backend::BackendApiResponseFailed ReportThen(Engine::Callback<> failed);

    GameCore::DataContexts::Items::UserItems::IBalanceValuesDataContext& _balance;
    GameCore::Backend::Account::IBackendDataLoadProvider& _dataLoader;
    GameCore::Backend::Account::IBackendPlayerInfoProvider& _playerInfo;
    GameCore::Backend::GameStatistics::Interfaces::IBackendPlayerStatisticsProvider& _statisticsProvider;
    GameCore::Backend::Account::IBackendLanguageProvider& _languageProvider;
    GameCore::DataContexts::IAuthorizationDataContext& _authorization;
    GameCore::LanguageSystem::ILanguageManager& _language;
    GameCore::Network::Interfaces::INetManager& _netManager;

    std::shared_ptr<GameCore::Backend::Account::IAccountInfo> _accountInfo;
    GameCore::DataContexts::UserLevelData _level;
    std::map<PlayerStatisticType, std::uint32_t> _statistics;
};

}
