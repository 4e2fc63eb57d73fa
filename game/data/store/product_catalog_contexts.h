// The store's products, one context for each category, in the order of the backend's catalog. A product exists only
// when both the backend and the game's tables know it. They arrive after the load routine: wait for IsLoaded.
#pragma once

#include "game/backend/store_providers.h"
#include "game/data/data_context.h"
#include "game/data/store/catalog_products.h"

namespace GameCore::Backend::BackendData::ResourceData {
class BundleProductsInfoData;
}
namespace GameCore::DataContexts {
class IUserDataContext;
}
namespace GameCore::DataContexts::ResourceManagement {
class IResourcesDataContext;
}
namespace GameCore::InventorySystem {
// The tables are only declared here. The members that look inside them are defined in the source
// file, which includes the full types.
class AvatarCatalog;
class PaletteCatalog;
class PrimaryWeaponCatalog;
class SecondaryWeaponCatalog;
class ShipCatalog;
}

namespace GameCore::DataContexts::Store {

// The void default makes `IProductCatalogDataContext<>` the untyped contract below, while any
// other argument gives the typed one that derives from it.
template <class TProduct = void>
class IProductCatalogDataContext;

// A catalog of any kind of product.
template <>
class IProductCatalogDataContext<void> : public virtual IDataContext {
public:
    // Both are valid once the context has begun to load.
    virtual std::uint8_t CategoryId() const = 0;
    // Returned by value, because the implementation builds the key afresh on each call and has no
    // string of its own to refer to.
    virtual std::string CategoryKey() const = 0;

    // Appends the products that are a T, and answers how many.
    template <class T>
    int GetProducts(std::vector<std::shared_ptr<T>>& container) const {
        // The container may already hold products, so the count is taken as a difference: with 2
        // inside and 3 matches, it ends with 5 and the answer is 3.
        const size_t before = container.size();
        for (const auto& product : Products()) {
            // The cast gives null for a product of another kind, which is skipped. A match shares
            // ownership, so it outlives a reset of the context for as long as the caller keeps it.
            if (auto match = std::dynamic_pointer_cast<T>(product)) container.push_back(std::move(match));
        }
        return static_cast<int>(container.size() - before);
    }

    // Finds the first product that has both the key and the type T. An entry with the right key
    // but another type leaves `product` null, so a later entry with the same key can still match.
    // On failure `product` is null, whatever it held before.
    template <class T>
    bool TryGetProduct(const std::string& productKey, std::shared_ptr<T>& product) const {
        product = nullptr;
        for (const auto& each : Products()) {
            if (!product && each->Key() == productKey) product = std::dynamic_pointer_cast<T>(each);
        }
        return product != nullptr;
    }

protected:
    // The one thing an implementation supplies for the two searches above: they are member
    // templates, which cannot be virtual, so they read the list through this.
    virtual const std::vector<std::shared_ptr<ICatalogProduct>>& Products() const = 0;
};

// Adds the product type to the contract. TryToCreateProduct reads the `Product` alias to know
// which class to build. The inheritance is virtual so that a context deriving from both this and
// ProductCatalogDataContextBase has a single untyped contract, whose methods the base implements.
template <class TProduct>
class IProductCatalogDataContext : public virtual IProductCatalogDataContext<> {
public:
    using Product = TProduct;
};

// Each contract ties a category to the class of its products, and gives callers a distinct type to
// ask for.
class IAvatarProductCatalogContext : public IProductCatalogDataContext<AvatarCatalogProduct> {};
class IPrimaryWeaponsProductCatalogContext : public IProductCatalogDataContext<PrimaryWeaponCatalogProduct> {};
class ISecondaryWeaponsProductCatalogContext : public IProductCatalogDataContext<SecondaryWeaponCatalogProduct> {};
class IShipProductCatalogContext : public IProductCatalogDataContext<ShipCatalogProduct> {};
class IPaletteProductCatalogContext : public IProductCatalogDataContext<PaletteCatalogProduct> {};
class IPremiumProductCatalogContext : public IProductCatalogDataContext<BundleCatalogProduct> {};

// Holds the product list and its loading, which are the same for every category. A derived class
// supplies only the category's identity and TryToCreateProduct, which OnCatalog calls once for
// each backend entry.
class ProductCatalogDataContextBase : public DataContextBase, public virtual IProductCatalogDataContext<> {
public:
    // Every category loads this same catalog and keeps only the entries that its own table knows.
    static constexpr const char* MainCatalogName = "MainProductCatalog";

    // Only references are kept, so the user context, the provider and the resources must outlive
    // this object.
    ProductCatalogDataContextBase(IUserDataContext& user,
                                  Backend::Catalog::IBackendProductsCatalogProvider& catalogProvider,
                                  ResourceManagement::IResourcesDataContext& resources)
        : _resources(resources), _user(user), _catalogProvider(catalogProvider) {}

    // True once an answer has been taken in, even if no product matched; false again after a reset
    // or when a new load starts.
    bool IsLoaded() const override { return _isLoaded; }

protected:
    using BackendProductInfo = ICatalogProduct::BackendProductInfo;

    // A general name, which each concrete context at the end of the file overrides with its own.
    std::string ContextNamePath() const override { return "DATA_CONTEXT/STORE_NAME"; }
    const std::vector<std::shared_ptr<ICatalogProduct>>& Products() const override { return _products; }
    // Null when the category's table does not know the product.
    virtual std::shared_ptr<ICatalogProduct> TryToCreateProduct(const BackendProductInfo& info) const = 0;

    // Protected rather than private, because the derived template fetches its table from here.
    ResourceManagement::IResourcesDataContext& _resources;

private:
    // Drops the list and the loaded flag together, so an emptied list is not taken for a loaded
    // one.
    void OnReset() override;
    Engine::Routine OnInitializeProcess() override;
    // The provider's success callback, which runs apart from the load routine. It is the only
    // place that fills the list and sets the loaded flag.
    void OnCatalog(const std::vector<BackendProductInfo>& catalog);

    // Used only to hold the load back until the user context is ready.
    IUserDataContext& _user;
    Backend::Catalog::IBackendProductsCatalogProvider& _catalogProvider;
    // Contains no null, since OnCatalog drops the entries that found no match; the searches rely
    // on this when they call Key() unchecked.
    std::vector<std::shared_ptr<ICatalogProduct>> _products;
    // Kept apart from the list because an empty list can also be a loaded one.
    bool _isLoaded = false;
};

// The catalog of the products that one of the game's tables describes: the base of one product kind's catalog.
template <class TContract, class TTable>
class TableProductCatalogContext : public ProductCatalogDataContextBase, public TContract {
public:
    using CatalogBase = TableProductCatalogContext;
    using ProductCatalogDataContextBase::ProductCatalogDataContextBase;

    std::uint8_t CategoryId() const override;
    std::string CategoryKey() const override;

private:
    // Fetches the table and then runs the base class's own step, which an override must not leave
    // out.
    void OnBeforeInitializeProcess() override;
    std::shared_ptr<ICatalogProduct> TryToCreateProduct(const BackendProductInfo& info) const override;

    // Empty until OnBeforeInitializeProcess fills it. The getters and TryToCreateProduct
    // dereference it directly, so none of them may be called earlier.
    Engine::Ref<TTable> _table;
};

// Keeps each including file from instantiating the template itself, which it could not do with the
// tables only declared. The matching instantiations are in the source file.
extern template class TableProductCatalogContext<IAvatarProductCatalogContext, InventorySystem::AvatarCatalog>;
extern template class TableProductCatalogContext<IPrimaryWeaponsProductCatalogContext,
                                                 InventorySystem::PrimaryWeaponCatalog>;
extern template class TableProductCatalogContext<ISecondaryWeaponsProductCatalogContext,
                                                 InventorySystem::SecondaryWeaponCatalog>;
extern template class TableProductCatalogContext<IShipProductCatalogContext, InventorySystem::ShipCatalog>;
extern template class TableProductCatalogContext<IPaletteProductCatalogContext, InventorySystem::PaletteCatalog>;
extern template class TableProductCatalogContext<IPremiumProductCatalogContext,
                                                 Backend::BackendData::ResourceData::BundleProductsInfoData>;

}

namespace GameLayer::DataContexts {

// The concrete contexts inherit the constructor and all behaviour from the template, and add only
// their name path.
class AvatarProductCatalogContext final
    : public GameCore::DataContexts::Store::TableProductCatalogContext<
          GameCore::DataContexts::Store::IAvatarProductCatalogContext, GameCore::InventorySystem::AvatarCatalog> {
public:
    using TableProductCatalogContext::TableProductCatalogContext;

private:
    std::string ContextNamePath() const override { return "DATA_CONTEXT/STORE_CHARACTER_NAME"; }
};

class PrimaryWeaponsProductCatalogContext final
    : public GameCore::DataContexts::Store::TableProductCatalogContext<
          GameCore::DataContexts::Store::IPrimaryWeaponsProductCatalogContext,
          GameCore::InventorySystem::PrimaryWeaponCatalog> {
public:
    using TableProductCatalogContext::TableProductCatalogContext;

private:
    std::string ContextNamePath() const override { return "DATA_CONTEXT/STORE_PRIMARY_WEAPON_NAME"; }
};

class SecondaryWeaponsProductCatalogContext final
    : public GameCore::DataContexts::Store::TableProductCatalogContext<
          GameCore::DataContexts::Store::ISecondaryWeaponsProductCatalogContext,
          GameCore::InventorySystem::SecondaryWeaponCatalog> {
public:
    using TableProductCatalogContext::TableProductCatalogContext;

private:
    std::string ContextNamePath() const override { return "DATA_CONTEXT/STORE_SECONDARY_WEAPON_NAME"; }
};

class ShipProductCatalogContext final
    : public GameCore::DataContexts::Store::TableProductCatalogContext<
          GameCore::DataContexts::Store::IShipProductCatalogContext, GameCore::InventorySystem::ShipCatalog> {
public:
    using TableProductCatalogContext::TableProductCatalogContext;

private:
    std::string ContextNamePath() const override { return "DATA_CONTEXT/STORE_SHIPS_NAME"; }
};

class PaletteProductCatalogContext final
    : public GameCore::DataContexts::Store::TableProductCatalogContext<
          GameCore::DataContexts::Store::IPaletteProductCatalogContext, GameCore::InventorySystem::PaletteCatalog> {
public:
    using TableProductCatalogContext::TableProductCatalogContext;

private:
    std::string ContextNamePath() const override { return "DATA_CONTEXT/STORE_BUNDLE_NAME"; }
};

class PremiumProductCatalogContext final : public GameCore::DataContexts::Store::TableProductCatalogContext<
                                               GameCore::DataContexts::Store::IPremiumProductCatalogContext,
                                               GameCore::Backend::BackendData::ResourceData::BundleProductsInfoData> {
public:
    using TableProductCatalogContext::TableProductCatalogContext;

private:
    std::string ContextNamePath() const override { return "DATA_CONTEXT/STORE_BUNDLE_NAME"; }
};

}
