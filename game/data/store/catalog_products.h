// What the store offers: a product of the backend's catalog, joined to the record that says how it looks.
#pragma once

#include "game/backend/products.h"
#include "platform/base/tracked.h"

namespace Engine {
class Sprite;
}
namespace GameCore::Backend::BackendData {
struct BundleProductInfo;
}
namespace GameCore::InventorySystem::Data {
class AvatarInfo;
class PaletteInfo;
class ShipInfo;
class WeaponInfo;
}

namespace GameCore::DataContexts::Store {

// Lets code handle avatars, ships, palettes, weapons and bundles through one interface; what is
// particular to a kind is reached through its concrete class.
class ICatalogProduct {
public:
    using BackendProductInfo = Backend::BackendData::Items::BackendProductInfo;

    virtual ~ICatalogProduct() = default;
    // Its key in the table of its category.
    virtual std::uint8_t Idx() const = 0;
    virtual const std::string& Key() const = 0;
    virtual const std::string& LocalizationKey() const = 0;
    virtual const std::string& Description() const = 0;
    virtual Engine::Ref<Engine::Sprite> Icon() const = 0;
    virtual const BackendProductInfo& BackEndInfo() const = 0;
};

// Stores the shared part of a product. Only derived classes can construct it, and they choose
// where the text and icon come from.
class CatalogProductBase : public ICatalogProduct {
public:
    std::uint8_t Idx() const override { return _idx; }
    // Taken from the backend record rather than stored a second time, so the two cannot differ.
    const std::string& Key() const override { return _backEndInfo.Key; }
    const std::string& LocalizationKey() const override { return _localizationKey; }
    const std::string& Description() const override { return _description; }
    Engine::Ref<Engine::Sprite> Icon() const override { return _icon; }
    const BackendProductInfo& BackEndInfo() const override { return _backEndInfo; }

protected:
    // The strings and the backend record are taken by value and moved into place, so a caller that
    // passes temporaries pays for no copy.
    CatalogProductBase(std::uint8_t idx, std::string localizationKey, std::string description,
                       Engine::Ref<Engine::Sprite> icon, BackendProductInfo backEndInfo)
        : _idx(idx),
          _localizationKey(std::move(localizationKey)),
          _description(std::move(description)),
          _icon(icon),
          _backEndInfo(std::move(backEndInfo)) {}

private:
    std::uint8_t _idx;
    std::string _localizationKey;
    std::string _description;
    Engine::Ref<Engine::Sprite> _icon;
    BackendProductInfo _backEndInfo;
};

// The info belongs to its table, which lives for the run.
template <class TInfo>
class ItemCatalogProduct : public CatalogProductBase {
public:
    // Text and icon are read from the info once, here. TInfo must offer LocalizationKey() and
    // ForegroundIcon(), and must be a complete type wherever this is instantiated.
    ItemCatalogProduct(std::uint8_t idx, const TInfo& info, BackendProductInfo backEndInfo)
        : CatalogProductBase(idx, info.LocalizationKey(), DescriptionOf(info), info.ForegroundIcon(),
                             std::move(backEndInfo)),
          _frontEndInfo(info) {}

    const TInfo& FrontEndInfo() const { return _frontEndInfo; }

private:
    static std::string DescriptionOf(const TInfo& info) {
        // Decided at compile time: a type without Description() still compiles, because the first
        // branch is discarded, and its products have an empty description.
        if constexpr (requires { info.Description(); })
            return info.Description();
        else
            return {};
    }

    // Being a reference, it rules out assigning one product to another; a replacement has to be
    // constructed anew.
    const TInfo& _frontEndInfo;
};

using AvatarCatalogProduct = ItemCatalogProduct<InventorySystem::Data::AvatarInfo>;
using ShipCatalogProduct = ItemCatalogProduct<InventorySystem::Data::ShipInfo>;
using PaletteCatalogProduct = ItemCatalogProduct<InventorySystem::Data::PaletteInfo>;
using WeaponCatalogProduct = ItemCatalogProduct<InventorySystem::Data::WeaponInfo>;

// Primary and secondary weapons share WeaponInfo, so aliases would make them one type. Separate
// classes let overloads, templates and casts tell them apart.
class PrimaryWeaponCatalogProduct final : public WeaponCatalogProduct {
public:
    using WeaponCatalogProduct::ItemCatalogProduct;
};

class SecondaryWeaponCatalogProduct final : public WeaponCatalogProduct {
public:
    using WeaponCatalogProduct::ItemCatalogProduct;
};

class BundleCatalogProduct final : public CatalogProductBase {
public:
    // Keeps a reference to info, which must outlive the product, while backEndInfo is owned.
    BundleCatalogProduct(const Backend::BackendData::BundleProductInfo& info, BackendProductInfo backEndInfo);

    const Backend::BackendData::BundleProductInfo& FrontEndProductInfo() const { return _frontEndProductInfo; }

private:
    const Backend::BackendData::BundleProductInfo& _frontEndProductInfo;
};

// A read-only view of a product together with an amount, which leaves open how the two are stored.
template <class TProduct>
class IInventoryProduct {
public:
    virtual ~IInventoryProduct() = default;
    virtual const TProduct& Product() const = 0;
    virtual std::uint16_t Amount() const = 0;
};

// Owns its product, so it does not depend on the one it was made from. Where the product itself
// refers to a front-end info, that info must still live.
template <class TProduct>
class InventoryProduct final : public IInventoryProduct<TProduct> {
public:
    // The amount is 16 bits wide, so 65535 is the highest it can hold.
    InventoryProduct(TProduct product, std::uint16_t amount) : _product(std::move(product)), _amount(amount) {}

    const TProduct& Product() const override { return _product; }
    std::uint16_t Amount() const override { return _amount; }

private:
    TProduct _product;
    std::uint16_t _amount;
};

}
