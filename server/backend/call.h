// One request while it is being served, and the two ways to refuse it. Throwing either undoes all it has changed.
#pragma once

#include "platform/base/json/value.h"
#include "platform/online/backend/protocol.h"
#include "server/backend/backend.h"
#include "server/backend/documents.h"
#include "server/backend/new_accounts.h"
#include "server/backend/store/store.h"

namespace Server {

using Online::BackendError;

// The request fails. Nearly every failure sends the player back to start-up.
struct Refusal {
    BackendError Error;
};

// Failed shows the player an error box, so it is never the answer for something that is merely absent.
enum class FunctionCode { Success, ItemNotFound, NotEnoughMoney, Failed };

// The request completes, and the function's answer says no.
struct FunctionRefusal {
    FunctionCode Code;
    std::string Data = {};
};

struct Call {
    static constexpr std::size_t MaxKeyBytes = 256;

    // A parameter that must be a text of 1 to `maxBytes` bytes.
    const std::string& Text(std::string_view name, std::size_t maxBytes = MaxKeyBytes) const {
        const std::string& text = Parameters.At(name).AsString();
        if (text.empty() || text.size() > maxBytes) throw Refusal{BackendError::InvalidRequest};
        return text;
    }

    bool Flag(std::string_view name) const { return Parameters.Contains(name) && Parameters[name].AsBool(); }
    Player CallerRecord() const { return Store.FindPlayer(Caller).value(); }

    Server::Store& Store;
    const Server::Documents& Documents;
    const BackendOptions& Options;
    std::int64_t Now;  // Unix milliseconds.
    PlayerId Caller;   // The ticket's owner.
    const Json::Value& Parameters;
    NewAccountLimits& NewAccounts;
    std::string Address;  // The caller's, as `AddressGroup` counts it.
    // When this backend answered its first request, on the clock of `Now`. A virtual clock starts again from the
    // system's time with each run, so that what an earlier run wrote may lie after it.
    std::int64_t StartedAt = 0;
    std::string Ticket;  // The caller's, which names its session; kept nowhere.
};

}  // namespace Server
