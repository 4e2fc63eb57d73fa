/*
 * Looks up item infos in the catalogs and decides what a miss does. The GetItem methods throw a
 * key-not-found error, while the TryGet methods return false and set their result to null.
 * ItemCatalogs goes in two steps, from the category key to a catalog and from the item key to the
 * info. The pointers given out refer to the catalogs' own entries.
 */
#include "game/gameplay/combat/items/infos/item_catalogs.h"

#include "game/core/logging/debug_log.h"
#include "platform/assets/registry.h"
#include "platform/render/sprite.h"

namespace GameCore::InventorySystem {

void ThrowMissingCatalogKey(uint8_t itemKey) { throw Engine::KeyNotFoundError(Engine::Format("Key: {0}", itemKey)); }

// The catalog is keyed by byte, so this walks all the kits until one fits; if two share a product
// key, the first in the catalog's order wins.
bool ItemKitCatalog::TryGetKitByProdKey(std::string_view key, const Data::ItemKitInfo*& kit) const {
    const auto entry =
        std::find_if(begin(), end(), [&](const auto& other) { return other.second.ProductKey() == key; });
    kit = entry == end() ? nullptr : &entry->second;
    return kit != nullptr;
}

const std::string& ItemFeatureCatalog::GetItem(const std::string& key) const {
    if (const std::string* label = Find(key)) return *label;
    throw Engine::KeyNotFoundError("Key: " + key);
}

const Data::ProjectileInfo& ProjectileCatalog::GetItem(uint8_t key) const {
    if (const Data::ProjectileInfo* projectile = Find(key)) return *projectile;
    // No return is needed after this, as the function is declared noreturn.
    ThrowMissingCatalogKey(key);
}

bool ItemCatalogs::TryGetItem(DatabaseSystem::PlayerConfiguration::ItemId itemId, const Data::IItemInfo*& info) const {
    const IItemCatalog<Data::IItemInfo>* catalog = nullptr;
    // The order matters: catalog is null until TryGetCatalog succeeds, and GetItem throws on a key
    // that HasItem would have refused.
    const bool known = TryGetCatalog(itemId.CategoryKey(), catalog) && catalog->HasItem(itemId.Key());
    info = known ? &catalog->GetItem(itemId.Key()) : nullptr;
    if (!known)
        Logging::DebugLog::WarningFormat(Logging::LogCtg::Data, "Item {0} or category {1} is not exists.", itemId,
                                         itemId.CategoryKey());
    return known;
}

REGISTER_TYPE(AvatarCatalog)
REGISTER_TYPE(PrimaryWeaponCatalog)
REGISTER_TYPE(SecondaryWeaponCatalog)
REGISTER_TYPE(ShipCatalog)
REGISTER_TYPE(PaletteCatalog)
REGISTER_TYPE(MapItemsCatalog)
REGISTER_TYPE(ItemKitCatalog)
REGISTER_TYPE(ItemFeatureCatalog)
REGISTER_TYPE(ProjectileCatalog)
REGISTER_TYPE(ItemCatalogs)

}
