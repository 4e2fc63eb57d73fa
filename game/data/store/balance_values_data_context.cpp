/*
 * Waits for authorization, then asks the backend for two documents: one with levels and item
 * records, the other with the score multipliers of each mode. Both requests go through
 * LoadDocument, which is handed the member function that parses its document. Each parser builds
 * its result in locals and stores it in the member only at the end, so readers of the context keep
 * the previous tables until then. The completion callback goes to the failure path as well, so
 * initialization can go on without a table.
 */
#include "game/data/store/balance_values_data_context.h"

#include "game/core/logging/debug_log.h"
#include "game/data/account/authorization_data_context.h"
#include "game/data/backend_documents.h"
#include "game/gameplay/combat/items/balance/balance_values.h"
#include "platform/base/json/reader.h"

namespace GameLayer::DataContexts {

using namespace GameCore::Backend;
using namespace GameCore::DataContexts;
using namespace GameCore::Logging;

namespace {

// Records keep the order of the document, which matters to TryGetValue because it takes the first
// match. A null member adds nothing.
Items::BalanceValuesInfo::ItemValues ReadItemValues(Json::Reader& reader) {
    using namespace ::Common::Items::Balance;
    Items::BalanceValuesInfo::ItemValues values;
    reader.ForEachMember([&](const std::string& category) {
        if (reader.TokenType() == Json::Token::Null) return;
        if (category == "Avatar") values.push_back(AvatarBalanceValue::Deserialize(reader));
        if (category == "PrimaryWeapon") values.push_back(PrimaryWeaponBalanceValue::Deserialize(reader));
        if (category == "SecondaryWeapon") values.push_back(SecondaryWeaponBalanceValue::Deserialize(reader));
        if (category == "Ship") values.push_back(ShipBalanceValue::Deserialize(reader));
    });
    return values;
}

// An absent name leaves the multiplier as it came in, while an explicit null sets it to 0: with
// KillMtp at 2, a mode without the name keeps 2 and one with null gets 0.
void ReadMultipliers(const Json::Value& mode, Items::BalanceScoreInfo& score) {
    const auto read = [&](const char* name, float& multiplier) {
        if (const Json::Value* value = mode.Find(name)) multiplier = value->IsNull() ? 0 : value->AsFloat();
    };
    read("KillMtp", score.KillMtp);
    read("AssistMtp", score.AssistMtp);
    read("ObjectiveSecMtp", score.ObjectiveSecMtp);
    read("WinMtp", score.WinMtp);
}

}

Engine::Routine BalanceValuesDataContext::OnInitializeProcess() {
    co_await WaitFor(_authorization);
    PendingAnswers pending;
    LoadDocument("Balance", "ItemBalanceInfo", &BalanceValuesDataContext::ReadBalance, pending.Expect());
    LoadDocument("ScoreB", "ScoreBalanceInfo", &BalanceValuesDataContext::ReadScores, pending.Expect());
    co_await pending;
}

void BalanceValuesDataContext::LoadDocument(const char* key, const char* title,
                                            void (BalanceValuesDataContext::*read)(Json::Reader&),
                                            Engine::Callback<> answered) {
    // Captures by copy, because the answer may come after LoadDocument has returned. The request
    // is answered even when the code check refuses the document.
    const auto received = [=, this](const std::string& text, ResultCode code) {
        if (CheckDocumentCode(title, code)) TryReadDocument(text, std::bind_front(read, this));
        answered();
    };
    _dataLoader.LoadInternalCommonData(key, {this, received}, LogFailure(this, "Error|| Type: {0} Code:{1}", answered));
}

void BalanceValuesDataContext::ReadBalance(Json::Reader& reader) {
    using Utility::Balance::ProgressionPropertyUtils;
    const Utility::Balance::ProgressionProperty zero({}, 0, Rules::ProgressionFunc::Geo,
                                                     Rules::ProgressionReduction::Floating, 0, 0);
    auto levelExp = zero, levelRewards = zero;
    // Starts as an empty list, so a document with no ItemValues is still accepted; only a member
    // of the wrong kind turns it into nullopt.
    std::optional itemValues = BalanceValuesInfo::ItemValues();

    reader.ForEachMember([&](const std::string& name) {
        if (name == "Levels") levelExp = ProgressionPropertyUtils::DeserializeValueProperty(name, reader);
        if (name == "LevelRewards") levelRewards = ProgressionPropertyUtils::DeserializeValueProperty(name, reader);
        if (name != "ItemValues" || !itemValues) return;
        itemValues =
            reader.TokenType() == Json::Token::StartObject ? std::optional(ReadItemValues(reader)) : std::nullopt;
    });
    // Returning before emplace keeps the balance that was read earlier.
    if (!itemValues) return DebugLog::Warning(LogCtg::Data, "Database item category invalid format");
    _balanceValues.emplace(levelExp, levelRewards, std::move(*itemValues));
}

// A mode that leaves a multiplier out has that of the mode before it.
void BalanceValuesDataContext::ReadScores(Json::Reader& reader) {
    Scores scores;
    // Starts at 0 for the first mode. If one mode gives KillMtp 2 and WinMtp 5 and the next only
    // KillMtp 3, the next is stored with WinMtp 5.
    Items::BalanceScoreInfo running;
    reader.ForEachMember([&](const std::string& mode) {
        // A mode that is not an object gets no entry and leaves the running multipliers as they
        // were.
        if (reader.TokenType() != Json::Token::StartObject) return;
        ReadMultipliers(reader.ReadValue(), running);
        scores[mode] = running;
    });
    _balanceScore = std::move(scores);
}

}
