/*
 * Loads the list of rewards and the record of the player's last claim, and works out from them
 * which day's reward is due. The two requests go out together, and the load ends once both have
 * answered, well or badly. ReadRecord pairs the server's times with the game clock, and the
 * getters build on that pair: GetDailyTime feeds HasDailyReward, and both feed GetCurrentDay.
 */
#include "game/data/rewards/daily_rewards_data_context.h"

#include "game/core/logging/debug_log.h"
#include "game/data/backend_documents.h"
#include "game/data/items/i_items_data_context.h"
#include "platform/base/clock.h"
#include "platform/base/json/reader.h"
#include "platform/base/json/records.h"

namespace GameLayer::DataContexts {

using namespace GameCore::Backend;
using namespace GameCore::DataContexts;
using namespace GameCore::Logging;

DailyRewardsDataContext::DailyRewardsDataContext(GameCore::Backend::Catalog::IBackendRewardsProvider& rewardsProvider,
                                                 Account::IBackendDataLoadProvider& dataLoader,
                                                 Items::IItemsDataContext& items)
    : _rewardsProvider(rewardsProvider), _dataLoader(dataLoader), _items(items) {}

void DailyRewardsDataContext::OnReset() {
    _dailyRewardsCatalog.clear();
    // With no record LastDayIdx is -1, so HasDailyReward and GetCurrentDay return before they read
    // the old times, which stay in place.
    _lastDailyRewardData.reset();
}

Engine::Routine DailyRewardsDataContext::OnInitializeProcess() {
    co_await WaitFor(_items);
    PendingAnswers pending;
    LoadCatalog(pending.Expect());
    // One expected answer serves both outcomes, as just one of them comes; a failed request ends
    // the wait too.
    const Engine::Callback<> recordAnswered = pending.Expect();
    UpdateDaily(recordAnswered, recordAnswered);
    co_await pending;
}

void DailyRewardsDataContext::LoadCatalog(Engine::Callback<> answered) {
    const auto received = [this, answered](const std::string& text, ResultCode code) {
        if (CheckDocumentCode("DailyCatalog", code)) ReadCatalog(text);
        answered();
    };
    _dataLoader.LoadInternalCommonData(DailyRewardsKey, {this, received}, LogThen(answered));
}

void DailyRewardsDataContext::ReadCatalog(const std::string& text) {
    // A null cooldown becomes 2147483647 minutes, some four thousand years, so in practice it
    // never runs out.
    const auto minutes = [](const Json::Value& value) { return value.IsNull() ? INT32_MAX : value.AsInt(); };
    TryReadDocument(text, [&](Json::Reader& reader) {
        const Json::Value document = reader.ReadValue();
        if (document.Members().empty()) DebugLog::Warning(LogCtg::Data, "Rewards invalid format");
        for (const auto& [name, value] : document.Members()) {
            if (name == "NextMin") _newRewardCooldown = minutes(value);
            if (name == "ResetMin") _resetRewardCooldown = minutes(value);
            if (name == "Days") _dailyRewardsCatalog = Json::FromValue<Catalog>(value);
        }
    });
}

// Any other answer leaves the record as it was.
void DailyRewardsDataContext::UpdateDaily(Engine::Callback<> complete, Engine::Callback<> failed) {
    const auto received = [this, complete](const std::string& text, ResultCode code) {
        if (code == ResultCode::Success) ReadRecord(text);
        if (code == ResultCode::ItemNotFound) {
            _lastDailyRewardData.reset();
            DebugLog::WarningFormat(LogCtg::BackEnd, "Daily item not found. Code: {0}", code);
        }
        // Runs for every code that arrives, so `complete` does not prove that the record is fresh.
        complete();
    };
    _rewardsProvider.UpdateDailyRequest(DailyRewardsKey, {this, received}, LogThen(failed));
}

void DailyRewardsDataContext::ReadRecord(const std::string& text) {
    TryReadDocument(text, [this](Json::Reader& reader) {
        _lastDailyRewardData = Json::FromValue<Rewards::DailyRewardsInfo>(reader.ReadValue());
        _lastDailyTime = FromUnixMilliseconds(_lastDailyRewardData->UpdateTime);
        _lastServerTime = FromUnixMilliseconds(_lastDailyRewardData->ServerTime);
        // Taken together with ServerTime, so that GetDailyTime can add the game time passed since.
        _clientTimeOffset = Engine::Time::Now();
    });
}

void DailyRewardsDataContext::SpendDaily(Engine::Callback<> complete, Engine::Callback<> failed) {
    const auto answered = [complete, failed](const std::string&, ResultCode code) {
        code == ResultCode::Success ? complete() : failed();
    };
    _rewardsProvider.SpendDailyRequest(DailyRewardsKey, {this, answered}, LogThen(failed));
}

// With ServerTime 3600000 ms after UpdateTime and 30 s of game time since the answer, this gives
// 3630000 ms.
Engine::TimeSpan DailyRewardsDataContext::GetDailyTime() const {
    const Engine::TimeSpan sinceAnswer = Engine::TimeSpan::FromSeconds(Engine::Time::Now() - _clientTimeOffset);
    return {(_lastServerTime - _lastDailyTime).count() + sinceAnswer.milliseconds};
}

bool DailyRewardsDataContext::HasDailyReward() const { return LastDayIdx() < 0 || GetDailyTime() > GetNextDailyTime(); }

int DailyRewardsDataContext::GetCurrentDay() const {
    // The check for an empty list also keeps the modulo below from dividing by zero.
    if (_dailyRewardsCatalog.empty() || LastDayIdx() < 0 || GetDailyTime() >= GetResetDailyTime()) return 0;
    // The list wraps: with 7 days and DayIdx 6, a waiting reward gives (6 + 1) % 7 = 0, and until
    // the cooldown is over the day stays 6. The sum is 64-bit, so the + 1 cannot overflow.
    const std::int64_t day = std::int64_t{LastDayIdx()} + (HasDailyReward() ? 1 : 0);
    return static_cast<int>(day % std::ssize(_dailyRewardsCatalog));
}

BackendApiResponseFailed DailyRewardsDataContext::LogThen(Engine::Callback<> failed) {
    return LogFailure(this, "Daily rewards failed. Error: {0} Code: {1}", failed);
}

}
