/*
 * Runs a purchase from the player's request to the store's confirmation. `InitializePurchasing`
 * hands the store a product list, and `OnInitialized` then sets `_storeController`, which the
 * other calls test before they use the store. `MakePurchase` starts a sale; the store reports a
 * paid one to `ProcessPurchase`, which sends its receipt to the backend through `Validate`. The
 * backend's answer arrives later and either confirms the purchase or ends in `OnValidationFailed`.
 * Callers learn the outcome from the two events, not from return values.
 */
#include "game/backend/services/in_app/in_app_manager.h"

#include "game/backend/services/analytics/game_analytics.h"
#include "game/backend/services/in_app/google_purchase.h"
#include "game/backend/store_providers.h"
#include "game/core/logging/debug_log.h"
#include "platform/base/format.h"
#include "platform/base/json/value.h"

namespace GameCore::InAppSystem {

using namespace Backend;
using Online::InitializationFailureReason;
using Online::PurchaseFailureReason;

namespace {

void LogStoreError(const std::string& text) { Logging::DebugLog::Error(Logging::LogCtg::BackEnd, text); }

void LogStoreWarning(const std::string& text) { Logging::DebugLog::Warning(Logging::LogCtg::BackEnd, text); }

// The last text is the fallback for a reason that has no hint of its own.
const char* HintFor(InitializationFailureReason reason) {
    if (reason == InitializationFailureReason::PurchasingUnavailable) return "Billing disabled!";
    if (reason == InitializationFailureReason::NoProductsAvailable) return "No products available for purchase!";
    return "Is your App correctly uploaded on the relevant publisher console?";
}

}

// Keeps the order of the ids and does not filter duplicates: two equal ids give two definitions.
InAppBuilderProvider::InAppBuilderProvider(const std::vector<std::string>& productIds) {
    for (const std::string& id : productIds)
        _products.push_back({id, Online::ProductType::Consumable, StoreProviderInfo::GetStoreId()});
}

InAppManager::InAppManager(Store::IBackendValidationProvider& backendValidationProvider,
                           Analytics::EventsInterfaces::IPurchaseAnalytics& analytics, Online::Purchasing& purchasing)
    : _backendValidationProvider(backendValidationProvider), _analytics(analytics), _purchasing(purchasing) {}

// Refused only once the store has reported ready. Until then a second call replaces the product
// list and asks the store again.
void InAppManager::InitializePurchasing(const std::vector<std::string>& productIds) {
    if (IsInitialized())
        return LogStoreError(
            Engine::Format("In-App content already initialized {0} ", StoreProviderInfo::GetStoreId()));
    // The list is built before the store is called, so `OnInitialized` finds it even if the store
    // answers at once. `Products()` refers into the optional, and so stays valid only until
    // `Reset` or the next `emplace`.
    _purchasing.Initialize(this, _inAppBuilderProvider.emplace(productIds).Products());
}

// Clears both halves of the state, after which `InitializePurchasing` is accepted again.
void InAppManager::Reset() {
    _inAppBuilderProvider.reset();
    _storeController = nullptr;
}

void InAppManager::OnInitialized() {
    // An answer that arrives after `Reset` finds no product list and is ignored; otherwise it
    // would bring the manager back to ready.
    if (_inAppBuilderProvider) _storeController = &_purchasing;
}

void InAppManager::OnInitializeFailed(InitializationFailureReason reason) {
    LogStoreError(Engine::Format("IAP Initialized || Status:{0} || Failed with {1} reason", false, reason));
    LogStoreError(HintFor(reason));
    // Listeners hear of a failed start as a failed purchase, with no product named.
    FailedConfirmPurchaseRealItem(PurchaseFailureReason::Unknown);
}

// Overwrites `price` in every case: with the store's text for a known product, with an empty text
// for an unknown one or before the store is ready.
bool InAppManager::TryGetLocalizedPrice(const std::string& productId, std::string& price) const {
    if (!IsInitialized()) WarnNotInitialized();
    const Online::StoreProduct* product = IsInitialized() ? _storeController->FindProduct(productId) : nullptr;
    price = product ? product->LocalizedPriceText : "";
    return product != nullptr;
}

// An exception from the store, or from a listener called on the way, ends here as a log entry and
// does not reach the caller.
void InAppManager::MakePurchase(const std::string& productId) {
    try {
        StartPurchase(productId);
    } catch (const std::exception& error) {
        LogStoreError("BuyProductID: FAIL. Exception during purchase. Exception: " + Engine::Describe(error));
    }
}

void InAppManager::StartPurchase(const std::string& productId) {
    if (!IsInitialized()) {
        FailedConfirmPurchaseRealItem(PurchaseFailureReason::PurchasingUnavailable);
        return WarnNotInitialized();
    }
    const Online::StoreProduct* product = _storeController->FindProduct(productId);
    // Only starts the sale. A paid purchase comes back through `ProcessPurchase`, a failed one
    // through `OnPurchaseFailed`.
    if (product && product->AvailableToPurchase) return _storeController->InitiatePurchase(*product);

    FailedConfirmPurchaseRealItem(PurchaseFailureReason::ProductUnavailable);
    LogStoreError("Buy product: FAIL || Not purchasing product: " + productId +
                  ", either is not found or is not available for purchase");
}

// A paid purchase stays pending at the store until the backend has judged its receipt, so that it is never lost.
Online::PurchaseProcessing InAppManager::ProcessPurchase(const Online::StoreProduct* product) {
    // The order matters: `Validate` reads the product and sends the request, so it may run only
    // after the other tests have passed. Once it returns true, the events are left to the
    // backend's answer.
    if (IsInitialized() && product && !product->Receipt.empty() && Validate(*product))
        return Online::PurchaseProcessing::Pending;
    FailedConfirmPurchaseRealItem(PurchaseFailureReason::Unknown);
    if (!IsInitialized()) {
        WarnNotInitialized();
        // Not judged yet, so it must not be completed: the store keeps it for a time when the
        // manager is ready.
        return Online::PurchaseProcessing::Pending;
    }
    if (!product) {
        LogStoreError("Attempted to process purchase with unknown product. Ignoring");
    } else {
        LogStoreError(product->Receipt.empty() ? "Attempted to process purchase with no receipt: ignoring"
                                               : "Attempted to process purchase with an unreadable receipt: ignoring");
    }
    // With no product or no readable receipt there is nothing that the backend could judge, so
    // waiting would not help.
    return Online::PurchaseProcessing::Complete;
}

bool InAppManager::Validate(const Online::StoreProduct& product) {
    // Both callbacks copy the product, because they may run after the caller's reference has gone.
    const auto accepted = [this, product] {
        _purchasing.ConfirmPendingPurchase(product);
        ConfirmedPurchaseRealItem(product, true);
    };
    const auto failed = [this, product](BackendResponseType type, BackendError code) {
        OnValidationFailed(product, type, code);
    };
    PayloadData payload;
    try {
        // Only the parsing is inside the `try`, so a JSON error from the later calls is not
        // mistaken for an unreadable receipt.
        payload = GooglePurchase::FromJson(product.Receipt).PayloadData;
    } catch (const Json::Error&) {
        return false;
    }
    // Integer division drops the cents: 1299 becomes 12.
    const Store::PaidPrice price{product.IsoCurrencyCode, static_cast<std::uint32_t>(product.PriceCents / 100)};
    _backendValidationProvider.ValidateGooglePlayPurchase(payload.json, payload.signature, price, {this, accepted},
                                                          {this, failed});
    _analytics.PurchaseRealItem(product, "real_item", "real_shop");
    return true;
}

void InAppManager::OnValidationFailed(const Online::StoreProduct& product, BackendResponseType type,
                                      BackendError code) {
    // These two verdicts are final, so the purchase is closed at the store. After another error,
    // such as a lost connection, it stays pending and can be validated again.
    if (code == BackendError::InvalidReceipt || code == BackendError::ReceiptAlreadyUsed)
        _purchasing.ConfirmPendingPurchase(product);
    FailedConfirmPurchaseRealItem(PurchaseFailureReason::Unknown);
    LogStoreError(Engine::Format("{0} || {1}", type, code));
}

void InAppManager::OnPurchaseFailed(const Online::StoreProduct& product, PurchaseFailureReason reason) {
    // Passes on the store's own reason, whereas a refusal by the backend is reported as `Unknown`.
    FailedConfirmPurchaseRealItem(reason);
    LogStoreError(Engine::Format("ProcessPurchase: FAIL || Product : {0}, PurchaseFailureReason: {1}",
                                 product.Definition.Id, reason));
    if (reason == PurchaseFailureReason::DuplicateTransaction)
        LogStoreError("Duplicate transaction detected, unlock this item");
}

// Consumables are never restored, and this store sells nothing else.
void InAppManager::RestorePurchases() {
    if (!IsInitialized()) return WarnNotInitialized();
    LogStoreWarning(Engine::Format("RestorePurchases FAIL. Not supported on this platform {0}.", "Desktop"));
}

void InAppManager::WarnNotInitialized() const {
    LogStoreWarning(
        Engine::Format("In App manager components are not initialized IStoreController: {0} InAppBuilderProvider: {1}",
                       "", _inAppBuilderProvider ? "InAppBuilderProvider" : ""));
}

}
