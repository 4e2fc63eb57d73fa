/*
 * Builds the root from contexts made elsewhere and resets them. The constructor hands their
 * addresses to DataContextBase, whose list sets the load order, and keeps a reference to each for
 * the getters; OnReset walks a list of its own, in another order. A new context therefore has to
 * be added to the parameters, the base list, the fields and the reset list. The includes are
 * needed although Reset is all that is called here: turning a reference to a context into an
 * IDataContext pointer takes its full definition.
 */
#include "game/data/root_data_context.h"

#include "game/data/account/authorization_data_context.h"
#include "game/data/account/relay_network_data_context.h"
#include "game/data/account/security_data_context.h"
#include "game/data/account/user_data_context.h"
#include "game/data/items/i_items_data_context.h"
#include "game/data/rewards/color_palette_data_context.h"
#include "game/data/rewards/daily_rewards_data_context.h"
#include "game/data/social/friends_data_context.h"
#include "game/data/social/leader_board_data_context.h"
#include "game/data/store/balance_values_data_context.h"
#include "game/data/store/in_app_data_context.h"
#include "game/data/store/inventory_money_data_context.h"
#include "game/data/store/inventory_operation_contexts.h"
#include "game/data/store/product_catalog_contexts.h"

namespace GameLayer::DataContexts {

using namespace GameCore::DataContexts;

// The base is initialised before the fields, so its list has to take the addresses of the
// parameters; the fields are not bound yet at that point. The order of this list counts, not that
// of the parameters: shipCatalog comes before avatarCatalog as an argument, but after
// paletteCatalog in the list. One dependency shows in DailyRewardsDataContext, whose load waits
// for the items context, so `&items` has to stay ahead of `&dailyRewards`.
DataContext::DataContext(
    IAuthorizationDataContext& authorization, Items::UserItems::IBalanceValuesDataContext& balanceValues,
    IUserDataContext& user, GameCore::Network::Sessions::Interfaces::INetworkDataContext& network,
    ISecurityDataContext& security, Store::IPremiumProductCatalogContext& premiumCatalog,
    Store::IShipProductCatalogContext& shipCatalog, Store::IAvatarProductCatalogContext& avatarCatalog,
    Store::IPaletteProductCatalogContext& paletteCatalog, Store::IPrimaryWeaponsProductCatalogContext& primaryCatalog,
    Store::ISecondaryWeaponsProductCatalogContext& secondaryCatalog, Store::IInAppDataContext& inApp,
    Store::IInventoryMoneyDataContext& money, Items::IColorPaletteDataContext& palettes,
    Items::IItemsDataContext& items, Store::IPrimaryInventoryOperationDataContext& primaryOperations,
    Store::ISecondaryInventoryOperationDataContext& secondaryOperations,
    Store::IAvatarInventoryOperationDataContext& avatarOperations,
    Store::IShipInventoryOperationDataContext& shipOperations, Rewards::IDailyRewardsDataContext& dailyRewards,
    ILeaderBoardDataContext& leaderBoards, IFriendsDataContext& friends)
    : DataContextBase({&authorization,
                       &balanceValues,
                       &user,
                       &network,
                       &security,
                       &premiumCatalog,
                       &avatarCatalog,
                       &paletteCatalog,
                       &shipCatalog,
                       &primaryCatalog,
                       &secondaryCatalog,
                       &inApp,
                       &money,
                       &palettes,
                       &items,
                       &primaryOperations,
                       &secondaryOperations,
                       &avatarOperations,
                       &shipOperations,
                       &dailyRewards,
                       &leaderBoards,
                       &friends}),
      _authorization(authorization),
      _balanceValues(balanceValues),
      _user(user),
      _network(network),
      _security(security),
      _premiumCatalog(premiumCatalog),
      _avatarCatalog(avatarCatalog),
      _paletteCatalog(paletteCatalog),
      _shipCatalog(shipCatalog),
      _primaryCatalog(primaryCatalog),
      _secondaryCatalog(secondaryCatalog),
      _inApp(inApp),
      _money(money),
      _palettes(palettes),
      _items(items),
      _primaryOperations(primaryOperations),
      _secondaryOperations(secondaryOperations),
      _avatarOperations(avatarOperations),
      _shipOperations(shipOperations),
      _dailyRewards(dailyRewards),
      _leaderBoards(leaderBoards),
      _friends(friends) {}

// Names all 22 contexts that the constructor takes. One left out would not be reset by this
// method, and the compiler would not tell, as nothing links this list to the constructor's.
void DataContext::OnReset() {
    // IDataContext is the type that the contexts share, so one list can hold them all. The
    // pointers are taken from reference fields and so are never null.
    const std::initializer_list<IDataContext*> children{&_authorization,
                                                        &_items,
                                                        &_balanceValues,
                                                        &_leaderBoards,
                                                        &_premiumCatalog,
                                                        &_avatarCatalog,
                                                        &_paletteCatalog,
                                                        &_shipCatalog,
                                                        &_primaryCatalog,
                                                        &_secondaryCatalog,
                                                        &_money,
                                                        &_primaryOperations,
                                                        &_secondaryOperations,
                                                        &_avatarOperations,
                                                        &_shipOperations,
                                                        &_network,
                                                        &_security,
                                                        &_friends,
                                                        &_user,
                                                        &_inApp,
                                                        &_dailyRewards,
                                                        &_palettes};
    // The calls run one after another in the list's order; an exception from one would leave those
    // after it as they were.
    for (IDataContext* child : children) child->Reset();
}

}
