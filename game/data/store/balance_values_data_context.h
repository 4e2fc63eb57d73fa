// The game's balance tables from the backend: levels, the base stats of each item category, and each mode's scores.
// A reset keeps them until new documents replace them.
#pragma once

#include "game/backend/account_providers.h"
#include "game/core/balance/progression_property.h"
#include "game/data/data_context.h"
#include "game/data/items/model/i_item.h"
#include "platform/base/ordered_map.h"

namespace GameCore::DataContexts {
class IAuthorizationDataContext;
}

namespace GameCore::DataContexts::Items {

// One balance document in parsed form, built in a single step and read through const accessors, so
// its levels and item records belong together.
class BalanceValuesInfo {
public:
    using ItemValues = std::vector<std::shared_ptr<Interfaces::IItemBalanceValues>>;

    BalanceValuesInfo(Utility::Balance::ProgressionProperty levelExp,
                      Utility::Balance::ProgressionProperty levelRewards, ItemValues itemValues)
        : _levelExp(std::move(levelExp)), _levelRewards(std::move(levelRewards)), _itemValues(std::move(itemValues)) {}

    const Utility::Balance::ProgressionProperty& LevelExp() const { return _levelExp; }
    const Utility::Balance::ProgressionProperty& LevelRewards() const { return _levelRewards; }

    // The first record of that class; null when there is none.
    template <class TValue>
    bool TryGetValue(std::shared_ptr<TValue>& balanceValue) const {
        // Cleared first, so a pointer left from an earlier call cannot pass for a match.
        balanceValue = nullptr;
        for (const auto& each : _itemValues) {
            // The cast gives null for a record of another class: with an avatar record followed by
            // a ship record, a request for the ship class passes over the first and shares
            // ownership of the second. After a match the loop runs on without casting.
            if (!balanceValue) balanceValue = std::dynamic_pointer_cast<TValue>(each);
        }
        return balanceValue != nullptr;
    }

private:
    Utility::Balance::ProgressionProperty _levelExp;
    Utility::Balance::ProgressionProperty _levelRewards;
    ItemValues _itemValues;
};

// The multipliers of one mode. Each method scales a raw value by its own multiplier: with KillMtp
// at 1.5, GetKillScore(100) gives 150.
struct BalanceScoreInfo {
    float GetKillScore(float value) const { return KillMtp * value; }
    float GetAssistScore(float value) const { return AssistMtp * value; }
    float GetObjectiveSecScore(float value) const { return ObjectiveSecMtp * value; }
    float GetWinScore(float value) const { return WinMtp * value; }

    // With 0 as the start, a multiplier that no document has set yields a score of 0.
    float KillMtp = 0;
    float AssistMtp = 0;
    float ObjectiveSecMtp = 0;
    float WinMtp = 0;
};

namespace UserItems {

class IBalanceValuesDataContext : public virtual IDataContext {
public:
    // Null until a document has been read whole.
    virtual const BalanceValuesInfo* BalanceValues() const = 0;
    // By a mode's score key.
    virtual const Engine::OrderedMap<std::string, BalanceScoreInfo>& BalanceScore() const = 0;
};

}
}

namespace GameLayer::DataContexts {

class BalanceValuesDataContext final : public GameCore::DataContexts::DataContextBase,
                                       public GameCore::DataContexts::Items::UserItems::IBalanceValuesDataContext {
public:
    using BalanceValuesInfo = GameCore::DataContexts::Items::BalanceValuesInfo;
    using Scores = Engine::OrderedMap<std::string, GameCore::DataContexts::Items::BalanceScoreInfo>;

    BalanceValuesDataContext(GameCore::DataContexts::IAuthorizationDataContext& authorization,
                             GameCore::Backend::Account::IBackendDataLoadProvider& dataLoader)
        : _authorization(authorization), _dataLoader(dataLoader) {}

    // Points into the optional, so a later balance document ends the life of the object behind it.
    // Fetch it anew rather than keep it.
    const BalanceValuesInfo* BalanceValues() const override { return _balanceValues ? &*_balanceValues : nullptr; }
    // The reference holds as long as the context does, but a new score document replaces what is
    // in it. The table is empty before the first one.
    const Scores& BalanceScore() const override { return _balanceScore; }

private:
    std::string ContextNamePath() const override { return "DATA_CONTEXT/USER_NAME"; }
    Engine::Routine OnInitializeProcess() override;

    // The read argument picks the parser, so both documents share one path for the code check, the
    // failure log and the completion.
    void LoadDocument(const char* key, const char* title, void (BalanceValuesDataContext::*read)(Json::Reader&),
                      Engine::Callback<> answered);
    void ReadBalance(Json::Reader& reader);
    void ReadScores(Json::Reader& reader);

    GameCore::DataContexts::IAuthorizationDataContext& _authorization;
    GameCore::Backend::Account::IBackendDataLoadProvider& _dataLoader;
    // Optional because the class has no default constructor: the empty optional is the state
    // before the first valid document.
    std::optional<BalanceValuesInfo> _balanceValues;
    Scores _balanceScore;
};

}
