// The requests that the backend answers, by name.
#pragma once

#include "server/backend/call.h"

namespace Server {

// The table gives Anyone to the time and the two logins, which a client without a session needs,
// and Player to the rest.
enum class Access { Anyone, Player };

// One row of the table. Run is a plain function pointer, so an operation keeps no state of its own
// and gets what it needs from the Call. Name is only a view, which the table's literals outlive.
struct Operation {
    std::string_view Name;
    // The type is qualified because the member of the same name hides it inside the struct.
    Server::Access Access;
    Json::Value (*Run)(const Call&);
};

// Null when no operation has the name, so test it before use.
const Operation* FindOperation(std::string_view name);

void RequireGoodStanding(const Call& call, const PlayerId& player);
Json::Value FunctionAnswer(FunctionCode code, const std::string& data);

namespace Operations {

// accounts.cpp
Json::Value LoginWithDevice(const Call& call);
Json::Value LoginWithPlatform(const Call& call);
Json::Value LinkDevice(const Call& call);
Json::Value LinkPlatform(const Call& call);
Json::Value FindAccount(const Call& call);
Json::Value GetProfile(const Call& call);
Json::Value SetName(const Call& call);
Json::Value GetLanguage(const Call& call);
Json::Value SetLanguage(const Call& call);
Json::Value GetRoomToken(const Call& call);

// social.cpp
Json::Value GetStatistics(const Call& call);
Json::Value GetLeaderBoard(const Call& call);
Json::Value GetLeaderBoardAroundPlayer(const Call& call);
Json::Value GetFriends(const Call& call);
Json::Value RegisterPushToken(const Call& call);
Json::Value TakePushMessages(const Call& call);

// purchases.cpp
Json::Value GetBalances(const Call& call);
Json::Value GetCatalog(const Call& call);
Json::Value ValidateReceipt(const Call& call);
Json::Value StartOrder(const Call& call);
Json::Value PayOrder(const Call& call);
Json::Value ConfirmOrder(const Call& call);

}  // namespace Operations
}  // namespace Server
