/*
 * Answers requests about statistics, leader boards, friends and push messages, for the caller.
 * Ranking and queueing are done by the store; the code here checks the parameters and shapes the
 * rows into JSON. Push messages need a token first: RegisterPushToken stores it, and
 * TakePushMessages must present the same one.
 */
#include <algorithm>

#include "server/backend/belongings.h"
#include "server/backend/operations/operations.h"

namespace Server::Operations {
namespace {

constexpr std::int32_t MaxBoardRows = 101;

// Only names in PublicStatistics have a board, so a request cannot read the ranking of another
// statistic.
const std::string& BoardName(const Call& call) {
    const std::string& name = call.Text("Statistic");
    if (std::ranges::find(PublicStatistics, name) == PublicStatistics.end())
        throw Refusal{BackendError::InvalidRequest};
    return name;
}

Json::Value DescribeBoard(const std::vector<BoardRow>& board) {
    Json::Value rows = Json::Value::Array();
    for (const BoardRow& row : board) {
        rows.Add(Json::Value::Object(
            {{"PlayerId", row.Id}, {"Name", row.Name}, {"Position", row.Position}, {"Value", row.Value}}));
    }
    return Json::Value::Object({{"Rows", rows}});
}

}  // namespace

Json::Value GetStatistics(const Call& call) {
    Json::Value statistics = Json::Value::Object();
    // The store gives 0 for a statistic that was not saved, so each public name appears in the
    // answer.
    for (const char* name : PublicStatistics) statistics[name] = call.Store.Statistic(call.Caller, name);
    return Json::Value::Object({{"Statistics", statistics}});
}

Json::Value GetLeaderBoard(const Call& call) {
    // Positions count from 0: a Start of 10 with 5 MaxRows asks for positions 10 to 14.
    const auto start = static_cast<std::int32_t>(call.Parameters.At("Start").AsInteger(0, INT32_MAX));
    const auto maxRows = static_cast<std::int32_t>(call.Parameters.At("MaxRows").AsInteger(0, MaxBoardRows));
    return DescribeBoard(call.Store.Board(BoardName(call), start, maxRows));
}

Json::Value GetLeaderBoardAroundPlayer(const Call& call) {
    const std::string& name = BoardName(call);
    // The board is one row, the caller's own, whatever the rank. A caller without a saved value
    // still gets a row here, with the value 0, though GetLeaderBoard would not list them.
    return DescribeBoard({{call.Caller, call.CallerRecord().Name, call.Store.BoardPosition(name, call.Caller),
                           call.Store.Statistic(call.Caller, name)}});
}

Json::Value GetFriends(const Call& call) {
    Json::Value friends = Json::Value::Array();
    for (const FriendLink& link : call.Store.Friends(call.Caller)) {
        friends.Add(Json::Value::Object(
            {{"PlayerId", link.Id}, {"Name", link.Name}, {"Tags", Json::Value::Array({link.Tag})}}));
    }
    return Json::Value::Object({{"Friends", friends}});
}

Json::Value RegisterPushToken(const Call& call) {
    // The token goes in first, because QueuePush drops messages for a player who has none.
    call.Store.SavePushToken(call.Caller, call.Text("Token"));
    if (call.Parameters.Contains("Confirmation")) {
        const Json::Value notification = Json::Value::Object({{"Body", call.Text("Confirmation")}});
        call.Store.QueuePush(call.Caller, Json::Value::Object({{"Notification", notification}}).ToString());
    }
    return Json::Value::Object();
}

Json::Value TakePushMessages(const Call& call) {
    Json::Value messages = Json::Value::Array();
    // The store deletes what it hands out, so a message is delivered once. Each was queued as JSON
    // text and is parsed so that the client gets an object, not a string.
    for (const std::string& message : call.Store.TakePushes(call.Caller, call.Text("Token")))
        messages.Add(Json::Value::Parse(message));
    return Json::Value::Object({{"Messages", messages}});
}

}  // namespace Server::Operations
