/*
 * Fills the project's container through free functions that each cover one area of the game.
 * InstallBindings calls them, together with several installers, in a fixed sequence. No service is
 * used here: objects meet through the interfaces they are bound under, and those bound as
 * IInitializable, ITickable or IDisposable also take part in the container's start-up, frame or
 * shutdown. Sequence therefore matters twice, between the functions and inside each one, and
 * moving a binding can change what is ready when some Initialize runs. The item catalogues are the
 * one ready object handed in; the rest is named by type.
 */
#include "game/app/project/game_installer.h"

#include "game/app/project/background_game_manager.h"
#include "game/app/scene_loading/scene_loader.h"
#include "game/backend/backend_installer.h"
#include "game/backend/cloud/game_cloud_user_data_system.h"
#include "game/backend/services/ads/ads_manager.h"
#include "game/backend/services/google_play_services_manager.h"
#include "game/backend/services/push_hub_manager.h"
#include "game/console/developer_console_installer.h"
#include "game/console/meterly_commands_registrator.h"
#include "game/core/config/config.h"
#include "game/core/flow/utilities_installer.h"
#include "game/data/installer/data_contexts_installer.h"
#include "game/ecs/entities/replication/static_net_state_cache.h"
#include "game/ecs/entities/views/factory/configurable_view.h"
#include "game/ecs/entities/views/factory/view_factory.h"
#include "game/gameplay/combat/items/infos/item_catalogs.h"
#include "game/gameplay/modes/assessment/game_assessment_manager.h"
#include "game/gameplay/modes/controllers/mode_factories.h"
#include "game/gameplay/modes/sessions/session_mode_registry.h"
#include "game/gameplay/modes/statistics/game_statistics.h"
#include "game/network/core/color_slots.h"
#include "game/network/room/installers.h"
#include "game/network/session/session_data_context_impl.h"
#include "game/presentation/audio/audio_listener_controller.h"
#include "game/presentation/audio/audio_manager.h"
#include "game/presentation/audio/background_audion_manager.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "game/presentation/previews/preview_manager.h"
#include "game/settings/data/resource_manager.h"
#include "game/settings/data/version/project_version_database.h"
#include "game/settings/data/version/project_version_provider.h"
#include "game/settings/local/battery_device_manager.h"
#include "game/settings/local/binary_save_manager.h"
#include "game/settings/local/game_settings_manager.h"
#include "game/settings/local/images/image_manager.h"
#include "game/ui/menu/backdrop/composition_controller.h"
#include "game/ui/menu/blinds/blinds.h"
#include "game/ui/menu/messages/msg_box_manager.h"
#include "game/ui/menu/messages/popup_manager.h"
#include "game/ui/routes/controls/device_keyboard_manager.h"
#include "game/ui/routes/managers/main_ui_manager.h"
#include "game/ui/shop/rewards/battery_movement.h"
#include "platform/assets/registry.h"

namespace GameLayer {

// Services are initialised and ticked in the order in which they are bound.
namespace {

namespace Core = GameCore;
using Di::IDisposable;
using Di::IInitializable;
using Di::ITickable;

void BindResources(Di::Container& container) {
    using namespace Core::DataContexts::ResourceManagement;
    container.Bind<ResourcesDataContext>().As<IResourcesDataContext>();
    // A network type bound outside BindNetwork. It names no lifecycle interface, so its place has
    // no effect on the start-up order.
    container.Bind<Core::Network::Implementation::ColorSlotManager>()
        .Only<Core::Network::Interfaces::IColorSlotManager>();
}

void UtilityBind(Di::Container& container) {
    using namespace Core::UserInterfaceFramework::SceneComposition::Interfaces;
    // IDebugEntry is the only contract named, so this class is there for the console and not for
    // game code to call.
    container.Bind<Utils::MeterlyCommandsRegistrator>().Only<Core::GameConsole::IDebugEntry>();
    // One class answers both contracts, so holding a composition and managing it work on the same
    // state.
    container.Bind<UserInterface::SceneComposition::CompositionManager>()
        .Only<ICompositionHolder, ICompositionManager>();
}

void BindAds(Di::Container& container) {
    // InstallBindings binds ads before the game managers, so AdsManager is initialised ahead of
    // BackgroundGameManager and the settings.
    container.Bind<Core::Ads::AdsManager>().As<Core::Ads::IAdsManager, IInitializable, IDisposable>();
}

void BindNetwork(Di::Container& container) {
    using namespace Core::Network::Sessions::Interfaces;
    using Core::SessionModes::Game::Interfaces::IGameControllerFactoryChain;
    using Core::SessionModes::Lobby::Interfaces::ILobbyControllerFactoryChain;

    // Lobby and game share this one context class: what the lobby contract writes can be read
    // through the game contract.
    container.Bind<Core::Network::Sessions::Implementation::SessionDataContext>()
        .As<ISessionLobbyContext, IGameSessionDataContext>();
    // The general contract leads to the lobby one instead of getting a binding of its own. A
    // second binding could give its callers another object with separate session data.
    container.BindAlias<ISessionDataContext, ISessionLobbyContext>();
    container.Bind<::Entities::Synchronizers::StaticNetStateCache>().Only<Core::Entities::Network::IStateCache>();
    // The session installer is bound as a service here, not run with Install like the installers
    // in InstallBindings. Its own bindings stay out of the project's container until somebody
    // resolves ISessionInstaller and uses it.
    container.Bind<Core::Installers::Network::Session::CommonSessionInstaller>()
        .Only<Core::Network::Interfaces::ISessionInstaller>();

    // Four classes share the lobby contract and the next four share the game contract, so a
    // consumer has to take each group as a set. Every kind appears in both groups:
    // DeathMatchLobbyFactory, for example, is matched by DeathMatchGameFactory. Keep the pairs
    // complete when adding or removing one.
    container.Bind<Network::SimpleLobbyFactory>().Only<ILobbyControllerFactoryChain>();
    container.Bind<Network::DeathMatch::DeathMatchLobbyFactory>().Only<ILobbyControllerFactoryChain>();
    container.Bind<Network::TeamDeathMatch::TeamDeathMatchLobbyFactory>().Only<ILobbyControllerFactoryChain>();
    container.Bind<Network::CapturePoint::CapturePointLobbyFactory>().Only<ILobbyControllerFactoryChain>();
    container.Bind<Network::SimpleGameFactory>().Only<IGameControllerFactoryChain>();
    container.Bind<Network::DeathMatch::DeathMatchGameFactory>().Only<IGameControllerFactoryChain>();
    container.Bind<Network::TeamDeathMatch::TeamDeathMatchGameFactory>().Only<IGameControllerFactoryChain>();
    container.Bind<Network::CapturePoint::CapturePointGameFactory>().Only<IGameControllerFactoryChain>();
    container.Bind<Core::SessionModes::Implementation::SessionModeRegistry>()
        .Only<Core::SessionModes::Game::Interfaces::ISessionModeRegistry>();
}

void BindGameManager(Di::Container& container) {
    using namespace Core::GooglePlayServicesIntegration;
    // It has only lifecycle contracts, since it reacts to events and is not called by other
    // services. It takes IMsgBoxManager in its constructor, but MsgBoxManager is bound later, in
    // BindUserInterface. Its Initialize therefore runs before that manager's, and must not count
    // on message boxes being ready.
    container.Bind<BackgroundGameManager>().As<IInitializable, IDisposable>().AtOnce();
    // Bound ahead of the two managers below, so settings are initialised before push messages and
    // Google Play services.
    container.Bind<GameSettings::GameSettingsManager>()
        .As<Core::GameSettings::IGameSettingsManager, Core::GameSettings::IGameSettings, IInitializable>();
    container.Bind<Core::PushHub::PushHubManager>().As<IInitializable, Core::PushHub::INotificationEventProvider>();
    container.Bind<GooglePlayServicesManager>().As<IGooglePlayServicesManager, IInitializable>();
}

// The call sits between the game managers and the data contexts, which fixes where the backend's
// services fall in the start-up order.
void GameBackendBind(Di::Container& container) { container.Install<Core::Backend::BackendInstaller>(); }

void BindDataContexts(Di::Container& container, Core::InventorySystem::ItemCatalogs& itemCatalogs) {
    using Core::CommonGameStatistics::IStatisticsManager;
    namespace Statistics = Core::CommonGameStatistics::GameStatistics;

    container.Install<DataContexts::DataContextsInstaller>();
    container.Bind<Core::Configuration::ConfigManager>().As<IInitializable>().AtOnce();
    // One generic binding serves every Config type that is asked for. PerRequest gives each
    // consumer an object of its own, so a change made to one Config object is not seen through
    // another.
    container.BindGeneric<Core::Configuration::Config>(Di::Lifetime::PerRequest);
    // Binds the existing asset object, so consumers share the catalogues that were set on the
    // installer.
    container.BindInstance(itemCatalogs);
    // The first template argument of IStatisticsManager tells the two statistics services apart:
    // int for teams here, UserId for users below. Code that asks for the generic contract must
    // name the right key type.
    container.Bind<Statistics::Implementation::TeamStatistics>()
        .As<Statistics::ITeamsStatisticsManager, IStatisticsManager<int, ::Common::GameStatisticKey>>();
    container.Bind<Statistics::Implementation::UserStatistics>()
        .As<Statistics::IUserStatisticsManager,
            IStatisticsManager<Core::Network::UserId, ::Common::GameStatisticKey>>();
}

void BindViewFactory(Di::Container& container) {
    using namespace Core::Entities::Views;
    // The strategy is found by the pooled type in its contract. It serves pools of EntityView; a
    // pool of another type needs its own binding.
    container.Bind<ConfigurableView::EntityViewConfigStrategy>()
        .As<Utility::Pooling::Distribution::IPoolInstanceStrategy<EntityView>>();
    container.Bind<GameEntities::Views::EntityViewFactory>().As<IEntityViewFactory, IInitializable>();
}

void BindPreviewManager(Di::Container& container) {
    container.Bind<PreviewHolder::PreviewManager>().Only<Core::PreviewSystem::IPreviewManager>();
}

void BindUserInterface(Di::Container& container) {
    using namespace UserInterface;
    using namespace Framework::UserControls::DeviceKeyboardManagement;
    using namespace Panels::BlurBackground;

    // The first ticking service bound in this file. AudioManager, ImageManager and
    // BatteryDeviceManager follow it in that order.
    container.Bind<DeviceKeyboardManager>().As<IDeviceKeyboardManager, ITickable>();
    container.Bind<Framework::Managers::MainUiManager>().Only<IMainUiManager>();
    // The binding is repeated in child containers, and a scene's container is by default a child
    // of the project's. SceneControllerBase::UiManager resolves IUiManager from the scene's
    // container, so a scene works with its own manager. MainUiManager above has no such copy and
    // stays with the project.
    container.Bind<Framework::Managers::UiManager>().Only<IUiManager, IDisposable>().CopyIntoChildren();
    container.Bind<LoaderScreenController>().As<IDisposable, ILoadProcess>().AtOnce();
    container.Bind<Panels::Messages::PopupManager>().As<IInitializable, IDisposable, IPopupManager>();
    container.Bind<Panels::Messages::MsgBoxManager>().As<IMsgBoxManager, IInitializable, IDisposable>();
    // The loader and the door managers share a base template. Each is bound under its own instance
    // of it, with its own presenter and interface, so asking for one base never yields the other.
    container.Bind<Panels::Loaders::UiLoaderManager>()
        .As<IUiLoaderManager, IInitializable, IDisposable,
            Panels::Loaders::UiBlindManagerBase<Panels::Loaders::LoaderPresenter, IUiLoaderManager>>();
    container.Bind<Panels::Loaders::UiDoorManager>()
        .As<IUiDoorManager, IInitializable, IDisposable,
            Panels::Loaders::UiBlindManagerBase<Panels::Loaders::LoadingPresenter, IUiDoorManager>>();
    container.Bind<Panels::Rewards::BatteryMovementController>()
        .As<Panels::Rewards::IBatteryMovementController, IInitializable, IDisposable>();
    // The three blur controllers follow one pattern: each lists its own base instance, its own
    // interface and both lifecycle contracts. A new variant needs all four, or it is left out of
    // initialisation or disposal.
    container.Bind<BlurBackSimpleController>()
        .As<BlurBackControllerBase<BlurBackSimplePresenter, IBlurBackSimpleController>, IBlurBackSimpleController,
            IInitializable, IDisposable>();
    container.Bind<BlurBackLongController>()
        .As<BlurBackControllerBase<BlurBackLongPresenter, IBlurBackLongController>, IBlurBackLongController,
            IInitializable, IDisposable>();
    container.Bind<BlurBackPopupController>()
        .As<BlurBackControllerBase<BlurBackPopupPresenter, IBlurBackPopupController>, IBlurBackPopupController,
            IInitializable, IDisposable>();
    container.Bind<GameAssessment::GameAssessmentManager>()
        .As<GameAssessment::IGameAssessmentManager, IDisposable, IInitializable>();
}

void BindAudioSystem(Di::Container& container) {
    using namespace AudioSystem;
    // Bound first in this function, so the mixer, player and clip providers are initialised before
    // the two managers below run their Initialize.
    container.Bind<AudioManager>()
        .As<Core::AudioSystem::Mixer::AudioManagerBase, IInitializable, ITickable, IAudioMixerProvider,
            IAudioPlayerProvider, Core::AudioSystem::IAudioClipsProvider>()
        .AtOnce();
    container.Bind<UiAudioManager>().As<IInitializable>();
    container.Bind<BackgroundAudionManager>().As<IInitializable>();
    container.Bind<Core::AudioSystem::AudioListenerController>()
        .As<Core::AudioSystem::IAudioListenerProvider>()
        .AtOnce();
}

void BindResourceManager(Di::Container& container) {
    // No interface is named, so code that needs this manager asks for the class itself.
    container.Bind<Core::ResourcesSystem::ResourceManager>().AtOnce();
}

// None of these five bindings names IInitializable or ITickable, so their place among the others
// does not affect start-up or frame order.
void BindSaveManager(Di::Container& container) {
    using namespace Core::DatabaseSystem;
    container.Bind<Core::SaveSystem::BinarySaveManager>().AtOnce();
    container.Bind<ProjectVersionProvider>()
        .As<IProjectVersionProvider, IProjectDataBaseProvider, DataBaseProvider,
            Core::SaveSystem::ISerializableSettings, ISocialMediaLinkProvider>();
    container.Bind<GameCloudIntegration::GameCloudUserDataSystem>().As<Core::SaveSystem::IUserDataSystem>();
    container.Bind<ProjectVersionDatabase>().As<ParentCommonDataBase>();
    // The base contract is built from the two types bound above: ProjectVersionDatabase, and
    // IProjectDataBaseProvider, which ProjectVersionProvider answers. Changing either type means
    // changing this contract too.
    container.Bind<ProjectInfoDatabaseManager>()
        .As<CommonDatabaseManagerBase<ProjectVersionDatabase, IProjectDataBaseProvider>>()
        .AtOnce();
}

void BindImageManager(Di::Container& container) {
    // It ticks and is disposed but has no Initialize, so any setup has to happen in its
    // constructor or on first use.
    container.Bind<Core::ImageSystem::ImageManager>().As<IDisposable, ITickable>();
}

void BindLanguageManager(Di::Container& container) {
    // Bound after the user interface and audio, so their Initialize methods run before this one.
    // They can hold the language manager by then, but not rely on what its Initialize sets up.
    container.Bind<Core::LanguageSystem::LanguageManager>()
        .As<Core::LanguageSystem::ILanguageManager, IInitializable, IDisposable>();
}

void BindBatteryDeviceManager(Di::Container& container) {
    container.Bind<Core::BatteryControlSystem::BatteryDeviceManager>().As<ITickable>();
}

}

// The calls below set the start-up order. Among the services bound in this file, it begins with
// AdsManager, BackgroundGameManager and GameSettingsManager, passes through the views, user
// interface and audio, and ends with LanguageManager. Before moving a call, check which Initialize
// methods change places.
void GameInstaller::InstallBindings(Di::Container& container) {
    BindResources(container);
    container.Install<Core::GameConsole::DeveloperConsoleInstaller>();
    container.Install<Core::Utilities::UtilitiesInstaller>();
    // Binds the scene loader, which BackgroundGameManager needs for its constructor.
    container.Install<Core::SceneControllers::SceneControllersInstaller>();
    container.Install<Core::Network::RelayIntegration::RelayIntegrationInstaller>();
    UtilityBind(container);
    BindAds(container);
    BindNetwork(container);
    BindGameManager(container);
    GameBackendBind(container);
    // The reference is taken here, so the stored catalogues field must be set before the installer
    // runs.
    BindDataContexts(container, *_itemCatalogs);
    BindViewFactory(container);
    BindPreviewManager(container);
    BindUserInterface(container);
    BindAudioSystem(container);
    BindResourceManager(container);
    BindSaveManager(container);
    BindImageManager(container);
    BindLanguageManager(container);
    BindBatteryDeviceManager(container);
}
REGISTER_TYPE(GameInstaller)

}
