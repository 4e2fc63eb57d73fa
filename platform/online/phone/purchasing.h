// Stands in for the phone's store. It sells the catalog's real-money products for nothing, and hands a purchase over
// again at every start until it is confirmed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/enum_names.h"
#include "platform/base/tracked.h"

namespace Online {

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};
ENUM_NAMES(PurchaseFailureReason, PurchasingUnavailable, ExistingPurchasePending, ProductUnavailable, SignatureInvalid,
           UserCancelled, PaymentDeclined, DuplicateTransaction, Unknown)

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
ENUM_NAMES(InitializationFailureReason, PurchasingUnavailable, NoProductsAvailable, AppNotKnown)

enum class ProductType { Consumable, NonConsumable, Subscription };

struct ProductDefinition {
    std::string Id;
    ProductType Type = ProductType::Consumable;
    std::string Store;
};

struct StoreProduct {
    ProductDefinition Definition;
    bool AvailableToPurchase = false;
    std::string IsoCurrencyCode;
    std::int32_t PriceCents = 0;
    // In the player's language, and written again when it changes.
    std::string LocalizedPriceText;
    // Once bought: {"Store", "TransactionID", "Payload"}, the payload being the text of {"json", "signature"}.
    std::string Receipt;
};

enum class PurchaseProcessing { Complete, Pending };

// Called on a later frame than the request.
class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    // After Pending, the listener calls ConfirmPendingPurchase when the goods are delivered or refused.
    virtual PurchaseProcessing ProcessPurchase(const StoreProduct* product) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
};

class Purchasing : public Engine::Tracked {
public:
    Purchasing();
    void Initialize(Engine::Ref<IStoreListener> listener, const std::vector<ProductDefinition>& definitions);
    const StoreProduct* FindProduct(const std::string& id) const;
    void InitiatePurchase(const StoreProduct& product);
    void ConfirmPendingPurchase(const StoreProduct& product);

    std::optional<InitializationFailureReason> FailsToInitialize;
    std::optional<PurchaseFailureReason> FailsPurchases;

private:
    void FinishInitializing();
    void FinishPurchase(const StoreProduct& product);
    void HandOver(StoreProduct product);

    Engine::Ref<IStoreListener> _listener;
    std::vector<StoreProduct> _products;
};

}  // namespace Online
