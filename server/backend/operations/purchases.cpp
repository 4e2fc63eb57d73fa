/*
 * Sells products in two ways: at once for a signed receipt, or for game money through an order. An
 * order passes through StartOrder, PayOrder and ConfirmOrder, in that order. The single record
 * that SaveOrder writes is all that links the steps, and OpenOrder matches its id against the
 * request in the last two. The goods themselves are handed over by GrantProduct on both ways.
 */
#include "platform/base/digest.h"
#include "platform/online/backend/test_receipt.h"
#include "server/backend/belongings.h"
#include "server/backend/operations/operations.h"

namespace Server::Operations {
namespace {

constexpr std::size_t MaxReceiptBytes = 4096;
// Also bounds the rounds of the loop in ConfirmOrder, and keeps the cast to int in StartOrder
// exact.
constexpr std::int64_t MaxOrderQuantity = 100;
// A player has one open order; starting another drops it.
constexpr const char* OrderRecord = "Order";

// A key that is neither a palette nor in a category counts as not owned, so such a product can be
// bought again and again.
bool OwnsProduct(const Call& call, const std::string& key) {
    const std::optional<std::string> category = call.Documents.CategoryOf(key);
    return OwnsPalette(call, key) || (category && call.Store.FindItem(call.Caller, *category, key));
}

// Real-money products are granted only for a receipt.
const Product& OrderableProduct(const Call& call, const std::string& key, int quantity) {
    const Product* product = call.Documents.FindProduct(key);
    if (!product) throw Refusal{BackendError::ProductNotFound};
    // Items with a category and palettes are owned once or not at all. An order for 3 of a palette
    // is refused, while 3 of a product that is neither can pass.
    const bool unique = call.Documents.CategoryOf(key) || call.Documents.Palettes.contains(key);
    // A product without a money price stops here, which is what lets ConfirmOrder dereference the
    // price unchecked.
    if (!product->MoneyPrice() || OwnsProduct(call, key) || (unique && quantity > 1))
        throw Refusal{BackendError::NotAllowed};
    return *product;
}

// An order that a later StartOrder replaced has lost its id, so it can be neither paid nor
// confirmed.
Json::Value OpenOrder(const Call& call) {
    Json::Value order = ReadRecord(call, call.Caller, RecordArea::Internal, OrderRecord);
    if (order["OrderId"].AsText() != call.Text("OrderId")) throw Refusal{BackendError::InvalidRequest};
    return order;
}

void SaveOrder(const Call& call, const Json::Value& order) {
    call.Store.SaveRecord(call.Caller, RecordArea::Internal, OrderRecord, order.ToString());
}

}  // namespace

Json::Value GetBalances(const Call& call) {
    return Json::Value::Object({{"Balances", Json::Value::Object({{MoneyCode, call.CallerRecord().Money}})}});
}

Json::Value GetCatalog(const Call& call) {
    // An unknown catalog answers with an empty list, not a refusal.
    const Json::Value* items = call.Documents.Catalogs.Find(call.Text("Catalog"));
    return Json::Value::Object({{"Items", items ? *items : Json::Value::Array()}});
}

// The price that may come with a receipt is cut to whole units, so it is not compared.
Json::Value ValidateReceipt(const Call& call) {
    const std::string& text = call.Text("Receipt", MaxReceiptBytes);
    // The signature covers the text exactly as sent, so it is compared before the text is parsed.
    // With TestPurchases off, no receipt passes.
    if (!call.Options.TestPurchases || call.Text("Signature") != Online::TestReceiptSignature(text))
        throw Refusal{BackendError::InvalidReceipt};

    const Json::Value receipt = Json::Value::ParseObject(text);
    const Product* product = call.Documents.FindProduct(receipt.At("productId").AsString());
    if (!product || !product->Tags.contains("Real") || receipt.At("purchaseState").AsInt() != 0)
        throw Refusal{BackendError::InvalidReceipt};
    // Comes after the other checks, so that a refused receipt does not use up its order id, and
    // before the grant, so that a repeated one gives nothing.
    if (!call.Store.UseOnce(OneTimeKind::Receipt, receipt.At("orderId").AsString()))
        throw Refusal{BackendError::ReceiptAlreadyUsed};
    GrantProduct(call, *product);
    return Json::Value::Object();
}

Json::Value StartOrder(const Call& call) {
    const auto quantity = static_cast<int>(call.Parameters.At("Quantity").AsInteger(1, MaxOrderQuantity));
    const Product& product = OrderableProduct(call, call.Text("ItemId"), quantity);
    // Eight random bytes make an id of 16 hex digits.
    const std::string id = Engine::ToHex(Engine::RandomBytes(8));
    SaveOrder(call, Json::Value::Object(
                        {{"OrderId", id}, {"ItemId", product.ItemId}, {"Quantity", quantity}, {"Authorised", false}}));
    return Json::Value::Object({{"OrderId", id}, {"PaymentProviders", Json::Value::Array()}});
}

// The money moves with the goods, at the confirmation, so that an order left half-way costs nothing.
Json::Value PayOrder(const Call& call) {
    Json::Value order = OpenOrder(call);
    if (call.Text("Currency") != MoneyCode) throw Refusal{BackendError::NotAllowed};
    order["Authorised"] = true;
    SaveOrder(call, order);
    return Json::Value::Object();
}

Json::Value ConfirmOrder(const Call& call) {
    const Json::Value order = OpenOrder(call);
    if (!order["Authorised"].AsBool()) throw Refusal{BackendError::NotAllowed};
    const int quantity = order["Quantity"].AsInt();
    // Checked again, as the player may have come to own the product since the order began. The
    // price is also read now, since the order does not store it.
    const Product& product = OrderableProduct(call, order["ItemId"].AsString(), quantity);

    Json::Value items = Json::Value::Array();
    for (int unit = 0; unit < quantity; ++unit) {
        // Each unit is paid for before it is granted: 3 units at a price of 50 take 50 three
        // times.
        if (!TrySpend(call, *product.MoneyPrice())) throw Refusal{BackendError::NotEnoughMoney};
        GrantProduct(call, product);
        items.Add(Json::Value::Object({{"ItemId", product.ItemId}}));
    }
    // The empty object carries no id and no authorisation, so the same confirmation does not go
    // through twice.
    SaveOrder(call, Json::Value::Object());
    return Json::Value::Object({{"Items", items}});
}

}  // namespace Server::Operations
