// The tables of item infos, keyed by one byte within a category, and the directory that finds an info by its ItemId.
#pragma once

#include "game/gameplay/combat/items/infos/weapon_info.h"
#include "game/settings/data/item_id.h"
#include "game/settings/data/resources_data_base.h"

namespace GameCore::InventorySystem {

// Declared without a body, so that the specialization for IItemInfo can come first and serve as
// the base of all the others.
template <class TItem>
class IItemCatalog;

// The root interface, through which a catalog can be used without knowing its kind of item.
template <>
class IItemCatalog<Data::IItemInfo> {
public:
    virtual ~IItemCatalog() = default;
    virtual bool HasItem(uint8_t itemKey) const = 0;
    // A missing key is a key-not-found error.
    virtual const Data::IItemInfo& GetItem(uint8_t itemKey) const = 0;
};

// Adds the exact item type to the root interface.
template <class TItem>
class IItemCatalog : public IItemCatalog<Data::IItemInfo> {
public:
    // Overrides the root's GetItem with a narrower return type. This compiles only if TItem is a
    // complete class derived from IItemInfo.
    const TItem& GetItem(uint8_t itemKey) const override = 0;
};

// Not a template, so the making of the error stays in the .cpp and out of every catalog's
// instantiation.
[[noreturn]] void ThrowMissingCatalogKey(uint8_t itemKey);

// Joins the stored table with the lookup interface; the catalogs below differ mainly in their item
// type.
template <class TItem>
class CatalogBase : public ResourcesSystem::ResourcesDataBase<uint8_t, TItem>, public IItemCatalog<TItem> {
public:
    bool HasItem(uint8_t itemKey) const final { return this->ContainsKey(itemKey); }

    const TItem& GetItem(uint8_t itemKey) const final {
        // The explicit "this" is required: Find comes from a base that depends on TItem, where
        // plain name lookup does not search.
        if (const TItem* item = this->Find(itemKey)) return *item;
        ThrowMissingCatalogKey(itemKey);
    }
};

// The catalog of one category of upgradable items.
template <class TItem>
class ItemCatalogBase : public CatalogBase<TItem> {
public:
    const std::string& CategoryKey() const { return _categoryKey; }
    uint8_t CategoryIdx() const { return _categoryIdx; }

    // Names the base as well, so that its stored fields are kept along with these two.
    STORED_FIELDS_WITH(CatalogBase<TItem>, _categoryKey, _categoryIdx)

private:
    std::string _categoryKey;
    uint8_t _categoryIdx = 0;
};

class AvatarCatalog final : public ItemCatalogBase<Data::AvatarInfo> {};
// Both weapon catalogs implement IItemCatalog<WeaponInfo>, so TryGetCatalog<WeaponInfo> accepts
// either one, but refuses the avatar catalog.
class WeaponCatalog : public ItemCatalogBase<Data::WeaponInfo> {};
class PrimaryWeaponCatalog final : public WeaponCatalog {};
class SecondaryWeaponCatalog final : public WeaponCatalog {};
class ShipCatalog final : public ItemCatalogBase<Data::ShipInfo> {};
class PaletteCatalog final : public CatalogBase<Data::PaletteInfo> {};
class MapItemsCatalog final : public CatalogBase<MapItemInfo> {};

class ItemKitCatalog final : public CatalogBase<Data::ItemKitInfo> {
public:
    bool TryGetKitByProdKey(std::string_view key, const Data::ItemKitInfo*& kit) const;
};

// From a stat's key to the key of its label.
class ItemFeatureCatalog final : public ResourcesSystem::ResourcesDataBase<std::string, std::string> {
public:
    bool HasItem(const std::string& itemKey) const { return ContainsKey(itemKey); }
    const std::string& GetItem(const std::string& key) const;
};

// Not an IItemCatalog, so it can't be entered in ItemCatalogs and has to be reached on its own.
class ProjectileCatalog final : public ResourcesSystem::ResourcesDataBase<uint8_t, Data::ProjectileInfo> {
public:
    bool HasItem(uint8_t itemKey) const { return ContainsKey(itemKey); }
    const Data::ProjectileInfo& GetItem(uint8_t key) const;
};

class ItemCatalogs final : public Engine::Asset {
public:
    // False also for a catalog of another kind of item.
    template <class T = Data::IItemInfo>
    bool TryGetCatalog(uint16_t catalogKey, const IItemCatalog<T>*& catalog) const {
        const auto* entry = _catalogs.Find(catalogKey);
        // An unknown key and a catalog of the wrong kind both end as null here. With the default T
        // the cast is to the type already held, so any catalog passes.
        catalog = entry ? dynamic_cast<const IItemCatalog<T>*>(entry->Get()) : nullptr;
        return catalog != nullptr;
    }

    // Warns when there is none.
    bool TryGetItem(DatabaseSystem::PlayerConfiguration::ItemId itemId, const Data::IItemInfo*& info) const;

    STORED_FIELDS(_catalogs)

private:
    // Held by the root interface, so that catalogs of different items fit in one map. The category
    // key is 16 bits wide, the item keys 8.
    Engine::OrderedMap<uint16_t, Engine::Ref<IItemCatalog<Data::IItemInfo>>> _catalogs;
};

}
