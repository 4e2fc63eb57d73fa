/*
 * Ties the backend's contracts to the classes that fulfil them. A single cloud manager stands
 * behind sign-in, player data, catalog, inventory, store validation, friends and statistics, so
 * those contracts work on one shared state. The product catalog, the virtual store and in-app
 * purchases have managers of their own. Analytics is bound through a helper in which one decorated
 * object serves several narrow interfaces.
 */
#include "game/backend/backend_installer.h"

#include "game/backend/catalog_managers.h"
#include "game/backend/cloud/game_cloud_manager.h"
#include "game/backend/services/analytics/game_analytics_decorator.h"
#include "game/backend/services/analytics/game_analytics_provider.h"
#include "game/backend/services/in_app/in_app_manager.h"
#include "platform/base/random.h"
#include "platform/di/container.h"

namespace GameCore::Backend {
namespace {

// The order is bind, decorate, alias. The aliases lead to IGameAnalytics, so an event sent through
// a narrow interface passes the decorator as well.
void BindAnalytics(Di::Container& container) {
    using namespace Analytics::EventsInterfaces;
    container.Bind<Analytics::Initializer::GameAnalyticsInitializer>().As<Di::IInitializable, Di::IDisposable>();
    container.Bind<GameLayer::Analytics::GameAnalyticsIntegration::GameAnalyticsProvider>()
        .As<IGameAnalytics, Di::ITickable>();
    // Wraps the IGameAnalytics contract alone; ITickable still leads to the provider itself.
    container.Decorate<IGameAnalytics, Analytics::GameAnalyticsDecorator>();
    // A further narrow interface needs an alias here, and IGameAnalytics has to derive from it.
    container.BindAlias<IUiAnalytics, IGameAnalytics>();
    container.BindAlias<ISettingsAnalytics, IGameAnalytics>();
    container.BindAlias<IPurchaseAnalytics, IGameAnalytics>();
    container.BindAlias<IInventoryAnalytics, IGameAnalytics>();
    container.BindAlias<IAccountAnalytics, IGameAnalytics>();
    container.BindAlias<ISessionAnalytics, IGameAnalytics>();
    container.BindAlias<ISocialAnalytics, IGameAnalytics>();
    container.BindAlias<IAdAnalytics, IGameAnalytics>();
}

}

void BackendInstaller::InstallBindings(Di::Container& container) {
    // Under an identifier that nobody knows, so that it is reached only through its contracts.
    container.Bind<GameCloudIntegration::GameCloudManager>()
        .WithId(Engine::NewGuid())
        .As<Account::IBackendAuthorizationProvider, Account::IBackendDataLoadProvider,
            Account::IBackendImportAccountProvider, Account::IBackendLanguageProvider,
            Account::IBackendPlayerInfoProvider, Account::IBackendRelayProvider, Account::IBackendResponseProvider,
            Account::IBackendSearchingProvider>()
        .As<Catalog::IBackendCatalogProvider, Catalog::IBackendColorProvider, Catalog::IBackendPlayersProvider,
            Catalog::IBackendRewardsProvider, Inventory::IBackendInventoryProvider, Store::IBackendStoreProvider,
            Store::IBackendValidationProvider>()
        .As<Friends::IBackendFriendsProvider, GameStatistics::Interfaces::IBackendLeaderBoardProvider,
            GameStatistics::Interfaces::IBackendPlayerStatisticsProvider>();
    // One manager serves both contracts, so products and currencies come from the same catalog
    // object.
    container.Bind<Catalog::BackendProductsCatalogManager>()
        .As<Catalog::IBackendProductsCatalogProvider, Catalog::IBackendCurrencyCatalogProvider>();
    container.Bind<Store::BackendVirtualStoreManager>().As<Store::IBackendVirtualStoreManager>();
    // The object that hears from the store as IStoreListener is the one that the game calls as
    // IInAppManager, which lets it match results to purchases.
    container.Bind<InAppSystem::InAppManager>().As<Online::IStoreListener, InAppSystem::IInAppManager>();
    BindAnalytics(container);
}

}
