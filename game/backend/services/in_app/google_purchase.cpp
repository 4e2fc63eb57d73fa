/*
 * Unpacks a store receipt from the outside in: `GooglePurchase::FromJson` reads the outer object
 * and passes its payload text to `PayloadData::FromJson`, which parses the order text inside.
 */
#include "game/backend/services/in_app/google_purchase.h"

#include "platform/base/json/records.h"

namespace GameCore::InAppSystem {

PayloadData PayloadData::FromJson(const std::string& text) {
    const Json::Value payload = Json::Value::ParseObject(text);
    // Kept as text too, because the signature covers these exact characters and not a rewritten
    // copy.
    const std::string order = payload["json"].AsText();
    return {order, payload["signature"].AsText(),
            Json::FromValue<InAppSystem::JsonData>(Json::Value::ParseObject(order))};
}

GooglePurchase GooglePurchase::FromJson(const std::string& text) {
    const Json::Value receipt = Json::Value::ParseObject(text);
    const std::string payload = receipt["Payload"].AsText();
    return {receipt["Store"].AsText(), receipt["TransactionID"].AsText(), payload,
            InAppSystem::PayloadData::FromJson(payload)};
}

}
