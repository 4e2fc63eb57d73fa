// The backend's product catalog in the game's terms, and buying from it by currency type.
#pragma once

#include "game/backend/store_providers.h"

namespace GameCore::Backend::Catalog {

// Serves both the products and the currency table they are converted with, so a buyer who looks up
// a code here uses the same mapping as the prices. It keeps no products: each Load asks the
// provider again.
class BackendProductsCatalogManager : public Engine::Tracked,
                                      public IBackendProductsCatalogProvider,
                                      public IBackendCurrencyCatalogProvider {
public:
    explicit BackendProductsCatalogManager(IBackendCatalogProvider& itemCatalogProvider);

    // The list is valid during the call.
    void Load(const std::string& catalogName, ProductsCallback onComplete, DoneCallback failed) override;

    // Refers to the manager's own table, so it must not be used after the manager is gone.
    const std::vector<BackendData::Items::CurrencyInfo>& Currencies() const override { return _currencies; }
    // An unknown key gives a default CurrencyInfo, not an error, so the caller can't tell a miss
    // without checking Key.
    BackendData::Items::CurrencyInfo GetCurrencyByKey(const std::string& key) const override;
    BackendData::Items::CurrencyInfo GetCurrencyByType(BackendData::Types::BackendCurrencyType type) const override;

private:
    // Empty when a tag of the item has no matching BackendItemTag.
    std::optional<BackendData::Items::BackendProductInfo> Convert(const Online::CatalogItem& item) const;
    BackendData::Items::CurrencyAmounts ByType(const Online::AmountTable& amounts) const;

    IBackendCatalogProvider& _itemCatalogProvider;
    // Set in the constructor and not changed afterwards. Each type appears once, so the lookup by
    // type has one possible answer.
    std::vector<BackendData::Items::CurrencyInfo> _currencies;
};

}

namespace GameCore::Backend::Store {

class BackendVirtualStoreManager : public Engine::Tracked, public IBackendVirtualStoreManager {
public:
    BackendVirtualStoreManager(IBackendStoreProvider& shop, Catalog::IBackendCurrencyCatalogProvider& catalogProvider)
        : _shop(shop), _catalogProvider(catalogProvider) {}

    // Exactly one callback is used for an answered purchase: onConfirmed with an item id, or
    // onFailed when the list is empty.
    void VirtualPurchaseRequest(const std::string& catalogName, const std::string& storeName,
                                BackendData::Types::BackendCurrencyType currencyType, const std::string& itemId,
                                std::uint32_t quantity, TextCallback onConfirmed,
                                BackendApiResponseFailed onFailed) override;

private:
    IBackendStoreProvider& _shop;
    Catalog::IBackendCurrencyCatalogProvider& _catalogProvider;
};

}
