// The game's side of the backend. Every request ends in exactly one of its two callbacks, in the Answers phase of a
// later frame and in the order sent. Nothing is retried. A request carries the ticket held when it was sent.
#pragma once

#include <deque>

#include "platform/base/event.h"
#include "platform/base/log_throttle.h"
#include "platform/online/backend/backend_answers.h"
#include "platform/online/backend/backend_link.h"
#include "platform/online/backend/protocol.h"

namespace Online {

// A profile at the backend: whose it is, and what kind of thing owns it.
struct EntityKey {
    std::string Id;
    std::string Type;
};

class BackendClient : public Engine::Tracked {
public:
    template <class T>
    using Answered = Engine::Callback<const T&>;
    using Done = Engine::Callback<>;
    using Failed = Engine::Callback<BackendError>;
    using Text = const std::string&;

    explicit BackendClient(std::unique_ptr<IBackendLink> link);

    bool HoldsLogin() const { return !_ticket.empty(); }
    void ForgetCredentials() { _ticket.clear(); }
    size_t RequestsInFlight() const { return _waiting.size(); }
    // Where the backend is, as the player gave it; empty for one inside the process.
    std::string Address() const { return _link->Address(); }

    // Unix milliseconds. Needs no login, so it also serves to ask whether the backend can be reached.
    void GetTime(Answered<std::int64_t> answered, Failed failed);

    // A device signs in with a code of its own, never with anything that the backend shows. The former id is named
    // for what the device held before; as anybody may know an id, the backend takes it only with the key of the
    // account's last session, which that device wrote down, and then gives the account the code in its place.
    void LoginWithDevice(Text deviceId, bool create, Answered<Login> answered, Failed failed, Text formerDeviceId = {},
                         Text formerSessionKey = {});
    void LoginWithPlatform(Text code, Answered<Login> answered, Failed failed);
    // Gives a device's code to an account that has none, or, over that account's own session, in place of the
    // account's id that earlier versions kept as the code.
    void LinkDevice(Text deviceId, bool force, Done done, Failed failed, Text formerDeviceId = {});
    void LinkPlatform(Text code, bool force, Done done, Failed failed);
    void GetRoomToken(Text appId, Answered<std::string> answered, Failed failed);

    // Both answer with the player's id.
    void FindAccountByDevice(Text deviceId, Answered<FoundAccount> answered, Failed failed);
    void FindAccountByName(Text name, Answered<std::string> answered, Failed failed);
    void GetProfile(Text playerId, Answered<Profile> answered, Failed failed);
    void SetName(Text name, Answered<std::string> answered, Failed failed);
    void GetLanguage(const EntityKey& entity, Answered<std::string> answered, Failed failed);
    void SetLanguage(const EntityKey& entity, Text language, Done done, Failed failed);

    void GetTitleData(Answered<TextTable> answered, Failed failed);
    void GetUserData(Text playerId, Answered<TextTable> answered, Failed failed);
    void UpdateUserData(Text key, Text value, Done done, Failed failed);
    // A null parameter and an empty revision are left out.
    void CallFunction(Text name, Json::Value parameter, std::optional<std::int32_t> revision,
                      Answered<FunctionCompletion> answered, Failed failed);

    void GetStatistics(Answered<AmountTable> answered, Failed failed);
    void GetLeaderBoard(Text statistic, std::int64_t start, std::int64_t maxRows,
                        Answered<std::vector<BoardRow>> answered, Failed failed);
    void GetLeaderBoardAroundPlayer(Text statistic, Answered<std::vector<BoardRow>> answered, Failed failed);
    void GetFriends(Answered<std::vector<Friend>> answered, Failed failed);
    void RegisterPushToken(Text token, Text confirmation, Done done, Failed failed);
    void TakePushMessages(Text token, Answered<std::vector<PushMessage>> answered, Failed failed);

    void GetBalances(Answered<std::optional<AmountTable>> answered, Failed failed);
    void GetCatalog(Text catalog, Answered<std::vector<CatalogItem>> answered, Failed failed);
    // Currency and price are sent only when both are given.
    void ValidateReceipt(Text receipt, Text signature, Text currency, std::uint32_t price, Done done, Failed failed);
    // A blank store is left out.
    void StartOrder(Text catalog, Text store, Text itemId, std::uint32_t quantity, Answered<Order> answered,
                    Failed failed);
    void PayOrder(Text orderId, Text currency, Text provider, Done done, Failed failed);
    void ConfirmOrder(Text orderId, Answered<std::vector<ItemInstance>> answered, Failed failed);

private:
    // Reads a result, which may throw, and gives what to call with it.
    using Decoder = std::function<std::function<void()>(const Json::Value&)>;

    struct Waiting {
        Decoder Decode;
        Failed OnFailed;
    };

    // `member` names the part of the result that is the answer; empty for all of it.
    template <class T>
    void Ask(const char* operation, Json::Value parameters, std::string_view member, Answered<T> answered,
             Failed failed);
    void Tell(const char* operation, Json::Value parameters, Done done, Failed failed);
    void LogIn(const char* operation, Json::Value parameters, Answered<Login> answered, Failed failed);
    void Send(const char* operation, Json::Value parameters, Decoder decode, Failed failed);
    void DeliverAnswers();
    static std::function<void()> OutcomeOf(const IBackendLink::Reply& answer, const Waiting& request);

    std::unique_ptr<IBackendLink> _link;
    std::deque<Waiting> _waiting;
    // What the backend answers can make the handlers fail, answer after answer.
    Engine::Log::Throttle _failures{"Failed handlers of backend answers"};
    std::string _ticket;
};

}  // namespace Online
