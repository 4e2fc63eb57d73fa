/*
 * Plays a store with a catalog file for its price list and the preferences for its memory.
 * Initialize lists the products and posts FinishInitializing, which reports to the listener and
 * hands over again what was left unconfirmed; InitiatePurchase posts FinishPurchase, which writes
 * a receipt and hands it over. The stored receipt alone marks a purchase as pending, from before
 * the listener hears of it until ConfirmPendingPurchase deletes it. Initialize has to come first,
 * since a purchase without a listener is dropped without an answer.
 */
#include "platform/online/phone/purchasing.h"

#include <algorithm>

#include "platform/base/clock.h"
#include "platform/base/digest.h"
#include "platform/base/files.h"
#include "platform/base/format.h"
#include "platform/base/json/value.h"
#include "platform/base/loop.h"
#include "platform/base/preferences.h"
#include "platform/localisation/localisation.h"
#include "platform/online/backend/test_receipt.h"

namespace Online {
namespace {

std::string PendingReceiptKey(const StoreProduct& product) { return "Phone.PendingReceipt." + product.Definition.Id; }

// A phone writes its prices in the marks of its own language, which here is the player's.
std::string PriceText(int cents) { return "$" + Localisation::ToText(cents / 100.0, "#,##0.00"); }

// The first item with the product's id and a price wins: a price of 499 gives 499 cents and, in
// English marks, "$4.99". A product without one is still listed, as unavailable, so that
// FindProduct knows it.
StoreProduct ListProduct(const ProductDefinition& definition, const Json::Value& catalogs) {
    for (const auto& [name, items] : catalogs.Members()) {
        for (const Json::Value& item : items.Items()) {
            const Json::Value& price = item["RealCurrencyPrices"]["RM"];
            if (item["ItemId"].AsText() != definition.Id || price.IsNull()) continue;
            const int cents = price.AsInt();
            return {definition, true, "USD", cents, PriceText(cents), {}};
        }
    }
    return {definition, false, {}, 0, {}, {}};
}

std::string WriteReceipt(const ProductDefinition& product) {
    using Json::Value;
    const std::string orderId = Engine::ToHex(Engine::RandomBytes(12));
    const std::string order = Value::Object({{"orderId", orderId},
                                             {"packageName", "strandvoll"},
                                             {"productId", product.Id},
                                             {"purchaseTime", Engine::Time::UtcMilliseconds()},
                                             {"purchaseState", 0},
                                             {"purchaseToken", orderId}})
                                  .ToString();
    // The signature covers the exact characters of the order, so the order goes in as text; as a
    // nested object it could be written differently and no longer match.
    const Value payload = Value::Object({{"json", order}, {"signature", TestReceiptSignature(order)}});
    return Value::Object({{"Store", product.Store}, {"TransactionID", orderId}, {"Payload", payload.ToString()}})
        .ToString();
}

}  // namespace

Purchasing::Purchasing() {
    Localisation::Relocalised().Add(this, [this] {
        for (StoreProduct& product : _products) {
            if (product.AvailableToPurchase) product.LocalizedPriceText = PriceText(product.PriceCents);
        }
    });
}

void Purchasing::Initialize(Engine::Ref<IStoreListener> listener, const std::vector<ProductDefinition>& definitions) {
    const auto catalogs = Engine::ReadFile(Engine::ContentFolder() + "/backend/catalogs.json");
    // A file that can't be read counts as an empty catalog, which leaves every product
    // unavailable.
    const Json::Value prices = Json::Value::ParseObject(catalogs.value_or("{}"));
    _listener = listener;
    _products.clear();
    for (const ProductDefinition& definition : definitions) _products.push_back(ListProduct(definition, prices));
    Engine::Loop::Post(this, [this] { FinishInitializing(); });
}

void Purchasing::FinishInitializing() {
    if (!_listener) return;
    if (FailsToInitialize) return _listener->OnInitializeFailed(*FailsToInitialize);
    // Also true of an empty list of definitions.
    if (std::ranges::none_of(_products, &StoreProduct::AvailableToPurchase))
        return _listener->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);

    _listener->OnInitialized();
    // Goes through a copy, because a listener that calls Initialize from ProcessPurchase would
    // clear the list under the loop.
    for (const StoreProduct& product : std::vector(_products)) {
        if (Engine::Preferences::Has(PendingReceiptKey(product))) HandOver(product);
    }
}

// Null for an unknown id. The pointer leads into the list, so it holds only until the next
// Initialize.
const StoreProduct* Purchasing::FindProduct(const std::string& id) const {
    const auto found = std::ranges::find(_products, id, [](const StoreProduct& each) { return each.Definition.Id; });
    return found == _products.end() ? nullptr : &*found;
}

void Purchasing::InitiatePurchase(const StoreProduct& product) {
    Engine::Loop::Post(this, [this, product] { FinishPurchase(product); });
}

void Purchasing::FinishPurchase(const StoreProduct& product) {
    if (!_listener) return;
    if (FailsPurchases) return _listener->OnPurchaseFailed(product, *FailsPurchases);
    // A second purchase would overwrite the receipt that is still to be confirmed.
    if (Engine::Preferences::Has(PendingReceiptKey(product)))
        return _listener->OnPurchaseFailed(product, PurchaseFailureReason::ExistingPurchasePending);
    Engine::Preferences::SetString(PendingReceiptKey(product), WriteReceipt(product.Definition));
    HandOver(product);
}

// The receipt is set on this copy, never on the listed product. The listener's pointer dies with
// the call, so one that answers Pending has to keep a copy of its own.
void Purchasing::HandOver(StoreProduct product) {
    product.Receipt = Engine::Preferences::GetString(PendingReceiptKey(product));
    if (_listener->ProcessPurchase(&product) == PurchaseProcessing::Complete) ConfirmPendingPurchase(product);
}

void Purchasing::ConfirmPendingPurchase(const StoreProduct& product) {
    // A late confirmation of an earlier purchase carries another receipt, and so leaves the newer
    // one pending.
    if (Engine::Preferences::GetString(PendingReceiptKey(product)) == product.Receipt)
        Engine::Preferences::Delete(PendingReceiptKey(product));
}

}  // namespace Online
