/*
 * Tells the container which class stands behind each data contract, so that contexts can take one
 * another by interface in their constructors. InstallBindings covers the root and the account,
 * item, reward and social contexts, then hands the shop to BindStore. A class that serves several
 * contracts gets one Bind with all of them listed.
 */
#include "game/data/installer/data_contexts_installer.h"

#include "game/data/account/authorization_data_context.h"
#include "game/data/account/relay_network_data_context.h"
#include "game/data/account/security_data_context.h"
#include "game/data/account/user_data_context.h"
#include "game/data/items/item_data_context.h"
#include "game/data/rewards/color_palette_data_context.h"
#include "game/data/rewards/daily_rewards_data_context.h"
#include "game/data/root_data_context.h"
#include "game/data/social/friends_data_context.h"
#include "game/data/social/leader_board_data_context.h"
#include "game/data/store/balance_values_data_context.h"
#include "game/data/store/in_app_data_context.h"
#include "game/data/store/inventory_analytics_manager.h"
#include "game/data/store/inventory_money_data_context.h"
#include "game/data/store/inventory_operation_contexts.h"
#include "game/data/store/product_catalog_contexts.h"
#include "platform/di/container.h"

namespace GameLayer::DataContexts {

using namespace GameCore::DataContexts;

namespace {

// Binds a catalog under three contracts: its CatalogBase, the generic catalog of its product type,
// and its own interface. The first is read from the context and the product type from the
// contract, so a new catalog must declare `CatalogBase` and its contract `Product`, or this does
// not compile.
template <class TContext, class TContract>
void BindProductCatalog(Di::Container& container) {
    // The word `template` is required: the type before the dot depends on TContext, and without it
    // the `<` after As would be parsed as a comparison.
    container.Bind<TContext>()
        .template As<typename TContext::CatalogBase, Store::IProductCatalogDataContext<typename TContract::Product>,
                     TContract>();
}

void BindStore(Di::Container& container) {
    using namespace Store;
    BindProductCatalog<PremiumProductCatalogContext, IPremiumProductCatalogContext>(container);
    BindProductCatalog<AvatarProductCatalogContext, IAvatarProductCatalogContext>(container);
    BindProductCatalog<PaletteProductCatalogContext, IPaletteProductCatalogContext>(container);
    BindProductCatalog<ShipProductCatalogContext, IShipProductCatalogContext>(container);
    BindProductCatalog<PrimaryWeaponsProductCatalogContext, IPrimaryWeaponsProductCatalogContext>(container);
    BindProductCatalog<SecondaryWeaponsProductCatalogContext, ISecondaryWeaponsProductCatalogContext>(container);
    // Unlike the other store contexts, this one is also bound to the container's life-cycle
    // contracts, IInitializable and IDisposable.
    container.Bind<InAppDataContext>().As<DataContextBase, IInAppDataContext, Di::IInitializable, Di::IDisposable>();
    container.Bind<InventoryMoneyDataContext>().As<IInventoryMoneyDataContext>();
    // There is one operation contract for each kind of goods, so a consumer chooses the kind by
    // the interface it asks for.
    container.Bind<PrimaryInventoryOperationDataContext>().As<IPrimaryInventoryOperationDataContext>();
    container.Bind<SecondaryInventoryOperationDataContext>().As<ISecondaryInventoryOperationDataContext>();
    container.Bind<AvatarInventoryOperationDataContext>().As<IAvatarInventoryOperationDataContext>();
    container.Bind<ShipInventoryOperationDataContext>().As<IShipInventoryOperationDataContext>();
}

}

void DataContextsInstaller::InstallBindings(Di::Container& container) {
    // Its one contract is IDisposable, so no data contract leads to it; hence AtOnce rather than
    // waiting for a consumer to ask.
    container.Bind<Analytics::InventoryAnalyticsManager>().As<Di::IDisposable>().AtOnce();
    container.Bind<RelayNetworkDataContext>().Only<GameCore::Network::Sessions::Interfaces::INetworkDataContext>();
    container.Bind<DataContext>().As<IRootDataContext, IRootStoreDataContext>().AtOnce();
    // Login, server time and session are three views of one class, so they belong in one Bind;
    // separate ones could split their state over several objects.
    container.Bind<AuthorizationDataContext>()
        .As<IAuthorizationDataContext, IServerTimeDataContext, IUserSessionDataContext>();
    container.Bind<UserDataContext>().As<IUserDataContext>();
    container.Bind<BalanceValuesDataContext>().As<Items::UserItems::IBalanceValuesDataContext>();
    container.Bind<FriendsDataContext>().As<IFriendsDataContext>();
    // Equipment, purchases, colours and the starter kit all work on the same items, which is why
    // these eight contracts share one Bind. The class also takes the resources context and backend
    // providers, which this installer does not bind.
    container.Bind<ItemDataContext>()
        .As<Items::ItemsDataContextBase, Items::IItemsDataContext, Items::IEquipmentDataContext,
            Items::IEquipmentDataProvider, Items::ITransitionDataContext, Items::IColoredDataContext,
            Items::IFirstEnterItemsContext, Items::IEquipmentContainerProvider>();
    container.Bind<ColorPaletteDataContext>().As<Items::IColorPaletteDataContext>();
    container.Bind<DailyRewardsDataContext>().As<Rewards::IDailyRewardsDataContext>();
    container.Bind<LeaderBoardDataContext>().As<ILeaderBoardDataContext>();
    container.Bind<SecurityDataContext>().As<ISecurityDataContext, ISecurityVerificationProvider>();
    BindStore(container);
}

}
