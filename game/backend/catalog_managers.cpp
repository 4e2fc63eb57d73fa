/*
 * Turns the raw catalog into the game's product records and lets the game buy by currency type
 * instead of currency code. The product manager asks its provider for the items, converts them one
 * at a time and hands over either the complete list or a bare failure. Conversion leans on the
 * small currency table built in the constructor. The store manager reads that same kind of table
 * through the currency interface, then passes the purchase on with the code it found.
 */
#include "game/backend/catalog_managers.h"

#include "game/core/logging/debug_log.h"

namespace GameCore::Backend::Catalog {

using namespace BackendData::Items;
using namespace BackendData::Types;
using namespace Logging;

BackendProductsCatalogManager::BackendProductsCatalogManager(IBackendCatalogProvider& itemCatalogProvider)
    : _itemCatalogProvider(itemCatalogProvider),
      _currencies{{"GC", BackendCurrencyType::VirtualCurrency}, {"RM", BackendCurrencyType::RealMoney}} {}

void BackendProductsCatalogManager::Load(const std::string& catalogName, ProductsCallback onComplete,
                                         DoneCallback failed) {
    const auto answered = [this, onComplete, failed](const std::vector<Online::CatalogItem>& items) {
        std::vector<BackendProductInfo> products;
        for (const Online::CatalogItem& item : items) {
            std::optional<BackendProductInfo> product = Convert(item);
            // One item that can't be converted fails the whole load. If the third of ten has an
            // unknown tag, the two products already built are dropped and onComplete isn't called.
            if (!product) return failed();
            products.push_back(std::move(*product));
        }
        onComplete(products);
    };
    // The type and error code stop here, since DoneCallback has no arguments. A tag failure
    // doesn't pass this way; Convert logs that one.
    const auto refused = [failed](BackendResponseType, BackendError) {
        DebugLog::Error(LogCtg::BackEnd, "Store Product catalog load failed");
        failed();
    };
    _itemCatalogProvider.LoadCatalogItems({this, answered}, {this, refused}, catalogName);
}

std::optional<BackendProductInfo> BackendProductsCatalogManager::Convert(const Online::CatalogItem& item) const {
    // The values are matched to the fields by position, so reordering the fields of
    // BackendProductInfo would break this line.
    BackendProductInfo product{item.ItemId,       ByType(item.VirtualCurrencyPrices), ByType(item.RealCurrencyPrices),
                               item.Bundle.Items, ByType(item.Bundle.Currencies),     {}};
    // try_emplace leaves amounts that are already there. A bundle with 50 GC ends as
    // VirtualCurrency 50 and RealMoney 0, so readers find both types. The two price tables aren't
    // filled up like this.
    for (const CurrencyInfo& currency : _currencies) product.BundledCurrencies.try_emplace(currency.Type, 0);
    for (const std::string& text : item.Tags) {
        const auto tag = Engine::ParseEnum<BackendItemTag>(text, true);
        if (!tag) {
            DebugLog::Error(LogCtg::BackEnd, "Unregistered tag " + text);
            return std::nullopt;
        }
        product.Tags.push_back(*tag);
    }
    return product;
}

CurrencyAmounts BackendProductsCatalogManager::ByType(const Online::AmountTable& amounts) const {
    CurrencyAmounts byType;
    // Amounts are assigned, not added, so of several codes with one type the last one read stays.
    for (const auto& [code, amount] : amounts) byType[GetCurrencyByKey(code).Type] = amount;
    return byType;
}

CurrencyInfo BackendProductsCatalogManager::GetCurrencyByKey(const std::string& key) const {
    const auto found = std::ranges::find(_currencies, key, &CurrencyInfo::Key);
    return found == _currencies.end() ? CurrencyInfo() : *found;
}

CurrencyInfo BackendProductsCatalogManager::GetCurrencyByType(BackendCurrencyType type) const {
    const auto found = std::ranges::find(_currencies, type, &CurrencyInfo::Type);
    return found == _currencies.end() ? CurrencyInfo() : *found;
}

}

namespace GameCore::Backend::Store {

void BackendVirtualStoreManager::VirtualPurchaseRequest(const std::string& catalogName, const std::string& storeName,
                                                        BackendData::Types::BackendCurrencyType currencyType,
                                                        const std::string& itemId, std::uint32_t quantity,
                                                        TextCallback onConfirmed, BackendApiResponseFailed onFailed) {
    const auto confirmed = [onConfirmed, onFailed](const std::vector<Online::ItemInstance>& items) {
        // An answer without items can't confirm anything, so it takes the failure path.
        if (items.empty()) return onFailed(BackendResponseType::VirtualStore, BackendError::UnreadableAnswer);
        // The first item stands for the whole purchase, whatever the quantity.
        onConfirmed(items.front().ItemId);
    };
    _shop.MakePurchase(catalogName, storeName, _catalogProvider.GetCurrencyByType(currencyType).Key, itemId, quantity,
                       {this, confirmed}, onFailed);
}

}
