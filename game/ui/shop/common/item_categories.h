// What tells the four item categories apart on the shop's screens: their types, their routes and their backdrop spots.
#pragma once

#include "game/data/items/i_items_data_context.h"
#include "game/data/store/balance_values_data_context.h"
#include "game/data/store/inventory_operation_contexts.h"
#include "game/data/store/product_catalog_contexts.h"
#include "game/gameplay/combat/items/balance/balance_values.h"
#include "game/gameplay/combat/items/records/common_items.h"
#include "game/presentation/previews/preview_contracts.h"
#include "game/ui/routes/composition/composition_controller.h"

namespace GameLayer::UserInterface::Panels {

namespace ItemData = GameCore::DataContexts::Items;
namespace StoreData = GameCore::DataContexts::Store;
using ::Common::Items::Balance::AvatarBalanceValue;
using ::Common::Items::Balance::ShipBalanceValue;
using ::Common::Items::Balance::WeaponBalanceValue;
using ::Common::Items::Common::AvatarCommonItem;
using ::Common::Items::Common::ShipCommonItem;
using ::Common::Items::Common::WeaponCommonItem;
using GameCore::PreviewSystem::PreviewType;
using GameCore::UserInterfaceFramework::SceneComposition::CompositionState;
using GameCore::UserInterfaceFramework::SceneComposition::CompositionTrigger;
using GameCore::UserInterfaceFramework::SceneComposition::Interfaces::ICompositionController;
using GameCore::UserInterfaceFramework::SceneComposition::Interfaces::ICompositionManager;

// A screen's route, and where the backdrop stands while it is shown.
struct ScreenSpot {
    // What RouteTo takes to open the screen. It is a string literal in the four tables below, so a
    // callback may keep the bare pointer.
    const char* ViewKey;
    // State says where the backdrop stands and Trigger sends it there, so the two must name the
    // same spot, as Avatar goes with ToAvatar.
    CompositionState State;
    CompositionTrigger Trigger;
};

// The run-time half of a category: values of one type, which code can loop over whatever the
// category, where the structs below add the compile-time types. The tables fill it by position, so
// a new field or another order must be followed in all four.
struct CategoryScreens {
    // InventoryPresenter::GetItemLevel casts this to std::uint8_t, and SlotId to std::uint16_t, to
    // compare them with an owned item's ids, so the values must fit those widths.
    ItemData::ItemCategoryType Category;
    ItemData::ItemSlotType SlotId;
    // Selects the stands that PreviewStands fetches, and ties a holder reported by the preview
    // manager back to its slot.
    PreviewType Preview;
    const char* PartCategoryPath;  // ends the key of the store's title
    ScreenSpot Store;
    ScreenSpot Colored;
};

// A template argument that needs no object: MakeSlot, BalanceOf and ViewKeyOf read its types and
// its table at compile time. A new category must offer the same names, or those templates will not
// compile for it.
struct AvatarCategory {
    using Catalog = StoreData::IAvatarProductCatalogContext;
    using Operations = StoreData::IAvatarInventoryOperationDataContext;
    using CommonItem = AvatarCommonItem;
    using Balance = AvatarBalanceValue;
    // A static constexpr member is implicitly inline, so the header can define it for every file
    // that includes it.
    static constexpr CategoryScreens Screens{
        ItemData::ItemCategoryType::Avatar,
        ItemData::ItemSlotType::Avatar,
        PreviewType::Avatar,
        "AVATAR",
        {"avatar_store_view", CompositionState::Avatar, CompositionTrigger::ToAvatar},
        {"colored_avatar_view", CompositionState::ColoredAvatar, CompositionTrigger::ToColoredAvatar}};
};

// Shares WeaponCommonItem with the secondary weapon but has its own balance type, so BalanceOf
// asks for a different entry for each.
struct PrimaryWeaponCategory {
    using Catalog = StoreData::IPrimaryWeaponsProductCatalogContext;
    using Operations = StoreData::IPrimaryInventoryOperationDataContext;
    using CommonItem = WeaponCommonItem;
    using Balance = ::Common::Items::Balance::PrimaryWeaponBalanceValue;
    static constexpr CategoryScreens Screens{
        ItemData::ItemCategoryType::PrimaryWeapon,
        ItemData::ItemSlotType::PrimaryWeapon,
        PreviewType::PrimaryWeapon,
        "PRIMARY_WEAPON",
        {"primary_weapon_store_view", CompositionState::PrimaryWeapon, CompositionTrigger::ToPrimaryWeapon},
        {"colored_primary_weapon_view", CompositionState::ColoredPrimaryWeapon,
         CompositionTrigger::ToColoredPrimaryWeapon}};
};

// Code that works on either weapon can cast the balance to WeaponBalanceValue, as
// InventoryPresenter::RefreshItemParams does.
struct SecondaryWeaponCategory {
    using Catalog = StoreData::ISecondaryWeaponsProductCatalogContext;
    using Operations = StoreData::ISecondaryInventoryOperationDataContext;
    using CommonItem = WeaponCommonItem;
    using Balance = ::Common::Items::Balance::SecondaryWeaponBalanceValue;
    static constexpr CategoryScreens Screens{
        ItemData::ItemCategoryType::SecondaryWeapon,
        ItemData::ItemSlotType::SecondaryWeapon,
        PreviewType::SecondaryWeapon,
        "SECONDARY_WEAPON",
        {"secondary_weapon_store_view", CompositionState::SecondaryWeapon, CompositionTrigger::ToSecondaryWeapon},
        {"colored_secondary_weapon_view", CompositionState::ColoredSecondaryWeapon,
         CompositionTrigger::ToColoredSecondaryWeapon}};
};

// With the avatar, one of the two categories whose preview type SwitchBottomControl lets through.
struct ShipCategory {
    using Catalog = StoreData::IShipProductCatalogContext;
    using Operations = StoreData::IShipInventoryOperationDataContext;
    using CommonItem = ShipCommonItem;
    using Balance = ShipBalanceValue;
    static constexpr CategoryScreens Screens{
        ItemData::ItemCategoryType::Ship,
        ItemData::ItemSlotType::Ship,
        PreviewType::Ship,
        "SHIP",
        {"ship_store_view", CompositionState::Ship, CompositionTrigger::ToShip},
        {"colored_ship_view", CompositionState::ColoredShip, CompositionTrigger::ToColoredShip}};
};

// Null when the backend's balance lacks the category.
template <class TCategory>
auto BalanceOf(const ItemData::UserItems::IBalanceValuesDataContext& balanceValues) {
    // TryGetValue is given nothing but this pointer, so the pointer's type is what picks the
    // entry: ShipBalanceValue for ShipCategory. It also stays null when there are no balance
    // values at all.
    std::shared_ptr<typename TCategory::Balance> value;
    if (const auto* values = balanceValues.BalanceValues()) values->TryGetValue(value);
    return value;
}

// The view that shows a product of the category.
template <class TCategory>
const std::string& ViewKeyOf(const StoreData::ICatalogProduct& product) {
    // A cast to a reference, so a product of another category throws std::bad_cast instead of
    // giving null. The result is a reference too, so a caller that may outlive the product must
    // copy the key.
    return dynamic_cast<const typename TCategory::Catalog::Product&>(product).FrontEndInfo().ViewKey();
}

}
