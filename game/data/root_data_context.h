// The root of the player's data. Its children load in a fixed order, so each can rely on those before it; a reset
// forgets them all.
#pragma once

#include "game/data/data_context.h"

namespace GameCore::DataContexts {
// Forward declarations are enough here, as the header only binds and returns references. Code that
// calls a method on one of these contexts has to include that context's own header.
class IAuthorizationDataContext;
class IFriendsDataContext;
class ILeaderBoardDataContext;
class ISecurityDataContext;
class IUserDataContext;
}
namespace GameCore::DataContexts::Items::UserItems {
class IBalanceValuesDataContext;
}
namespace GameCore::Network::Sessions::Interfaces {
// The one context type here that lives outside GameCore::DataContexts.
class INetworkDataContext;
}
namespace GameCore::DataContexts::Store {
class IAvatarInventoryOperationDataContext;
class IAvatarProductCatalogContext;
class IInAppDataContext;
class IInventoryMoneyDataContext;
class IPaletteProductCatalogContext;
class IPremiumProductCatalogContext;
class IPrimaryInventoryOperationDataContext;
class IPrimaryWeaponsProductCatalogContext;
class ISecondaryInventoryOperationDataContext;
class ISecondaryWeaponsProductCatalogContext;
class IShipInventoryOperationDataContext;
class IShipProductCatalogContext;
}
namespace GameCore::DataContexts::Items {
class IColorPaletteDataContext;
class IItemsDataContext;
}
namespace GameCore::DataContexts::Rewards {
class IDailyRewardsDataContext;
}

namespace GameLayer::DataContexts {

// A narrow view of the root for code that needs just the authorization, the user or the leader
// boards. It does not derive from IDataContext, so its holder can reach these contexts but cannot
// load or reset the root through it.
class IRootDataContext {
public:
    virtual ~IRootDataContext() = default;
    // The getter is const, but the reference it gives is not: a const root still lets its contexts
    // be changed. The same goes for the other getters below.
    virtual GameCore::DataContexts::IAuthorizationDataContext& AuthorizationDataContext() const = 0;
    virtual GameCore::DataContexts::IUserDataContext& UserDataContext() const = 0;
    virtual GameCore::DataContexts::ILeaderBoardDataContext& LeaderBoardDataContext() const = 0;
};

// The view for the product catalogues. The money, the in-app context and the inventory operations
// are not in it; code that needs those takes DataContext itself.
class IRootStoreDataContext {
public:
    virtual ~IRootStoreDataContext() = default;
    virtual GameCore::DataContexts::Store::IPremiumProductCatalogContext& PremiumProductCatalogDataContext() const = 0;
    virtual GameCore::DataContexts::Store::IAvatarProductCatalogContext& AvatarProductCatalogDataContext() const = 0;
    virtual GameCore::DataContexts::Store::IPaletteProductCatalogContext& PaletteProductCatalogDataContext() const = 0;
    virtual GameCore::DataContexts::Store::IShipProductCatalogContext& ShipProductCatalogDataContext() const = 0;
    // This getter and the next are named without the "Data" that the other four carry, and with
    // "Weapon" in the singular where the type has "Weapons".
    virtual GameCore::DataContexts::Store::IPrimaryWeaponsProductCatalogContext& PrimaryWeaponProductCatalogContext()
        const = 0;
    virtual GameCore::DataContexts::Store::ISecondaryWeaponsProductCatalogContext&
    SecondaryWeaponProductCatalogContext() const = 0;
};

// Joins the loading and resetting of DataContextBase with both views on one set of contexts, so a
// single object can be passed wherever either view is asked for. It owns none of the contexts:
// whoever makes them has to keep them alive as long as this object is used. The reference fields
// also rule out assigning one root to another.
class DataContext final : public GameCore::DataContexts::DataContextBase,
                          public IRootDataContext,
                          public IRootStoreDataContext {
public:
    // The parameter types are all different, so arguments in the wrong order fail to compile,
    // unless one object implements both of the interfaces involved.
    DataContext(GameCore::DataContexts::IAuthorizationDataContext& authorization,
                GameCore::DataContexts::Items::UserItems::IBalanceValuesDataContext& balanceValues,
                GameCore::DataContexts::IUserDataContext& user,
                GameCore::Network::Sessions::Interfaces::INetworkDataContext& network,
                GameCore::DataContexts::ISecurityDataContext& security,
                GameCore::DataContexts::Store::IPremiumProductCatalogContext& premiumCatalog,
                GameCore::DataContexts::Store::IShipProductCatalogContext& shipCatalog,
                GameCore::DataContexts::Store::IAvatarProductCatalogContext& avatarCatalog,
                GameCore::DataContexts::Store::IPaletteProductCatalogContext& paletteCatalog,
                GameCore::DataContexts::Store::IPrimaryWeaponsProductCatalogContext& primaryCatalog,
                GameCore::DataContexts::Store::ISecondaryWeaponsProductCatalogContext& secondaryCatalog,
                GameCore::DataContexts::Store::IInAppDataContext& inApp,
                GameCore::DataContexts::Store::IInventoryMoneyDataContext& money,
                GameCore::DataContexts::Items::IColorPaletteDataContext& palettes,
                GameCore::DataContexts::Items::IItemsDataContext& items,
                GameCore::DataContexts::Store::IPrimaryInventoryOperationDataContext& primaryOperations,
                GameCore::DataContexts::Store::ISecondaryInventoryOperationDataContext& secondaryOperations,
                GameCore::DataContexts::Store::IAvatarInventoryOperationDataContext& avatarOperations,
                GameCore::DataContexts::Store::IShipInventoryOperationDataContext& shipOperations,
                GameCore::DataContexts::Rewards::IDailyRewardsDataContext& dailyRewards,
                GameCore::DataContexts::ILeaderBoardDataContext& leaderBoards,
                GameCore::DataContexts::IFriendsDataContext& friends);

    // The getters marked override answer for the two views; the others can be called on
    // DataContext alone. Each returns the reference bound in the constructor, so it can be called
    // before the load is over, though the context behind it may not have its data yet.
    GameCore::DataContexts::IAuthorizationDataContext& AuthorizationDataContext() const override {
        return _authorization;
    }
    GameCore::DataContexts::Items::UserItems::IBalanceValuesDataContext& BalanceValuesDataContext() const {
        return _balanceValues;
    }
    GameCore::DataContexts::IUserDataContext& UserDataContext() const override { return _user; }
    GameCore::Network::Sessions::Interfaces::INetworkDataContext& NetworkDataContext() const { return _network; }
    GameCore::DataContexts::ISecurityDataContext& SecurityDataContext() const { return _security; }
    GameCore::DataContexts::Store::IPremiumProductCatalogContext& PremiumProductCatalogDataContext() const override {
        return _premiumCatalog;
    }
    GameCore::DataContexts::Store::IAvatarProductCatalogContext& AvatarProductCatalogDataContext() const override {
        return _avatarCatalog;
    }
    GameCore::DataContexts::Store::IPaletteProductCatalogContext& PaletteProductCatalogDataContext() const override {
        return _paletteCatalog;
    }
    GameCore::DataContexts::Store::IShipProductCatalogContext& ShipProductCatalogDataContext() const override {
        return _shipCatalog;
    }
    GameCore::DataContexts::Store::IPrimaryWeaponsProductCatalogContext& PrimaryWeaponProductCatalogContext()
        const override {
        return _primaryCatalog;
    }
    GameCore::DataContexts::Store::ISecondaryWeaponsProductCatalogContext& SecondaryWeaponProductCatalogContext()
        const override {
        return _secondaryCatalog;
    }
    GameCore::DataContexts::Store::IInAppDataContext& InAppDataContext() const { return _inApp; }
    GameCore::DataContexts::Store::IInventoryMoneyDataContext& InventoryMoneyDataContext() const { return _money; }
    // The colours, ownership and purchases of palettes. This is a separate context from the one
    // that PaletteProductCatalogDataContext returns, and it comes later in the load order.
    GameCore::DataContexts::Items::IColorPaletteDataContext& PaletteDataContext() const { return _palettes; }
    GameCore::DataContexts::Items::IItemsDataContext& ItemsDataContext() const { return _items; }
    // The four kinds of inventory operation have an interface type each, and no getter here
    // chooses between them by kind, so the caller has to pick the method.
    GameCore::DataContexts::Store::IPrimaryInventoryOperationDataContext& PrimaryInventoryOperationDataContext() const {
        return _primaryOperations;
    }
    GameCore::DataContexts::Store::ISecondaryInventoryOperationDataContext& SecondaryInventoryOperationDataContext()
        const {
        return _secondaryOperations;
    }
    GameCore::DataContexts::Store::IAvatarInventoryOperationDataContext& AvatarInventoryOperationDataContext() const {
        return _avatarOperations;
    }
    GameCore::DataContexts::Store::IShipInventoryOperationDataContext& ShipInventoryOperationDataContext() const {
        return _shipOperations;
    }
    // Inside this class the name means this method and hides the GameLayer class
    // DailyRewardsDataContext; the return type is the interface, written in full.
    GameCore::DataContexts::Rewards::IDailyRewardsDataContext& DailyRewardsDataContext() const { return _dailyRewards; }
    GameCore::DataContexts::ILeaderBoardDataContext& LeaderBoardDataContext() const override { return _leaderBoards; }
    GameCore::DataContexts::IFriendsDataContext& FriendsDataContext() const { return _friends; }

private:
    std::string ContextNamePath() const override { return "DATA_CONTEXT/GENERAL_NAME"; }
    void OnReset() override;
    // The root has no data of its own to fetch; its contexts are loaded through the list given to
    // the base. The co_return makes this a coroutine: with an empty body the function would end
    // without returning a Routine, which is undefined behaviour.
    Engine::Routine OnInitializeProcess() override { co_return; }

    // As references, these are bound once and cannot be replaced. A reset works on the same
    // objects, so a reference taken from a getter stays valid after it. The fields are initialised
    // in the order written here, whatever the constructor's list says; keep the two alike, or
    // compilers may warn.
    GameCore::DataContexts::IAuthorizationDataContext& _authorization;
    GameCore::DataContexts::Items::UserItems::IBalanceValuesDataContext& _balanceValues;
    GameCore::DataContexts::IUserDataContext& _user;
    GameCore::Network::Sessions::Interfaces::INetworkDataContext& _network;
    GameCore::DataContexts::ISecurityDataContext& _security;
    GameCore::DataContexts::Store::IPremiumProductCatalogContext& _premiumCatalog;
    GameCore::DataContexts::Store::IAvatarProductCatalogContext& _avatarCatalog;
    GameCore::DataContexts::Store::IPaletteProductCatalogContext& _paletteCatalog;
    GameCore::DataContexts::Store::IShipProductCatalogContext& _shipCatalog;
    GameCore::DataContexts::Store::IPrimaryWeaponsProductCatalogContext& _primaryCatalog;
    GameCore::DataContexts::Store::ISecondaryWeaponsProductCatalogContext& _secondaryCatalog;
    GameCore::DataContexts::Store::IInAppDataContext& _inApp;
    GameCore::DataContexts::Store::IInventoryMoneyDataContext& _money;
    GameCore::DataContexts::Items::IColorPaletteDataContext& _palettes;
    GameCore::DataContexts::Items::IItemsDataContext& _items;
    GameCore::DataContexts::Store::IPrimaryInventoryOperationDataContext& _primaryOperations;
    GameCore::DataContexts::Store::ISecondaryInventoryOperationDataContext& _secondaryOperations;
    GameCore::DataContexts::Store::IAvatarInventoryOperationDataContext& _avatarOperations;
    GameCore::DataContexts::Store::IShipInventoryOperationDataContext& _shipOperations;
    GameCore::DataContexts::Rewards::IDailyRewardsDataContext& _dailyRewards;
    GameCore::DataContexts::ILeaderBoardDataContext& _leaderBoards;
    GameCore::DataContexts::IFriendsDataContext& _friends;
};

}
