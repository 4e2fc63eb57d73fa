// The backend's contracts for the catalog, money, items, colours, daily rewards and purchases.
#pragma once

#include "game/backend/backend_results.h"
#include "game/backend/products.h"
#include "platform/online/backend/backend_answers.h"

namespace GameCore::Backend::Catalog {

using PlayerResponseComplete = Engine::Event<ResultCode>;
// Carries the id of the player whose items changed.
using PlayerUpdateComplete = Engine::Event<std::uint64_t>;

using CatalogCallback = Engine::Callback<const std::vector<Online::CatalogItem>&>;
using ProductsCallback = Engine::Callback<const std::vector<BackendData::Items::BackendProductInfo>&>;

class IBackendCatalogProvider {
public:
    virtual ~IBackendCatalogProvider() = default;
    // The result comes through a callback and not as a return value, so the caller must keep alive
    // whatever its callbacks use until one of them has run.
    virtual void LoadCatalogItems(CatalogCallback catalogComplete, BackendApiResponseFailed failed,
                                  const std::string& catalogName) = 0;
};

// Changes and palettes go out as lists, so that several can share one request and one answer; a
// reset names a single product.
class IBackendColorProvider {
public:
    virtual ~IBackendColorProvider() = default;
    virtual void ColorChangeRequest(const std::vector<ColorChangeInfo>& changes, DataCallback onComplete,
                                    BackendApiResponseFailed onFailed) = 0;
    // The product is found by both keys together, its category and its own.
    virtual void ColorResetRequest(const std::string& categoryKey, const std::string& productKey,
                                   DataCallback onComplete, BackendApiResponseFailed onFailed) = 0;
    // Takes the same `TransactionData` entries as `ProductsTransactionRequest` of the store
    // provider.
    virtual void MakePurchasePaletteRequest(const std::vector<TransactionData>& palettes, DataCallback onComplete,
                                            BackendApiResponseFailed onFailed) = 0;
};

// A look-up that finds nothing gives no key and the virtual currency's type.
class IBackendCurrencyCatalogProvider {
public:
    virtual ~IBackendCurrencyCatalogProvider() = default;
    // Returns a reference into the provider, so a caller that keeps the list for longer should
    // copy it.
    virtual const std::vector<BackendData::Items::CurrencyInfo>& Currencies() const = 0;
    // Returned by value, so a miss needs no null: test the key of the result before using it.
    virtual BackendData::Items::CurrencyInfo GetCurrencyByKey(const std::string& key) const = 0;
    // The type of the result cannot reveal a miss when the virtual currency was asked for, since a
    // miss carries that type too. Only the key tells them apart.
    virtual BackendData::Items::CurrencyInfo GetCurrencyByType(BackendData::Types::BackendCurrencyType type) const = 0;
};

class IBackendPlayersProvider {
public:
    virtual ~IBackendPlayersProvider() = default;
    // The caller supplies the request as finished JSON text, unlike the two typed requests below.
    virtual void PlayerRequest(const std::string& jsonString, DataCallback onComplete,
                               BackendApiResponseFailed onFailed) = 0;
    // One answer covers all the ids, so `onComplete` has to sort the data by player.
    virtual void PlayersEquippedRequest(const std::vector<std::string>& playerIds, DataCallback onComplete,
                                        BackendApiResponseFailed onFailed) = 0;
    virtual void EquipRequest(const std::vector<ItemEquipInfo>& itemEquipInfo, DataCallback onComplete,
                              BackendApiResponseFailed onFailed) = 0;
};

class IBackendProductsCatalogProvider {
public:
    virtual ~IBackendProductsCatalogProvider() = default;
    // `failed` is a `DoneCallback`, so it brings no response type or error code, and a caller
    // cannot tell one failure from another.
    virtual void Load(const std::string& catalogName, ProductsCallback onComplete, DoneCallback failed) = 0;
};

// Both requests pick their daily record by `dataKey` and report the outcome through the callbacks
// alone.
class IBackendRewardsProvider {
public:
    virtual ~IBackendRewardsProvider() = default;
    virtual void UpdateDailyRequest(const std::string& dataKey, DataCallback onComplete,
                                    BackendApiResponseFailed onFailed) = 0;
    virtual void SpendDailyRequest(const std::string& dataKey, DataCallback onComplete,
                                   BackendApiResponseFailed onFailed) = 0;
};

}  // namespace GameCore::Backend::Catalog

namespace GameCore::Backend::Inventory {

// By currency code; empty when the answer held no table.
using BalancesCallback = Engine::Callback<const std::optional<Online::AmountTable>&>;

class IBackendInventoryProvider {
public:
    virtual ~IBackendInventoryProvider() = default;
    // An answer without a table still goes to `complete`, not to `errorBack`, so the optional must
    // be tested before it is read. An empty table is a different case: the answer held one, with
    // no entries.
    virtual void LoadUserCurrencyContent(BalancesCallback complete, BackendApiResponseFailed errorBack) = 0;
};

}  // namespace GameCore::Backend::Inventory

namespace GameCore::Backend::Store {

using PurchaseCallback = Engine::Callback<const std::vector<Online::ItemInstance>&>;

// What the player paid in real money, sent along with a receipt. The amount means nothing without
// its currency code.
struct PaidPrice {
    std::string CurrencyCode;
    // Unsigned, and without a fraction: a price of 4.99 is sent as 4.
    std::uint32_t Price = 0;  // Whole units.
};

// Offers two routes: a single item paid in one named currency, which answers with the item
// instances, or a list of transactions, which answers with data.
class IBackendStoreProvider {
public:
    virtual ~IBackendStoreProvider() = default;
    // `quantity` is unsigned, so a negative count must be caught before the call: -1 would arrive
    // as 4294967295.
    virtual void MakePurchase(const std::string& catalogId, const std::string& storeId, const std::string& currencyKey,
                              const std::string& itemId, std::uint32_t quantity, PurchaseCallback confirmedPurchase,
                              BackendApiResponseFailed errorPurchase) = 0;
    virtual void ProductsTransactionRequest(const std::vector<Catalog::TransactionData>& transactions,
                                            DataCallback onComplete, BackendApiResponseFailed onFailed) = 0;
};

// `InAppManager` leaves a purchase pending at the store until one of these callbacks runs, so an
// implementation that calls neither leaves it unconfirmed. The error code matters as well:
// `InvalidReceipt` and `ReceiptAlreadyUsed` make the manager close the purchase, and other codes
// leave it open.
class IBackendValidationProvider {
public:
    virtual ~IBackendValidationProvider() = default;
    // The backend grants the product when it accepts the receipt.
    virtual void ValidateGooglePlayPurchase(const std::string& receiptJson, const std::string& signature,
                                            const PaidPrice& currencyInfo, DoneCallback onComplete,
                                            BackendApiResponseFailed onError) = 0;
};

// Takes the currency as an enum value, where `IBackendStoreProvider` expects its key, and answers
// with an id instead of item instances.
class IBackendVirtualStoreManager {
public:
    virtual ~IBackendVirtualStoreManager() = default;
    // Confirms with the id of the item bought.
    virtual void VirtualPurchaseRequest(const std::string& catalogName, const std::string& storeName,
                                        BackendData::Types::BackendCurrencyType currencyType, const std::string& itemId,
                                        std::uint32_t quantity, TextCallback onConfirmed,
                                        BackendApiResponseFailed onFailed) = 0;
};

}  // namespace GameCore::Backend::Store
