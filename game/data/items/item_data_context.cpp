/*
 * Supplies the four item categories of this game to the shared item logic in the base class. The
 * first step of a load collects the catalogs, which the two key lookups then use to turn numeric
 * ids into string keys. The common container is built from catalogs, balance values and palettes,
 * and a player's container is built on top of its collectors. The common one must therefore be
 * created first.
 */
#include "game/data/items/item_data_context.h"

#include "game/core/logging/debug_log.h"
#include "game/data/items/model/items_container.h"
#include "game/data/rewards/color_palette_data_context.h"
#include "game/data/store/balance_values_data_context.h"

namespace GameLayer::DataContexts {

using namespace ::Common::Items::Balance;
using namespace ::Common::Items::Common;
using namespace ::Common::Items::User;
using namespace GameCore::InventorySystem;
using GameCore::DataContexts::Items::ItemCategoryType;
using GameCore::Logging::DebugLog;

// In place of the usual first step, so this context reports no Start.
void ItemDataContext::OnBeforeInitializeProcess() {
    // Copies the key but keeps only the address of the catalog, so the catalogs must stay in place
    // in the resources context for as long as the lookups are used.
    const auto of = [](const auto& catalog) { return Category{catalog.CategoryKey(), &catalog}; };
    _categories = {{ItemCategoryType::PrimaryWeapon, of(_resourcesCtx.GetData<PrimaryWeaponCatalog>())},
                   {ItemCategoryType::SecondaryWeapon, of(_resourcesCtx.GetData<SecondaryWeaponCatalog>())},
                   {ItemCategoryType::Avatar, of(_resourcesCtx.GetData<AvatarCatalog>())},
                   {ItemCategoryType::Ship, of(_resourcesCtx.GetData<ShipCatalog>())}};
}

std::string ItemDataContext::GetCategoryKey(uint8_t category) const {
    // Any byte is a valid value of this enum, so an unknown number is simply not found. 4 gives
    // the ship catalog's key, while 0 and 5 have no entry and give a warning and an empty string.
    const Category* known = _categories.Find(ItemCategoryType{category});
    if (!known) DebugLog::WarningFormat("There is no item category {0}", category);
    return known ? known->key : "";
}

std::string ItemDataContext::GetProductKey(uint8_t slotId, uint8_t localIdx) const {
    // Only warns; the empty result comes from the lookup below, which has no entry for None. The
    // slot id serves as the category here: slot 2 with index 3 asks for item 3 of the secondary
    // weapons.
    if (slotId == 0) DebugLog::WarningFormat("Selected Item Id {0} in slot {1} is None", localIdx, slotId);
    const Category* category = _categories.Find(ItemCategoryType{slotId});
    if (!category) return "";
    // The catalog is asked first whether it has the index, so GetItem is reached only for items
    // that exist.
    if (category->catalog->HasItem(localIdx)) return category->catalog->GetItem(localIdx).ProductKey();
    DebugLog::WarningFormat("There is no item {0} in category {1}", localIdx, category->key);
    return "";
}

template <class TCollector, class TCatalog, class TBalance>
std::shared_ptr<TCollector> ItemDataContext::CreateCommonCollector() const {
    // Stays null while no balance values are loaded; the collector is created all the same and
    // receives the null.
    std::shared_ptr<TBalance> balance;
    if (const auto* values = _balanceValuesCtx.BalanceValues()) values->TryGetValue(balance);
    return TCollector::CreateNew(_resourcesCtx.GetData<TCatalog>(), balance, _paletteCtx.CommonColorPalettes());
}

std::shared_ptr<GameCore::DataContexts::Items::Interfaces::IItemsContainer> ItemDataContext::CreateCommonContainer() {
    // Both kinds of weapon use the same collector class, and only the catalog and balance types
    // tell them apart.
    _primaryWeapons =
        CreateCommonCollector<WeaponCommonItemCollector, PrimaryWeaponCatalog, PrimaryWeaponBalanceValue>();
    _secondaryWeapons =
        CreateCommonCollector<WeaponCommonItemCollector, SecondaryWeaponCatalog, SecondaryWeaponBalanceValue>();
    _avatars = CreateCommonCollector<AvatarCommonItemCollector, AvatarCatalog, AvatarBalanceValue>();
    _ships = CreateCommonCollector<ShipCommonItemCollector, ShipCatalog, ShipBalanceValue>();

    const auto container = GameCore::DataContexts::Items::ItemsContainer::CreateNew();
    // These names are literals, whereas GetCategoryKey returns the catalogs' own keys. Keep the
    // two equal, and equal to the names in CreatePlayerContainer, so that one key means the same
    // category everywhere.
    container->RegisterCategory("PrimaryWeapon", _primaryWeapons);
    container->RegisterCategory("SecondaryWeapon", _secondaryWeapons);
    container->RegisterCategory("Avatar", _avatars);
    container->RegisterCategory("Ship", _ships);
    return container;
}

// One equipment controller is shared by the container and its four collectors, so all categories
// of a player equip into the same place. Each call makes a new controller, which keeps players
// apart.
std::shared_ptr<ItemDataContext::IUserItemsContainer> ItemDataContext::CreatePlayerContainer() {
    const auto equipment = GameCore::DataContexts::Items::UserItems::UserEquipmentController::CreateNew();
    const auto container = GameCore::DataContexts::Items::UserItemsContainer::CreateNew(equipment);
    const auto& palettes = _paletteCtx.CommonColorPalettes();
    container->RegisterCategory("PrimaryWeapon",
                                WeaponUserItemCollector::CreateNew(_primaryWeapons, equipment, palettes));
    container->RegisterCategory("SecondaryWeapon",
                                WeaponUserItemCollector::CreateNew(_secondaryWeapons, equipment, palettes));
    container->RegisterCategory("Avatar", AvatarUserItemCollector::CreateNew(_avatars, equipment, palettes));
    container->RegisterCategory("Ship", ShipUserItemCollector::CreateNew(_ships, equipment, palettes));
    return container;
}

}
