// A player of the backend that speaks the wire format itself, so that it can say what no honest client would.
#pragma once

#include <thread>

#include "platform/base/json/value.h"
#include "platform/online/backend/backend_link.h"
#include "server/rules/result_hash.h"
#include "tests/support/backend_host.h"

namespace Server {

using Json::Value;

// Signs in on construction and then talks to the host over one link, waiting in `Ask` for the
// answer, so that a test reads as a plain sequence of steps. Two callers made with the same device
// name share one account, but each has its own link and ticket. Use a caller from one thread at a
// time: `Ask` takes whatever answer its link holds, and `Call` overwrites `Data`.
class Caller {
public:
    // `device` names the device, whose code is Testing::DeviceCode(device).
    Caller(Testing::BackendHost& host, const std::string& device) : _link(host.MakeLink()) {
        const Value parameters = Value::Object({{"DeviceId", Testing::DeviceCode(device)}, {"Create", true}});
        // Sent with the still empty Ticket; later requests carry the one taken from this answer.
        const Value login = Ask("LoginWithDevice", parameters)["Result"];
        Id = login["PlayerId"].AsText();
        Ticket = login["Ticket"].AsText();
        Call("InitUser", "null");
    }

    Value Ask(const std::string& operation, const Value& parameters = {}) {
        _link->Send(
            Value::Object({{"Operation", operation}, {"Ticket", Ticket}, {"Parameters", parameters}}).ToString());
        // Polls with no time limit. The first answer belongs to this request, because a caller
        // used in sequence sends the next one only after this returns.
        for (;; std::this_thread::yield()) {
            if (const auto answers = _link->TakeAnswers(); !answers.empty())
                return Value::Parse(answers[0].Text.value());
        }
    }

    // The function's code, or the request's error.
    int Call(const std::string& function, const std::string& parameter) {
        // The parameter is parsed first, so that it travels as a JSON value inside the request and
        // not as quoted text.
        const Value answer =
            Ask("CallFunction", Value::Object({{"Name", function}, {"Parameter", Value::Parse(parameter)}}));
        // Replaced by a refused call too, so read it before the next `Call`.
        Data = answer["Result"]["FunctionResult"]["Data"].AsText();
        return answer.Contains("Error") ? answer["Error"].AsInt() : answer["Result"]["FunctionResult"]["Code"].AsInt();
    }

    // ASSERT_EQ needs a function that returns void, and leaves only this one: the test itself goes
    // on after a failure here.
    void TakeKit() { ASSERT_EQ(Call("SetUserKit", R"({"ItemKit": "kit_assault"})"), 0); }

    std::string Belongings() {
        Call("GetItmsInfo", Value::Object({{"PlayerRequest", "{\"" + Id + "\":null}"}}).ToString());
        // Copied, because the next `Call` overwrites `Data`. `Money` goes through `Ask` and leaves
        // `Data` alone.
        const std::string items = Data;
        Call("GetUserRData", R"({"DataKey": "Palettes"})");
        return items + Data + std::to_string(Money());
    }

    int Prove(const std::string& game, const std::string& proof) {
        return Call("SetProofRslt", Value::Object({{"GameId", game}, {"PlayerId", Id}, {"Hash", proof}}).ToString());
    }

    int Money() { return Ask("GetBalances")["Result"]["Balances"]["GC"].AsInt(); }

    Value ReadOnlyRecord(const std::string& key) {
        // A record that is not there comes back as empty text, which is no JSON to parse, so it
        // becomes a null value.
        Call("GetUserRData", Value::Object({{"DataKey", key}}).ToString());
        return Data.empty() ? Value() : Value::Parse(Data);
    }

    std::string Id, Ticket, Data;

private:
    std::unique_ptr<Online::IBackendLink> _link;
};

using Figures = Rules::ResultFigures;

inline std::string Proof(const Figures& figures) { return Rules::ResultProof(figures); }

inline Value StatisticsOf(const Figures& figures) {
    const Value team =
        Value::Object({{"Idx", figures.TeamIdx}, {"Points", figures.TeamPoints}, {"Place", figures.TeamPlace}});
    return Value::Object({{"ModeKey", std::string(figures.ModeKey)},
                          {"TeamStat", team},
                          {"Kills", figures.Kills},
                          {"Deaths", figures.Deaths},
                          {"Assists", figures.Assists},
                          {"ObjScore", figures.ObjScore}});
}

// What "SetGameRslt" takes: the figures of `player` in the room `game`, under `proof`.
inline std::string Report(const std::string& game, const std::string& player, const Figures& figures,
                          const std::string& proof) {
    // `proof` is not checked against `figures` here, so a test can pair figures with the proof of
    // others.
    return Value::Object(
               {{"GameId", game}, {"PlayerId", player}, {"Hash", proof}, {"GameStatistics", StatisticsOf(figures)}})
        .ToString();
}

inline std::string Report(const std::string& game, const std::string& player, const Figures& figures) {
    return Report(game, player, figures, Proof(figures));
}

}  // namespace Server
