/*
 * Maps the name of a request to the function that answers it and to the access it needs, and
 * answers the few requests that need no file of their own. FindOperation hands out a row of the
 * table, and whoever holds the row can run it with a Call. An operation reads its parameters from
 * that Call, works on the store or the documents, and gives back a JSON object or throws a
 * Refusal. CallFunction looks up a second name, that of a function, and wraps the result with
 * FunctionAnswer.
 */
#include "server/backend/operations/operations.h"

#include <algorithm>

#include "platform/base/json/records.h"
#include "server/backend/belongings.h"
#include "server/backend/functions/functions.h"

namespace Server {
namespace Operations {
namespace {

Json::Value GetTime(const Call& call) { return Json::Value::Object({{"Time", call.Now}}); }

Json::Value GetTitleData(const Call& call) {
    return Json::Value::Object({{"Data", Json::ToValue(call.Documents.TitleData)}});
}

// Only the caller's own id is accepted. Just the Public area is copied, so what lies in the
// Internal area, such as the open order in purchases.cpp, is not shown here.
Json::Value GetUserData(const Call& call) {
    if (call.Text("PlayerId") != call.Caller) throw Refusal{BackendError::NotAllowed};
    Json::Value data = Json::Value::Object();
    for (const auto& [key, value] : call.Store.Records(call.Caller, RecordArea::Public)) data[key] = value;
    return Json::Value::Object({{"Data", data}});
}

Json::Value UpdateUserData(const Call& call) {
    SaveClientRecord(call, call.Text("Key"), call.Parameters.At("Value").AsString());
    return Json::Value::Object();
}

// There is one revision of the functions, so the one asked for is not looked at.
Json::Value CallFunction(const Call& call) {
    const Function function = FindFunction(call.Text("Name"));
    if (!function) throw Refusal{BackendError::InvalidRequest};
    // The function sees the same store, caller and moment as the request, but its parameters are
    // what the request holds under "Parameter".
    const Call inner{
        call.Store,       call.Documents, call.Options,   call.Now,   call.Caller, call.Parameters["Parameter"],
        call.NewAccounts, call.Address,   call.StartedAt, call.Ticket};
    return FunctionAnswer(FunctionCode::Success, function(inner));
}

// The search takes the first match, so a repeated name would hide the later row.
constexpr Operation AllOperations[] = {
    {"GetTime", Access::Anyone, GetTime},
    {"LoginWithDevice", Access::Anyone, LoginWithDevice},
    {"LoginWithPlatform", Access::Anyone, LoginWithPlatform},
    {"LinkDevice", Access::Player, LinkDevice},
    {"LinkPlatform", Access::Player, LinkPlatform},
    {"FindAccount", Access::Player, FindAccount},
    {"GetProfile", Access::Player, GetProfile},
    {"SetName", Access::Player, SetName},
    {"GetLanguage", Access::Player, GetLanguage},
    {"SetLanguage", Access::Player, SetLanguage},
    {"GetRoomToken", Access::Player, GetRoomToken},
    {"GetTitleData", Access::Player, GetTitleData},
    {"GetUserData", Access::Player, GetUserData},
    {"UpdateUserData", Access::Player, UpdateUserData},
    {"GetStatistics", Access::Player, GetStatistics},
    {"GetLeaderBoard", Access::Player, GetLeaderBoard},
    {"GetLeaderBoardAroundPlayer", Access::Player, GetLeaderBoardAroundPlayer},
    {"GetFriends", Access::Player, GetFriends},
    {"RegisterPushToken", Access::Player, RegisterPushToken},
    {"TakePushMessages", Access::Player, TakePushMessages},
    {"GetBalances", Access::Player, GetBalances},
    {"GetCatalog", Access::Player, GetCatalog},
    {"ValidateReceipt", Access::Player, ValidateReceipt},
    {"StartOrder", Access::Player, StartOrder},
    {"PayOrder", Access::Player, PayOrder},
    {"ConfirmOrder", Access::Player, ConfirmOrder},
    {"CallFunction", Access::Player, CallFunction},
};

}  // namespace
}  // namespace Operations

// The match is exact, letter case included. The result points into the constant table, so it stays
// valid for the whole run, and is null for an unknown name.
const Operation* FindOperation(std::string_view name) {
    const auto found = std::ranges::find(Operations::AllOperations, name, &Operation::Name);
    return found == std::end(Operations::AllOperations) ? nullptr : found;
}

// The player must exist: value() throws on an empty result, and that exception is not a Refusal.
void RequireGoodStanding(const Call& call, const PlayerId& player) {
    const Standing standing = call.Store.FindPlayer(player).value().Standing;
    if (standing == Standing::Banned) throw Refusal{BackendError::AccountBanned};
    if (standing == Standing::Deleted) throw Refusal{BackendError::AccountDeleted};
}

Json::Value FunctionAnswer(FunctionCode code, const std::string& data) {
    const Json::Value result = Json::Value::Object({{"Code", static_cast<int>(code)}, {"Data", data}});
    return Json::Value::Object({{"FunctionResult", result}});
}

}  // namespace Server
