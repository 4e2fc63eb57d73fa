/*
 * Builds the store's product lists by joining the backend's catalog with the game's own tables.
 * The load routine waits for the user context and then asks the provider for the main catalog; the
 * answer reaches OnCatalog, which offers each backend entry to the virtual TryToCreateProduct and
 * keeps what comes back non-null. CategoryOf and JoinProduct are overload sets that hide how the
 * tables differ, so one class template can serve item tables, palettes and bundles alike.
 */
#include "game/data/store/product_catalog_contexts.h"

#include "game/backend/resource_data.h"
#include "game/core/logging/debug_log.h"
#include "game/data/account/user_data_context.h"
#include "game/gameplay/combat/items/infos/item_catalogs.h"
#include "game/settings/data/resources_data_context.h"

namespace GameCore::DataContexts::Store {

using Backend::BackendData::ResourceData::BundleProductsInfoData;

namespace {

struct StoreCategory {
    std::string Key;
    std::uint8_t Id;
};

template <class TInfo>
StoreCategory CategoryOf(const InventorySystem::ItemCatalogBase<TInfo>& table) {
    return {table.CategoryKey(), table.CategoryIdx()};
}

// Palettes and bundles take their key and id from literals here; the table argument only selects
// the overload.
StoreCategory CategoryOf(const InventorySystem::PaletteCatalog&) { return {"Palette", 6}; }

StoreCategory CategoryOf(const BundleProductsInfoData&) { return {"Premium", 0}; }

// A linear search in which the first row with the backend's key wins. The caller names only
// TProduct, and TInfo is deduced from the table, so the order of the template parameters matters.
template <class TProduct, class TInfo>
std::shared_ptr<TProduct> JoinProduct(const InventorySystem::CatalogBase<TInfo>& table,
                                      const ICatalogProduct::BackendProductInfo& product) {
    for (const auto& [idx, info] : table) {
        if (info.ProductKey() == product.Key) return std::make_shared<TProduct>(idx, info, product);
    }
    return nullptr;
}

// Bundles are looked up by key through GetInfo, and its null becomes a null product, just as a
// search without a match does above.
template <class TProduct>
std::shared_ptr<TProduct> JoinProduct(const BundleProductsInfoData& table,
                                      const ICatalogProduct::BackendProductInfo& product) {
    const Backend::BackendData::BundleProductInfo* info = table.GetInfo(product.Key);
    return info ? std::make_shared<TProduct>(*info, product) : nullptr;
}

}

BundleCatalogProduct::BundleCatalogProduct(const Backend::BackendData::BundleProductInfo& info,
                                           BackendProductInfo backEndInfo)
    : CatalogProductBase(info.Idx, info.Name, info.Description, info.Icon, std::move(backEndInfo)),
      _frontEndProductInfo(info) {}

void ProductCatalogDataContextBase::OnReset() {
    _products.clear();
    _isLoaded = false;
}

Engine::Routine ProductCatalogDataContextBase::OnInitializeProcess() {
    co_await WaitFor(_user);
    // Cleared before Load, because the answer sets it again. If the load fails, only the log entry
    // follows and IsLoaded stays false.
    _isLoaded = false;
    const auto failed = [] {
        Logging::DebugLog::Error(Logging::LogCtg::BackEnd, "StoreDataContext: Item catalog failed");
    };
    _catalogProvider.Load(MainCatalogName, {this, &ProductCatalogDataContextBase::OnCatalog}, {this, failed});
}

void ProductCatalogDataContextBase::OnCatalog(const std::vector<BackendProductInfo>& catalog) {
    // A second answer replaces the list instead of adding to it. If the backend lists A, B and C
    // and the table knows only A and C, the list becomes A, C.
    _products.clear();
    for (const BackendProductInfo& info : catalog) {
        if (auto product = TryToCreateProduct(info)) _products.push_back(std::move(product));
    }
    _isLoaded = true;
}

template <class TContract, class TTable>
std::uint8_t TableProductCatalogContext<TContract, TTable>::CategoryId() const {
    return CategoryOf(*_table).Id;
}

template <class TContract, class TTable>
std::string TableProductCatalogContext<TContract, TTable>::CategoryKey() const {
    return CategoryOf(*_table).Key;
}

template <class TContract, class TTable>
void TableProductCatalogContext<TContract, TTable>::OnBeforeInitializeProcess() {
    // Fetched ahead of the load, since the category getters and TryToCreateProduct dereference the
    // table without a check.
    _table = _resources.GetData<TTable>();
    DataContextBase::OnBeforeInitializeProcess();
}

template <class TContract, class TTable>
std::shared_ptr<ICatalogProduct> TableProductCatalogContext<TContract, TTable>::TryToCreateProduct(
    const BackendProductInfo& info) const {
    return JoinProduct<typename TContract::Product>(*_table, info);
}

// The member templates are defined only in this file, so each extern declaration in the header
// needs its instantiation here. A new category needs both, and a table that CategoryOf and
// JoinProduct accept.
template class TableProductCatalogContext<IAvatarProductCatalogContext, InventorySystem::AvatarCatalog>;
template class TableProductCatalogContext<IPrimaryWeaponsProductCatalogContext, InventorySystem::PrimaryWeaponCatalog>;
template class TableProductCatalogContext<ISecondaryWeaponsProductCatalogContext,
                                          InventorySystem::SecondaryWeaponCatalog>;
template class TableProductCatalogContext<IShipProductCatalogContext, InventorySystem::ShipCatalog>;
template class TableProductCatalogContext<IPaletteProductCatalogContext, InventorySystem::PaletteCatalog>;
template class TableProductCatalogContext<IPremiumProductCatalogContext, BundleProductsInfoData>;

}
