/*
 * Sends the server-side functions and turns their completions into a text and a ResultCode. Most
 * calls only build a JSON parameter and go through SendPinned, which adds the stored revision and
 * the failure wrapper, then through SendBackendRequest to the client. LoadRevisionsVersion sets
 * that revision, so it has to complete before the calls that should run on it. SendFriendRequest
 * calls the client itself because it reads the answer by other rules.
 */
#include "game/backend/cloud/game_cloud_manager.h"
#include "game/settings/data/version/project_version_provider.h"
#include "platform/base/json/records.h"
#include "platform/base/text.h"
#include "platform/online/backend/backend_client.h"

namespace GameCloudIntegration {
namespace {

using Type = BackendResponseType;

// These strings are the function names sent to the server, so they must match its names exactly.
// The constants' own names are local and can differ from them.
constexpr const char* GetRevisionVersionKey = "GetRev";
constexpr const char* GetCommonDataBaseKey = "GetCmmnData";
constexpr const char* GetUserReadOnlyKey = "GetUserRData";
constexpr const char* GetUserPublicKey = "GetUserPData";
constexpr const char* SetUserPublicKey = "SetUserPData";
constexpr const char* SetFirstEnterItemKitKey = "SetUserKit";
constexpr const char* CheckAvailableItemKitKey = "CheckUserKit";
constexpr const char* MakeColorChangeKey = "ChangeColr";
constexpr const char* ResetItemColorsKey = "ResetColr";
constexpr const char* MakePurchasePaletteKey = "BuyPalet";
constexpr const char* GetEquippedPlayerInfoKey = "GetPlsEquip";
constexpr const char* SaveInventoryStateKey = "SaveInv";
constexpr const char* GetPlayerItemInfoKey = "GetItmsInfo";
constexpr const char* MakeProductsTransitionKey = "MakeProdTrans";
constexpr const char* SendGameResultKey = "SetGameRslt";
constexpr const char* SendProofResultKey = "SetProofRslt";
constexpr const char* DoubleGameRewardsKey = "DoubleRewards";
constexpr const char* UpdateDailyKey = "UpDailies";
constexpr const char* SpendDailyKey = "SpendDailies";

// A script error wins even if a result came with it. The mask keeps the low byte, the size of
// ResultCode: 258 is 0x102, which gives 2, NotEnoughMoney. The caller chooses what a missing
// result means, because a data request needs one and a friend request doesn't.
ResultCode CodeOf(const Online::FunctionCompletion& result, ResultCode whenAbsent) {
    if (!result.ScriptError.IsNull()) return ResultCode::Error;
    return result.FunctionResult ? static_cast<ResultCode>(result.FunctionResult->Code & 0xFF) : whenAbsent;
}

std::string DataOf(const Online::FunctionCompletion& result) {
    // Passing Failed for a missing result is what makes the dereference below valid: readable can
    // be true only if FunctionResult is there. The text is still kept for codes such as
    // ItemNotFound, so a refusal can carry details.
    const bool readable = result.ScriptError.IsNull() && CodeOf(result, ResultCode::Failed) != ResultCode::Failed;
    return readable ? result.FunctionResult->Data : "";
}

}

std::string GameCloudManager::Version() const { return _versionProvider.LocalVersion().SimpleCode(); }

// Reads _revision at the moment of sending. A request already on its way keeps the revision it was
// sent with, even if the pin changes before the answer.
void GameCloudManager::SendPinned(Type type, const char* function, std::initializer_list<Json::Member> parameter,
                                  DataCallback onComplete, Failed onFailed) {
    SendBackendRequest(type, function, Json::Value::Object(parameter), _revision, onComplete, LogFirst(type, onFailed));
}

// Takes the revision as an argument instead of reading the member, so that the request for the
// revision itself can go without one.
void GameCloudManager::SendBackendRequest(Type type, const char* function, Json::Value parameter,
                                          std::optional<std::int32_t> revision, DataCallback onComplete,
                                          ErrorCallback onError) {
    // Any answered call ends in onComplete, even with the code Failed or Error; onError gets just
    // the errors the client reports. Callers therefore have to check the code before they use the
    // text.
    const auto answered = [this, type, onComplete](const Online::FunctionCompletion& result) {
        GetBackendInfoResult(type, result, onComplete);
    };
    _client.CallFunction(function, std::move(parameter), revision, {this, answered}, onError);
}

void GameCloudManager::GetBackendInfoResult(Type type, const Online::FunctionCompletion& result,
                                            const DataCallback& onComplete) {
    const ResultCode code = CodeOf(result, ResultCode::Failed);
    // The caller gets its data before CloudResultComplete is raised, so whoever listens to that
    // finds the caller's work already done. For a script error or a missing result the text is
    // empty.
    onComplete(DataOf(result), code);
    CloudResultComplete(type, code);
}

void GameCloudManager::LoadRevisionsVersion(DataCallback onComplete, Failed onFailed) {
    const auto pin = [this, onComplete](Text data, ResultCode code) {
        // "Latest" removes the pin and a number such as "42" sets it to 42. Any other text,
        // including the empty one of a failed answer, leaves the previous pin in place.
        if (data == "Latest") _revision.reset();
        if (const auto number = Engine::ParseInteger(data)) _revision = number;
        // Runs after the pin is set, so requests started from this callback already carry the new
        // revision.
        onComplete(data, code);
    };
    // The empty revision is deliberate in effect: this call isn't tied to an earlier pin, which it
    // may be about to replace.
    SendBackendRequest(Type::Login, GetRevisionVersionKey, Json::Value::Object({{"Version", Version()}}), {},
                       {this, pin}, LogFirst(Type::Login, onFailed));
}

void GameCloudManager::LoadInternalCommonData(Text dataKey, DataCallback onComplete, Failed onFailed) {
    SendPinned(Type::CommonData, GetCommonDataBaseKey, {{"DataKey", dataKey}, {"Version", Version()}}, onComplete,
               onFailed);
}

void GameCloudManager::LoadUserReadOnlyData(Text dataKey, DataCallback onComplete, Failed onFailed) {
    SendPinned(Type::UserData, GetUserReadOnlyKey, {{"DataKey", dataKey}}, onComplete, onFailed);
}

void GameCloudManager::LoadUserPublicData(Text dataKey, DataCallback onComplete, Failed onFailed) {
    SendPinned(Type::UserData, GetUserPublicKey, {{"DataKey", dataKey}}, onComplete, onFailed);
}

void GameCloudManager::SaveUserPublicData(Text dataKey, Text data, DataCallback onComplete, Failed onFailed) {
    SendPinned(Type::UserData, SetUserPublicKey, {{"DataKey", dataKey}, {"Data", data}}, onComplete, onFailed);
}

void GameCloudManager::SetFirstEnterItemKit(Text dataKey, Text kitKey, DataCallback onComplete, Failed onFailed) {
    SendPinned(Type::PlayerItems, SetFirstEnterItemKitKey,
               {{"Version", Version()}, {"DataKey", dataKey}, {"ItemKit", kitKey}}, onComplete, onFailed);
}

void GameCloudManager::CheckAvailableItemKit(Text dataKey, DataCallback onComplete, Failed onFailed) {
    SendPinned(Type::PlayerItems, CheckAvailableItemKitKey, {{"DataKey", dataKey}}, onComplete, onFailed);
}

void GameCloudManager::ColorChangeRequest(const std::vector<Catalog::ColorChangeInfo>& changes, DataCallback onComplete,
                                          Failed onFailed) {
    SendPinned(Type::PlayerItems, MakeColorChangeKey, {{"Changes", Json::ToValue(changes)}}, onComplete, onFailed);
}

void GameCloudManager::ColorResetRequest(Text categoryKey, Text productKey, DataCallback onComplete, Failed onFailed) {
    SendPinned(Type::PlayerItems, ResetItemColorsKey, {{"CategoryKey", categoryKey}, {"ProductKey", productKey}},
               onComplete, onFailed);
}

void GameCloudManager::MakePurchasePaletteRequest(const std::vector<Catalog::TransactionData>& palettes,
                                                  DataCallback onComplete, Failed onFailed) {
    SendPinned(Type::VirtualStore, MakePurchasePaletteKey, {{"Palettes", Json::ToValue(palettes)}}, onComplete,
               onFailed);
}

// The request is already JSON text and travels as one string member; it isn't parsed or checked
// here.
void GameCloudManager::PlayerRequest(Text jsonString, DataCallback onComplete, Failed onFailed) {
    SendPinned(Type::PlayerInfo, GetPlayerItemInfoKey, {{"PlayerRequest", jsonString}}, onComplete, onFailed);
}

void GameCloudManager::PlayersEquippedRequest(const std::vector<std::string>& playerIds, DataCallback onComplete,
                                              Failed onFailed) {
    SendPinned(Type::PlayerItems, GetEquippedPlayerInfoKey, {{"PlayerIds", Json::ToValue(playerIds)}}, onComplete,
               onFailed);
}

void GameCloudManager::EquipRequest(const std::vector<Catalog::ItemEquipInfo>& itemEquipInfo, DataCallback onComplete,
                                    Failed onFailed) {
    SendPinned(Type::PlayerItems, SaveInventoryStateKey, {{"InventoryItems", Json::ToValue(itemEquipInfo)}}, onComplete,
               onFailed);
}

// The whole list goes in one call and comes back with one code, so the code alone doesn't tell
// which transaction it was about.
void GameCloudManager::ProductsTransactionRequest(const std::vector<Catalog::TransactionData>& transactions,
                                                  DataCallback onComplete, Failed onFailed) {
    SendPinned(Type::VirtualStore, MakeProductsTransitionKey,
               {{"Version", Version()}, {"Transactions", Json::ToValue(transactions)}}, onComplete, onFailed);
}

void GameCloudManager::UpdateDailyRequest(Text dataKey, DataCallback onComplete, Failed onFailed) {
    SendPinned(Type::DailyReward, UpdateDailyKey, {{"DataKey", dataKey}}, onComplete, onFailed);
}

void GameCloudManager::SpendDailyRequest(Text dataKey, DataCallback onComplete, Failed onFailed) {
    SendPinned(Type::DailyReward, SpendDailyKey, {{"DataKey", dataKey}, {"Version", Version()}}, onComplete, onFailed);
}

// The hash is computed here from the same stats object that is sent beside it, so the two describe
// the same numbers.
void GameCloudManager::SendGameResult(Text gameId, Text playerId, const GameStatistics::UserStats& stats,
                                      DataCallback onComplete, Failed failed) {
    SendPinned(Type::GameResults, SendGameResultKey,
               {{"Version", Version()},
                {"GameId", gameId},
                {"PlayerId", playerId},
                {"Hash", stats.ProofHash()},
                {"GameStatistics", Json::ToValue(stats)}},
               onComplete, failed);
}

// Unlike SendGameResult, it sends no statistics, and the hash comes from the caller.
void GameCloudManager::ProofGameResult(Text gameId, Text playerId, Text resultHash, DataCallback onComplete,
                                       Failed failed) {
    SendPinned(Type::GameResults, SendProofResultKey,
               {{"Version", Version()}, {"GameId", gameId}, {"PlayerId", playerId}, {"Hash", resultHash}}, onComplete,
               failed);
}

void GameCloudManager::DoubleRewards(Text sessionKey, DataCallback onComplete, Failed onFailed) {
    SendPinned(Type::DoubleReward, DoubleGameRewardsKey, {{"SessionKey", sessionKey}}, onComplete, onFailed);
}

// A refusal carries its reason as the data. It does not go to InvokeBackEndError, which would log the player out.
void GameCloudManager::SendFriendRequest(Text functionName, Text targetId, DoneCallback success, Failed failed) {
    const auto answered = [this, success, failed](const Online::FunctionCompletion& result) {
        // A completion without a result counts as success here, while the data requests take it as
        // Failed. A script error is still an Error.
        const ResultCode code = CodeOf(result, ResultCode::Success);
        // Raised before the caller's callback, the reverse of GetBackendInfoResult.
        CloudResultComplete(Type::Friends, code);
        if (code == ResultCode::Success) return success();
        // A refusal with the text "7" becomes the BackendError with value 7, and text that is no
        // integer becomes Unknown. Failed and script errors leave no text to read, so they also
        // end as Unknown.
        const std::optional<int> reason = Engine::ParseInteger(DataOf(result));
        failed(Type::Friends, reason ? static_cast<BackendError>(*reason) : BackendError::Unknown);
    };
    // An error from the client, unlike a refusal, does reach InvokeBackEndError, but only after
    // the caller has been told.
    _client.CallFunction(functionName, Json::Value::Object({{"TargetId", targetId}}), _revision, {this, answered},
                         CallbackFirst(Type::Friends, failed));
}

}
