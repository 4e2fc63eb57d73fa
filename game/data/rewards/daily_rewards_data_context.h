// One money reward a day, through a fixed list of days. The backend decides a claim; this shows what it will say, on
// the server's clock plus the game time since its last answer.
#pragma once

#include "game/backend/account_providers.h"
#include "game/backend/store_providers.h"
#include "game/data/data_context.h"
#include "platform/base/format.h"

namespace GameCore::DataContexts::Items {
class IItemsDataContext;
}

namespace GameCore::DataContexts::Rewards {

struct DailyRewardContent {
    void JsonFields(auto& field) { field("Money", Money); }

    std::uint32_t Money = 0;
};

// The last claim. Times are Unix milliseconds.
struct DailyRewardsInfo {
    void JsonFields(auto& field) {
        field("UpdateTime", UpdateTime);
        field("ServerTime", ServerTime);
        field("DayIdx", DayIdx);
    }

    std::int64_t UpdateTime = 0;
    std::int64_t ServerTime = 0;
    int DayIdx = 0;  // Negative before the first claim.
};

class IDailyRewardsDataContext : public virtual IDataContext {
public:
    // May be empty, when the backend's document could not be read.
    virtual const std::vector<DailyRewardContent>& DailyRewardsCatalog() const = 0;
    // Minutes from a claim until the next reward waits, and until the run starts again.
    virtual int NewRewardCooldown() const = 0;
    virtual int ResetRewardCooldown() const = 0;
    virtual int LastDayIdx() const = 0;
    virtual Backend::UtcTime LastDailyTime() const = 0;
    virtual Backend::UtcTime LastServerTime() const = 0;
    // Does not refresh the record or the money.
    virtual void SpendDaily(Engine::Callback<> complete, Engine::Callback<> failed) = 0;
    virtual void UpdateDaily(Engine::Callback<> complete, Engine::Callback<> failed) = 0;
    // Since the last claim.
    virtual Engine::TimeSpan GetDailyTime() const = 0;
    virtual Engine::TimeSpan GetNextDailyTime() const = 0;
    virtual Engine::TimeSpan GetResetDailyTime() const = 0;
    // The day whose reward waits, else the one just claimed.
    virtual int GetCurrentDay() const = 0;
    virtual bool HasDailyReward() const = 0;
};

}

namespace GameLayer::DataContexts {

class DailyRewardsDataContext final : public GameCore::DataContexts::DataContextBase,
                                      public GameCore::DataContexts::Rewards::IDailyRewardsDataContext {
public:
    using Catalog = std::vector<GameCore::DataContexts::Rewards::DailyRewardContent>;
    static constexpr const char* DailyRewardsKey = "DRewards";

    DailyRewardsDataContext(GameCore::Backend::Catalog::IBackendRewardsProvider& rewardsProvider,
                            GameCore::Backend::Account::IBackendDataLoadProvider& dataLoader,
                            GameCore::DataContexts::Items::IItemsDataContext& items);

    const Catalog& DailyRewardsCatalog() const override { return _dailyRewardsCatalog; }
    int NewRewardCooldown() const override { return _newRewardCooldown; }
    int ResetRewardCooldown() const override { return _resetRewardCooldown; }
    int LastDayIdx() const override { return _lastDailyRewardData ? _lastDailyRewardData->DayIdx : -1; }
    GameCore::Backend::UtcTime LastDailyTime() const override { return _lastDailyTime; }
    GameCore::Backend::UtcTime LastServerTime() const override { return _lastServerTime; }
    void SpendDaily(Engine::Callback<> complete, Engine::Callback<> failed) override;
    void UpdateDaily(Engine::Callback<> complete, Engine::Callback<> failed) override;
    Engine::TimeSpan GetDailyTime() const override;
    Engine::TimeSpan GetNextDailyTime() const override { return Engine::TimeSpan::FromMinutes(_newRewardCooldown); }
    Engine::TimeSpan GetResetDailyTime() const override { return Engine::TimeSpan::FromMinutes(_resetRewardCooldown); }
    int GetCurrentDay() const override;
    bool HasDailyReward() const override;

private:
    std::string ContextNamePath() const override { return "DATA_CONTEXT/COMMON_DATA_BASE"; }
    void OnReset() override;
    Engine::Routine OnInitializeProcess() override;

    void LoadCatalog(Engine::Callback<> answered);
    void ReadCatalog(const std::string& text);
    void ReadRecord(const std::string& text);
    GameCore::Backend::BackendApiResponseFailed LogThen(Engine::Callback<> failed);

    GameCore::Backend::Catalog::IBackendRewardsProvider& _rewardsProvider;
    GameCore::Backend::Account::IBackendDataLoadProvider& _dataLoader;
    const IDataContext& _items;

    Catalog _dailyRewardsCatalog;
    int _newRewardCooldown = 0;
    int _resetRewardCooldown = 0;
    std::optional<GameCore::DataContexts::Rewards::DailyRewardsInfo> _lastDailyRewardData;
    GameCore::Backend::UtcTime _lastDailyTime;
    GameCore::Backend::UtcTime _lastServerTime;
    float _clientTimeOffset = 0;  // The game clock when the record arrived.
};

}
