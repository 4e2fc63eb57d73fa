/*
 * Links the phone's store to the game. Purchase results are passed on as events. Once the user
 * context is ready the catalog is loaded, and the keys of its products tagged Real are used to
 * start purchasing in the manager. Buying takes two steps: scheduling a key, then calling
 * RealPurchase.
 */
#include "game/data/store/in_app_data_context.h"

#include "game/data/account/user_data_context.h"

namespace GameCore::DataContexts::Store {

void InAppDataContext::Initialize() {
    _manager.ConfirmedPurchaseRealItem.Add(
        this, [this](const Online::StoreProduct& product, bool) { RealPurchaseConfirmed(product.Definition.Id); });
    _manager.FailedConfirmPurchaseRealItem.Add(
        this, [this](Online::PurchaseFailureReason reason) { RealPurchaseFailed(reason); });
}

void InAppDataContext::Dispose() {
    _manager.ConfirmedPurchaseRealItem.RemoveAll(this);
    _manager.FailedConfirmPurchaseRealItem.RemoveAll(this);
}

Engine::Routine InAppDataContext::OnInitializeProcess() {
    co_await WaitFor(_user);
    _isLoaded = false;
    // The second callback marks the context loaded when no catalog comes, so that nobody waits for
    // it forever.
    _catalogProvider.Load(MainCatalogName, {UntilReset(), std::bind_front(&InAppDataContext::OnCatalog, this)},
                          {UntilReset(), [this] { _isLoaded = true; }});
}

void InAppDataContext::OnCatalog(const std::vector<Backend::BackendData::Items::BackendProductInfo>& products) {
    std::vector<std::string> keys;
    for (const auto& product : products) {
        if (product.HasTag(Backend::BackendData::Types::BackendItemTag::Real)) keys.push_back(product.Key);
    }
    _manager.InitializePurchasing(keys);
    _isLoaded = true;
}

// Empties the scheduled key as it is handed over, so one scheduling leads to one purchase.
void InAppDataContext::RealPurchase() { _manager.MakePurchase(std::exchange(_scheduledKey, {})); }

std::string InAppDataContext::GetPrice(const std::string& itemKey) const {
    std::string price;
    return _manager.TryGetLocalizedPrice(itemKey, price) ? price : "[Invalid]";
}

}
