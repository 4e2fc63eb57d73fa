// Real-money purchases: the store sells, the backend checks the receipt and grants, and only then is it confirmed.
#pragma once

#include <optional>

#include "game/backend/backend_results.h"
#include "platform/online/phone/purchasing.h"

namespace GameCore::Backend::Store {
class IBackendValidationProvider;
}

namespace GameCore::Backend::Analytics::EventsInterfaces {
class IPurchaseAnalytics;
}

namespace GameCore::InAppSystem {

// The product, and whether the backend has validated it.
using PurchaseItemAction = Engine::Event<const Online::StoreProduct&, bool>;

class IInAppManager {
public:
    virtual ~IInAppManager() = default;

    virtual void InitializePurchasing(const std::vector<std::string>& productIds) = 0;
    virtual void Reset() = 0;
    virtual void MakePurchase(const std::string& productId) = 0;
    virtual void RestorePurchases() = 0;
    virtual bool TryGetLocalizedPrice(const std::string& productId, std::string& price) const = 0;

    PurchaseItemAction ConfirmedPurchaseRealItem;
    Engine::Event<Online::PurchaseFailureReason> FailedConfirmPurchaseRealItem;
};

struct StoreProviderInfo {
    static std::string GetStoreId() { return "GooglePlay"; }
};

struct ProductInfo {
    std::string Id;
    Online::ProductType Type = Online::ProductType::Consumable;
    std::string Platform = "WindowsEditor";
};

// The products that the store is asked to sell, each as a consumable.
class InAppBuilderProvider {
public:
    explicit InAppBuilderProvider(const std::vector<std::string>& productIds);
    const std::vector<Online::ProductDefinition>& Products() const { return _products; }

private:
    std::vector<Online::ProductDefinition> _products;
};

class InAppManager : public Engine::Tracked, public IInAppManager, public Online::IStoreListener {
public:
    InAppManager(Backend::Store::IBackendValidationProvider& backendValidationProvider,
                 Backend::Analytics::EventsInterfaces::IPurchaseAnalytics& analytics, Online::Purchasing& purchasing);

    bool IsInitialized() const { return _storeController != nullptr; }

    void InitializePurchasing(const std::vector<std::string>& productIds) override;
    void Reset() override;
    void MakePurchase(const std::string& productId) override;
    void RestorePurchases() override;
    bool TryGetLocalizedPrice(const std::string& productId, std::string& price) const override;

    void OnInitialized() override;
    void OnInitializeFailed(Online::InitializationFailureReason reason) override;
    Online::PurchaseProcessing ProcessPurchase(const Online::StoreProduct* product) override;
    void OnPurchaseFailed(const Online::StoreProduct& product, Online::PurchaseFailureReason reason) override;

private:
    void StartPurchase(const std::string& productId);
    // False when the receipt cannot be read, so that nobody can ever check it.
    bool Validate(const Online::StoreProduct& product);
    void OnValidationFailed(const Online::StoreProduct& product, Backend::BackendResponseType type,
                            Backend::BackendError code);
    void WarnNotInitialized() const;

    Backend::Store::IBackendValidationProvider& _backendValidationProvider;
    Backend::Analytics::EventsInterfaces::IPurchaseAnalytics& _analytics;
    Online::Purchasing& _purchasing;
    Online::Purchasing* _storeController = nullptr;  // The store, once it has reported ready.
    std::optional<InAppBuilderProvider> _inAppBuilderProvider;
};

}
