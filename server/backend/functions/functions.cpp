/*
 * Maps the names that requests use to the functions that serve them, and defines the short ones
 * for login and records. FindFunction searches the table and hands back a plain function pointer,
 * which the caller invokes with its Call. The functions answer with text and report absence by
 * throwing.
 */
#include "server/backend/functions/functions.h"

#include "server/backend/belongings.h"

namespace Server {
namespace Functions {
namespace {

std::string GetRevision(const Call&) { return "Latest"; }

// Runs at every login.
std::string InitializeUser(const Call& call) {
    // The "Level" record doubles as the mark that the account is set up, so the starting values
    // are written only once. Saving each statistic at the value just read stores an entry without
    // changing what it counts.
    if (!call.Store.Record(call.Caller, RecordArea::ReadOnly, "Level")) {
        call.Store.SaveRecord(call.Caller, RecordArea::ReadOnly, "Level", R"({"Level":1,"Exp":0})");
        for (const char* name : PublicStatistics)
            call.Store.SaveStatistic(call.Caller, name, call.Store.Statistic(call.Caller, name));
    }
    // This stands outside the check above, so that an account set up earlier also gets palettes
    // that have since joined the start set. GrantPalette skips those already owned.
    for (const std::string& palette : call.Documents.StartPalettes) GrantPalette(call, palette);
    return {};
}

std::string GetCommonData(const Call& call) {
    const auto document = call.Documents.CommonData.find(call.Text("DataKey"));
    if (document == call.Documents.CommonData.end()) throw FunctionRefusal{FunctionCode::ItemNotFound};
    return document->second;
}

std::string GetReadOnlyRecord(const Call& call) {
    const auto record = call.Store.Record(call.Caller, RecordArea::ReadOnly, call.Text("DataKey"));
    if (!record) throw FunctionRefusal{FunctionCode::ItemNotFound};
    return *record;
}

std::string GetClientRecord(const Call& call) {
    // Unlike a read-only record, an absent client record is no refusal: it reads as an empty
    // object.
    return call.Store.Record(call.Caller, RecordArea::Public, call.Text("DataKey")).value_or("{}");
}

std::string SetClientRecord(const Call& call) {
    // The data bypasses Text, which would refuse an empty value or one above 256 bytes.
    // SaveClientRecord applies its own limits to key and size.
    SaveClientRecord(call, call.Text("DataKey"), call.Parameters.At("Data").AsString());
    return {};
}

// The names on the left are what requests carry, so changing one cuts off the clients that send
// it; the functions on the right can be renamed freely.
constexpr std::pair<std::string_view, Function> AllFunctions[] = {
    {"GetRev", GetRevision},
    {"InitUser", InitializeUser},
    {"GetCmmnData", GetCommonData},
    {"GetUserRData", GetReadOnlyRecord},
    {"GetUserPData", GetClientRecord},
    {"SetUserPData", SetClientRecord},
    {"CheckUserKit", CheckKit},
    {"SetUserKit", ChooseKit},
    {"GetItmsInfo", GetOwnItems},
    {"GetPlsEquip", GetEquipment},
    {"SaveInv", Equip},
    {"MakeProdTrans", BuyAndUpgrade},
    {"ChangeColr", ChangeColors},
    {"ResetColr", ResetColors},
    {"BuyPalet", BuyPalettes},
    {"UpDailies", GetDailyState},
    {"SpendDailies", ClaimDaily},
    {"SetProofRslt", ProveResult},
    {"SetGameRslt", ReportResult},
    {"DoubleRewards", DoubleRewards},
    {"FriendFollowRequest", Follow},
    {"FriendConfirmRequest", ConfirmFriend},
    {"FriendRefuseRequest", RefuseFriend},
};

}  // namespace
}  // namespace Functions

Function FindFunction(std::string_view name) {
    for (const auto& [known, function] : Functions::AllFunctions) {
        if (known == name) return function;
    }
    // An unknown name gives null, which the caller must test before calling.
    return nullptr;
}

}  // namespace Server
