// The records that the backend answers with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/json/value.h"
#include "platform/base/ordered_map.h"

namespace Online {

using TextTable = Engine::OrderedMap<std::string, std::string>;
using AmountTable = Engine::OrderedMap<std::string, std::int32_t>;

// BackendClient::LogIn copies Ticket into the client before the caller's handler sees this record,
// so requests sent from that handler already carry it. JsonFields, here and in the records below,
// hands a visitor each JSON name with a reference to its member. The quoted names belong to the
// JSON, so renaming a member must leave them as they are.
struct Login {
    std::string PlayerId;
    std::string EntityId;
    std::string Ticket;
    bool NewlyCreated = false;
    void JsonFields(auto& field) {
        field("PlayerId", PlayerId);
        field("EntityId", EntityId);
        field("Ticket", Ticket);
        field("NewlyCreated", NewlyCreated);
    }
};

// The account that a device's code opens, as the device that is to import it sees it.
struct FoundAccount {
    std::string PlayerId;
    std::string Name;
    int Level = 0;
    void JsonFields(auto& field) {
        field("PlayerId", PlayerId);
        field("Name", Name);
        field("Level", Level);
    }
};

struct Profile {
    std::string Name;
    std::string PlayerId;
    std::string TitleId;
    void JsonFields(auto& field) {
        field("Name", Name);
        field("PlayerId", PlayerId);
        field("TitleId", TitleId);
    }
};

struct BoardRow {
    std::string PlayerId;
    std::string Name;
    std::int32_t Position = 0;
    std::int32_t Value = 0;
    void JsonFields(auto& field) {
        field("PlayerId", PlayerId);
        field("Name", Name);
        field("Position", Position);
        field("Value", Value);
    }
};

struct Friend {
    std::string PlayerId;
    std::string Name;
    std::vector<std::string> Tags;
    void JsonFields(auto& field) {
        field("PlayerId", PlayerId);
        field("Name", Name);
        field("Tags", Tags);
    }
};

struct CatalogItem {
    struct Contents {
        std::vector<std::string> Items;
        AmountTable Currencies;
        void JsonFields(auto& field) {
            field("Items", Items);
            field("Currencies", Currencies);
        }
    };

    std::string ItemId;
    std::vector<std::string> Tags;
    AmountTable VirtualCurrencyPrices;
    // A price of 4.99 is held as 499. The 32-bit amount ends at 2147483647, which is 21474836.47.
    AmountTable RealCurrencyPrices;  // In cents.
    Contents Bundle;
    void JsonFields(auto& field) {
        field("ItemId", ItemId);
        field("Tags", Tags);
        field("VirtualCurrencyPrices", VirtualCurrencyPrices);
        field("RealCurrencyPrices", RealCurrencyPrices);
        field("Bundle", Bundle);
    }
};

// StartOrder answers with this record, and its OrderId is what PayOrder and ConfirmOrder take to
// name the order.
struct Order {
    std::string OrderId;
    std::vector<std::string> PaymentProviders;
    void JsonFields(auto& field) {
        field("OrderId", OrderId);
        field("PaymentProviders", PaymentProviders);
    }
};

struct ItemInstance {
    std::string ItemId;
    void JsonFields(auto& field) { field("ItemId", ItemId); }
};

// What CallFunction answers with. A function that broke off still comes through the answered
// callback, because the envelope held a Result and no Error, so a handler has to look at
// ScriptError before it relies on FunctionResult.
struct FunctionCompletion {
    struct Returned {
        std::uint16_t Code = 0;
        std::string Data;
        void JsonFields(auto& field) {
            field("Code", Code);
            field("Data", Data);
        }
    };

    // Optional, so that no result at all can be told from one with Code 0 and empty Data.
    std::optional<Returned> FunctionResult;
    Json::Value ScriptError;  // Null unless the function broke off.
    void JsonFields(auto& field) {
        field("FunctionResult", FunctionResult);
        field("ScriptError", ScriptError);
    }
};

// Each table is optional, so a handler has to test it before reading; an absent table is not the
// same as an empty one.
struct PushMessage {
    std::optional<TextTable> Data;
    std::optional<TextTable> Notification;  // "Title" and "Body".
    void JsonFields(auto& field) {
        field("Data", Data);
        field("Notification", Notification);
    }
};

}  // namespace Online
