// A store's receipt: three JSON texts, one inside the other. Reading a malformed one throws.
#pragma once

#include <cstdint>
#include <string>

namespace GameCore::InAppSystem {

struct JsonData {
    // Pairs each JSON key with its member for `Json::FromValue`; a changed string here reads
    // another key of the store's order.
    void JsonFields(auto& field) {
        field("orderId", orderId);
        field("packageName", packageName);
        field("productId", productId);
        field("purchaseTime", purchaseTime);
        field("purchaseState", purchaseState);
        field("purchaseToken", purchaseToken);
    }

    std::string orderId;
    std::string packageName;
    std::string productId;
    std::int64_t purchaseTime = 0;
    std::int32_t purchaseState = 0;
    std::string purchaseToken;
};

struct PayloadData {
    static PayloadData FromJson(const std::string& text);

    // The text that `JsonData` was read from, sent unchanged to the backend with `signature`.
    std::string json;
    std::string signature;
    // The type is qualified because the member takes the same name within this struct.
    InAppSystem::JsonData JsonData;
};

struct GooglePurchase {
    static GooglePurchase FromJson(const std::string& text);

    std::string Store;
    std::string TransactionID;
    std::string Payload;
    InAppSystem::PayloadData PayloadData;
};

}
