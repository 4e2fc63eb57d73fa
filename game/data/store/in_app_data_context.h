// The real-money side of the premium store: which products the phone's store sells, their prices, and buying one.
#pragma once

#include "game/backend/services/in_app/in_app_manager.h"
#include "game/backend/store_providers.h"
#include "game/data/data_context.h"
#include "platform/di/life_cycle.h"

namespace GameCore::DataContexts {

class IUserDataContext;

namespace Store {

// The outcome of RealPurchase comes through one of the two events, not through a return value.
class IInAppDataContext : public virtual IDataContext {
public:
    // Buys the scheduled product.
    virtual void RealPurchase() = 0;
    // "[Invalid]" when the store has none.
    virtual std::string GetPrice(const std::string& itemKey) const = 0;
    // Holds a single key: a second call before RealPurchase replaces the first.
    virtual void ScheduleRealPurchase(const std::string& itemKey) = 0;

    // Carries the id from the definition of the confirmed product.
    Engine::Event<const std::string&> RealPurchaseConfirmed;
    // Carries the reason alone, so a listener that needs the product must remember which one it
    // asked for.
    Engine::Event<Online::PurchaseFailureReason> RealPurchaseFailed;
};

// Listens to the manager from Initialize to Dispose, while the catalog is loaded anew by each
// initialization process.
class InAppDataContext final : public DataContextBase,
                               public IInAppDataContext,
                               public Di::IInitializable,
                               public Di::IDisposable {
public:
    static constexpr const char* MainCatalogName = "MainProductCatalog";

    InAppDataContext(IUserDataContext& user, InAppSystem::IInAppManager& manager,
                     Backend::Catalog::IBackendProductsCatalogProvider& catalogProvider)
        : _user(user), _manager(manager), _catalogProvider(catalogProvider) {}

    void Initialize() override;
    void Dispose() override;

    // True once the catalog request has been answered, even by a failure, so it does not promise
    // that there is a product to buy.
    bool IsLoaded() const override { return _isLoaded; }
    void RealPurchase() override;
    std::string GetPrice(const std::string& itemKey) const override;
    void ScheduleRealPurchase(const std::string& itemKey) override { _scheduledKey = itemKey; }

private:
    std::string ContextNamePath() const override { return "DATA_CONTEXT/REAL_STORE"; }
    void OnReset() override { _manager.Reset(); }
    Engine::Routine OnInitializeProcess() override;
    void OnCatalog(const std::vector<Backend::BackendData::Items::BackendProductInfo>& products);

    IUserDataContext& _user;
    InAppSystem::IInAppManager& _manager;
    Backend::Catalog::IBackendProductsCatalogProvider& _catalogProvider;
    // Empty when nothing is scheduled; RealPurchase moves the key out.
    std::string _scheduledKey;
    bool _isLoaded = false;
};

}
}
