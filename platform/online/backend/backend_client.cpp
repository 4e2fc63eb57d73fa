/*
 * Turns calls on the client into JSON requests for the link, and the replies into calls of the
 * handlers. The public methods gather parameters and pass them to Ask, Tell or LogIn, which differ
 * in what they do with the result and all end in Send. Send queues a decoder and a failure
 * callback for the request, and DeliverAnswers later matches replies to that queue. A request
 * carries no id, so the match is by position alone: the queue and the link must keep the same
 * order. The ticket is shared state, written by a login and read by Send.
 */
#include "platform/online/backend/backend_client.h"

#include "platform/base/json/records.h"
#include "platform/base/log.h"
#include "platform/base/loop.h"
#include "platform/base/text.h"

namespace Online {
namespace {

Json::Value With(std::initializer_list<Json::Member> members) { return Json::Value::Object(members); }

}  // namespace

BackendClient::BackendClient(std::unique_ptr<IBackendLink> link) : _link(std::move(link)) {
    // Handlers run from this phase and not from inside Send, even when the link already holds the
    // reply, so a caller can finish its own work before its callback comes.
    Engine::Loop::On(Engine::Phase::Answers, this, [this] { DeliverAnswers(); });
}

// Builds a decoder that works in two steps: it converts the result to T at once, and returns a
// function that passes the finished value to the handler. OutcomeOf can so catch a failed
// conversion without also catching what the handler throws.
template <class T>
void BackendClient::Ask(const char* operation, Json::Value parameters, std::string_view member, Answered<T> answered,
                        Failed failed) {
    // The decoder keeps `member` as a view until the reply comes, so it must point to text that
    // lives that long. The callers here pass literals or nothing.
    const auto decode = [member, answered](const Json::Value& result) -> std::function<void()> {
        // For GetTime, with member "Time", a result of {"Time": 5} gives the handler 5. For
        // GetProfile, with an empty member, the whole result object becomes the Profile.
        return [answered, value = Json::FromValue<T>(member.empty() ? result : result[member])] { answered(value); };
    };
    Send(operation, std::move(parameters), decode, std::move(failed));
}

// For operations whose result holds nothing the caller needs: the decoder ignores it and gives
// back `done` itself.
void BackendClient::Tell(const char* operation, Json::Value parameters, Done done, Failed failed) {
    Send(
        operation, std::move(parameters), [done](const Json::Value&) { return done; }, std::move(failed));
}

void BackendClient::LogIn(const char* operation, Json::Value parameters, Answered<Login> answered, Failed failed) {
    const auto keepTicket = [this, answered](const Login& login) {
        // Stored before the handler runs, so that requests it sends go out under the new ticket.
        // Those already sent keep the old one, and a failed login leaves the held ticket as it
        // was.
        _ticket = login.Ticket;
        answered(login);
    };
    // Login is spelled out because T cannot be deduced from a braced callback.
    Ask<Login>(operation, std::move(parameters), {}, {this, keepTicket}, std::move(failed));
}

void BackendClient::Send(const char* operation, Json::Value parameters, Decoder decode, Failed failed) {
    // The link comes first: if it throws, nothing is queued, and no entry is left waiting for a
    // reply that would shift the later ones. An embedded link has its reply ready before the entry
    // below exists, which does no harm because replies are taken in DeliverAnswers.
    _link->Send(
        With({{"Operation", operation}, {"Ticket", _ticket}, {"Parameters", std::move(parameters)}}).ToString());
    _waiting.push_back({std::move(decode), std::move(failed)});
}

void BackendClient::DeliverAnswers() {
    if (_waiting.empty()) return;
    // A handler may destroy this client. This local outlives it and tells the loop so.
    const Engine::Owner self(this);
    // The batch is taken out of the link as a whole. A request sent by a handler during the loop
    // gets its reply in a later batch, even over an embedded link.
    for (const IBackendLink::Reply& answer : _link->TakeAnswers()) {
        // Moved out and removed before the handler runs, because the handler may send and so
        // change the queue. With A and B waiting, if A's handler sends C, the queue is B, C and
        // the second reply still meets B.
        const Waiting request = std::move(_waiting.front());
        _waiting.pop_front();
        Engine::Guarded(OutcomeOf(answer, request), _failures);
        // No member may be touched once the client is gone; the rest of the batch is dropped with
        // it.
        if (!self.IsAlive()) return;
    }
}

// Chooses the one callback that ends the request and returns it bound to its argument, without
// calling it.
std::function<void()> BackendClient::OutcomeOf(const IBackendLink::Reply& answer, const Waiting& request) {
    // Copies the callback and the error into the function, which therefore does not depend on
    // `request` or `answer`.
    const auto failure = [&](BackendError error) { return [failed = request.OnFailed, error] { failed(error); }; };
    if (!answer.Text) return failure(answer.Failure);
    try {
        const Json::Value envelope = Json::Value::ParseObject(*answer.Text);
        // Error is looked for first, so an envelope with both members counts as a failure. The
        // code is not checked against the enum: a handler may get a value that has no name.
        if (const Json::Value* error = envelope.Find("Error"))
            return failure(static_cast<BackendError>(error->AsInt()));
        return request.Decode(envelope.At("Result"));
    } catch (const Engine::Error&) {
        // Reached when an Engine::Error leaves the parsing or the decoder. The handler has not run
        // yet, so its own errors do not end up here.
        return failure(BackendError::UnreadableAnswer);
    }
}

void BackendClient::GetTime(Answered<std::int64_t> answered, Failed failed) {
    Ask("GetTime", {}, "Time", answered, failed);
}

void BackendClient::LoginWithDevice(Text deviceId, bool create, Answered<Login> answered, Failed failed,
                                    Text formerDeviceId, Text formerSessionKey) {
    Json::Value parameters = With({{"DeviceId", deviceId}, {"Create", create}});
    if (!formerDeviceId.empty()) parameters["FormerDeviceId"] = formerDeviceId;
    // The key is sent only along with the former id: a key without an id is dropped, while an id
    // without a key goes alone.
    if (!formerDeviceId.empty() && !formerSessionKey.empty()) parameters["FormerSessionKey"] = formerSessionKey;
    LogIn("LoginWithDevice", std::move(parameters), answered, failed);
}

void BackendClient::LoginWithPlatform(Text code, Answered<Login> answered, Failed failed) {
    LogIn("LoginWithPlatform", With({{"Code", code}}), answered, failed);
}

void BackendClient::LinkDevice(Text deviceId, bool force, Done done, Failed failed, Text formerDeviceId) {
    Json::Value parameters = With({{"DeviceId", deviceId}, {"Force", force}});
    if (!formerDeviceId.empty()) parameters["FormerDeviceId"] = formerDeviceId;
    Tell("LinkDevice", std::move(parameters), done, failed);
}

void BackendClient::LinkPlatform(Text code, bool force, Done done, Failed failed) {
    Tell("LinkPlatform", With({{"Code", code}, {"Force", force}}), done, failed);
}

void BackendClient::GetRoomToken(Text appId, Answered<std::string> answered, Failed failed) {
    Ask("GetRoomToken", With({{"AppId", appId}}), "Token", answered, failed);
}

void BackendClient::FindAccountByDevice(Text deviceId, Answered<FoundAccount> answered, Failed failed) {
    Ask("FindAccount", With({{"DeviceId", deviceId}}), {}, answered, failed);
}

// Uses the same operation as FindAccountByDevice. The parameter selects the kind of search, and
// here just the id is read from the result.
void BackendClient::FindAccountByName(Text name, Answered<std::string> answered, Failed failed) {
    Ask("FindAccount", With({{"Name", name}}), "PlayerId", answered, failed);
}

void BackendClient::GetProfile(Text playerId, Answered<Profile> answered, Failed failed) {
    Ask("GetProfile", With({{"PlayerId", playerId}}), {}, answered, failed);
}

// The handler gets the name from the backend's result, not the one passed in.
void BackendClient::SetName(Text name, Answered<std::string> answered, Failed failed) {
    Ask("SetName", With({{"Name", name}}), "Name", answered, failed);
}

void BackendClient::GetLanguage(const EntityKey& entity, Answered<std::string> answered, Failed failed) {
    Ask("GetLanguage", With({{"EntityId", entity.Id}, {"EntityType", entity.Type}}), "Language", answered, failed);
}

void BackendClient::SetLanguage(const EntityKey& entity, Text language, Done done, Failed failed) {
    Tell("SetLanguage", With({{"EntityId", entity.Id}, {"EntityType", entity.Type}, {"Language", language}}), done,
         failed);
}

void BackendClient::GetTitleData(Answered<TextTable> answered, Failed failed) {
    Ask("GetTitleData", {}, "Data", answered, failed);
}

void BackendClient::GetUserData(Text playerId, Answered<TextTable> answered, Failed failed) {
    Ask("GetUserData", With({{"PlayerId", playerId}}), "Data", answered, failed);
}

void BackendClient::UpdateUserData(Text key, Text value, Done done, Failed failed) {
    Tell("UpdateUserData", With({{"Key", key}, {"Value", value}}), done, failed);
}

void BackendClient::CallFunction(Text name, Json::Value parameter, std::optional<std::int32_t> revision,
                                 Answered<FunctionCompletion> answered, Failed failed) {
    Json::Value parameters = With({{"Name", name}, {"RecordEvent", true}});
    if (!parameter.IsNull()) parameters["Parameter"] = std::move(parameter);
    // Tests whether a revision was given, not its value, so revision 0 is sent.
    if (revision) parameters["Revision"] = *revision;
    Ask("CallFunction", std::move(parameters), {}, answered, failed);
}

void BackendClient::GetStatistics(Answered<AmountTable> answered, Failed failed) {
    Ask("GetStatistics", {}, "Statistics", answered, failed);
}

void BackendClient::GetLeaderBoard(Text statistic, std::int64_t start, std::int64_t maxRows,
                                   Answered<std::vector<BoardRow>> answered, Failed failed) {
    Ask("GetLeaderBoard", With({{"Statistic", statistic}, {"Start", start}, {"MaxRows", maxRows}}), "Rows", answered,
        failed);
}

void BackendClient::GetLeaderBoardAroundPlayer(Text statistic, Answered<std::vector<BoardRow>> answered,
                                               Failed failed) {
    Ask("GetLeaderBoardAroundPlayer", With({{"Statistic", statistic}}), "Rows", answered, failed);
}

void BackendClient::GetFriends(Answered<std::vector<Friend>> answered, Failed failed) {
    Ask("GetFriends", {}, "Friends", answered, failed);
}

void BackendClient::RegisterPushToken(Text token, Text confirmation, Done done, Failed failed) {
    Json::Value parameters = With({{"Token", token}});
    if (!confirmation.empty()) parameters["Confirmation"] = confirmation;
    Tell("RegisterPushToken", std::move(parameters), done, failed);
}

void BackendClient::TakePushMessages(Text token, Answered<std::vector<PushMessage>> answered, Failed failed) {
    Ask("TakePushMessages", With({{"Token", token}}), "Messages", answered, failed);
}

// The optional lets a handler tell missing balances from an empty table.
void BackendClient::GetBalances(Answered<std::optional<AmountTable>> answered, Failed failed) {
    Ask("GetBalances", {}, "Balances", answered, failed);
}

void BackendClient::GetCatalog(Text catalog, Answered<std::vector<CatalogItem>> answered, Failed failed) {
    Ask("GetCatalog", With({{"Catalog", catalog}}), "Items", answered, failed);
}

void BackendClient::ValidateReceipt(Text receipt, Text signature, Text currency, std::uint32_t price, Done done,
                                    Failed failed) {
    Json::Value parameters = With({{"Receipt", receipt}, {"Signature", signature}});
    // A price of 499 with "EUR" sends both; a price of 0 with "EUR", or 499 with no currency,
    // sends neither.
    if (price != 0 && !currency.empty()) {
        parameters["Currency"] = currency;
        parameters["Price"] = price;
    }
    Tell("ValidateReceipt", std::move(parameters), done, failed);
}

void BackendClient::StartOrder(Text catalog, Text store, Text itemId, std::uint32_t quantity, Answered<Order> answered,
                               Failed failed) {
    Json::Value parameters = With({{"Catalog", catalog}, {"ItemId", itemId}, {"Quantity", quantity}});
    if (!Engine::IsBlank(store)) parameters["Store"] = store;
    Ask("StartOrder", std::move(parameters), {}, answered, failed);
}

// Success says nothing about items; those come from ConfirmOrder.
void BackendClient::PayOrder(Text orderId, Text currency, Text provider, Done done, Failed failed) {
    Tell("PayOrder", With({{"OrderId", orderId}, {"Currency", currency}, {"Provider", provider}}), done, failed);
}

void BackendClient::ConfirmOrder(Text orderId, Answered<std::vector<ItemInstance>> answered, Failed failed) {
    Ask("ConfirmOrder", With({{"OrderId", orderId}}), "Items", answered, failed);
}

}  // namespace Online
