/*
 * Registers the services of one played map in a dependency container, mostly by joining an
 * interface of the GameCore layer, often a template closed over GameEntity, to the class that
 * implements it. One entry method calls a method for each area of the game, and these only
 * register: the single lookup written here sits inside a getter and runs when somebody asks. Some
 * services are not made for the map but borrowed from the session through such getters. Lifecycle
 * interfaces such as IInitializable, ITickable and IDisposable are listed beside a service's own,
 * so a class that gains such a hook needs its list changed here too.
 */
#include "game/app/match/game_play_installer.h"

#include "game/ecs/entities/dynamic_objects/dynamic_manager.h"
#include "game/ecs/entities/factory/game_entity_factory.h"
#include "game/ecs/entities/factory/network_factory.h"
#include "game/ecs/entities/registry/game_entities_registry.h"
#include "game/ecs/entities/registry/network_registry.h"
#include "game/ecs/entities/replication/entity_state_groups_manager.h"
#include "game/ecs/entities/scene_objects/scene_object_manager.h"
#include "game/ecs/entities/shooting/shooting_manager.h"
#include "game/ecs/entities/users/avatar_creator.h"
#include "game/ecs/entities/users/game_entity_controller.h"
#include "game/ecs/entities/users/user_entities_manager.h"
#include "game/ecs/entities/views/physics/character_physics.h"
#include "game/ecs/model/input/input_context.h"
#include "game/ecs/model/systems/container_entity_extension.h"
#include "game/ecs/model/systems/features.h"
#include "game/ecs/systems/game_entity_system_installer.h"
#include "game/gameplay/bots/brain/ai_manager.h"
#include "game/gameplay/bots/brain/brain_provider.h"
#include "game/gameplay/bots/brain/simple_ai_brain.h"
#include "game/gameplay/combat/damage/damage_manager.h"
#include "game/gameplay/combat/damage/local_hit_effects_manager.h"
#include "game/gameplay/combat/interaction/interaction_manager.h"
#include "game/gameplay/combat/inventory/equipment_entity_manager.h"
#include "game/gameplay/combat/inventory/inventory_manager.h"
#include "game/gameplay/modes/controllers/controller_factories.h"
#include "game/gameplay/modes/deaths/game_death_registry_manager.h"
#include "game/gameplay/modes/deaths/game_entity_death_registry.h"
#include "game/gameplay/modes/objectives/capture_point_manager.h"
#include "game/gameplay/modes/preloading/resources_preload_manager.h"
#include "game/gameplay/modes/rules/game_mode_rules.h"
#include "game/gameplay/modes/sessions/game_manager.h"
#include "game/gameplay/modes/sessions/game_result_holder.h"
#include "game/gameplay/modes/sessions/game_services.h"
#include "game/gameplay/modes/sessions/i_lobby_manager.h"
#include "game/gameplay/modes/statistics/game_statistics.h"
#include "game/network/session/network_id_allocator.h"
#include "game/presentation/camera/game_camera.h"
#include "game/presentation/camera/screen_rect_entity_calculator.h"
#include "game/presentation/decal_manager.h"
#include "game/presentation/entity_highlight_manager.h"
#include "game/ui/hud/signs/sign_manager.h"
#include "game/ui/hud/widgets/drag_controller.h"

namespace GameLayer {

using Di::IDisposable;
using Di::IInitializable;

namespace {

// The service belongs to the session, and outlives the map.
template <class T>
void BindOfSession(Di::Container& container,
                   T& (GameCore::Network::Sessions::Interfaces::ISessionController::*service)() const) {
    // The lookup happens when T is asked for, not while installing, so the session controller only
    // has to be resolvable by then, from the container that asks. The getter hands on a reference
    // to the session's own object. T is deduced from the accessor's return type, which is why the
    // calls below name no service type; the accessor has to be const and return a reference.
    container.BindGetter<T>([service](Di::Container& asked) -> T& {
        return (asked.Resolve<GameCore::Network::Sessions::Interfaces::ISessionController>().*service)();
    });
}

}

// A new group of bindings takes effect only once it is called from here. BindGameFactories is
// absent because BindEntities calls it.
void GamePlayInstaller::InstallBindings(Di::Container& container) {
    BindUtils(container);
    BindAi(container);
    BindEntities(container);
    BindLogic(container);
    BindNetworking(container);
    BindItemSystems(container);
    BindGameCamera(container);
    BindDragController(container);
    SceneObjectManagerProvider(container);
}

void GamePlayInstaller::BindUtils(Di::Container& container) {
    // IInitializable is the one interface named, so code that wants the pool itself has to ask for
    // the class.
    container.Bind<GameCore::Entities::Characters::Physic::CharacterHitBoxPool>().As<IInitializable>();
    // IDisposable is listed but IInitializable is not: preloading has to be started by a caller
    // through IResourcesPreloadManager.
    container.Bind<GameModes::Utils::ResourcesPreloadManager>()
        .As<GameCore::SessionModes::Implementation::ItemLoader::IResourcesPreloadManager, IDisposable>();
}

void GamePlayInstaller::BindAi(Di::Container& container) {
    using namespace GameCore::Ai;
    container.Bind<Impl::AiManager<GameEntity>>().Only<IAiManager<GameEntity>>();
    // Brains come from a factory that takes AiBrainArguments, while the manager and the provider
    // around it are plain bindings. This is the only place in the installer that names
    // SimpleAiBrain, so a different brain for IAiBrain is chosen here.
    container.BindFactory<IAiBrain<GameEntity>, GameLayer::Ai::SimpleAiBrain, AiBrainArguments>();
    container.Bind<Impl::BrainProvider<GameEntity>>().Only<IBrainProvider<GameEntity>>();
}

void GamePlayInstaller::BindEntities(Di::Container& container) {
    using namespace GameCore::Ecsara::SystemsExtension::Features;
    // The four features and two contexts go through ContainerEntityExtension instead of
    // `container.Bind`, so how they are registered is decided there. A new feature or context
    // belongs in this list, in the same form.
    ContainerEntityExtension::BindFeature<FixedTimeFeature>(container);
    ContainerEntityExtension::BindFeature<UpdateFeature>(container);
    ContainerEntityExtension::BindFeature<LateUpdateFeature>(container);
    ContainerEntityExtension::BindFeature<LateFixedUpdateFeature>(container);
    ContainerEntityExtension::BindContext<GameContext>(container);
    ContainerEntityExtension::BindContext<InputContext>(container);
    BindGameFactories(container);
    container.Install<::Entities::EntitySystems::GameEntitySystemInstaller>();
    // All five interfaces are lifecycle hooks and none is a service of the game's own. Dropping
    // one, say IFixedTickable, would still compile but leave that phase without its registration.
    container.Bind<GameModes::GameServices>()
        .As<IInitializable, Di::ITickable, Di::IFixedTickable, Di::ILateTickable, IDisposable>();
}

void GamePlayInstaller::BindGameFactories(Di::Container& container) {
    using namespace GameCore::Entities::Network::Factories;
    container.Bind<NetworkFactory>().As<INetworkFactory>().AtOnce();
    container.Bind<Registry::NetworkRegistry>().As<Registry::INetworkRegistry>().AtOnce();
    // IFactoryController carries no entity type, so code that does not know GameEntity can hold
    // the factory through it, while typed code uses IEntityFactory. The registry below is split in
    // the same way between a typed interface and an untyped controller.
    container.Bind<GameLayer::Network::Factories::GameEntityFactory>()
        .As<IFactoryController, IEntityFactory<GameEntity>>();
    container.Bind<GameLayer::Network::Factories::GameEntitiesRegistry>()
        .As<Registry::IEntityRegistry<GameEntity>, Registry::IEntityFactoryRegistryController>();
}

void GamePlayInstaller::BindLogic(Di::Container& container) {
    namespace Statistics = GameCore::CommonGameStatistics::GameStatistics;
    namespace Rules = GameCore::SessionModes::Game::GameModeRules;
    namespace Core = GameCore::Entities;

    container.Bind<Statistics::Implementation::GameStatistics>().As<Statistics::IGameStatistics>();
    container.Bind<Rules::RulesManager>().As<Rules::IRulesManager>();
    // The installer is a template over the entity type. The controller and the creator bound next
    // are for the same GameEntity, and the three have to agree on it.
    container.Install<Core::Management::EntitiesManagementInstaller<GameEntity>>();
    container.Bind<GameEntities::Avatars::GameEntityController>()
        .Only<Core::Management::IEntityController<GameEntity>>();
    container.Bind<GameEntities::Avatars::AvatarCreator>().Only<Core::Management::IEntityCreator<GameEntity>>();
    container.Bind<DynamicObjects::DynamicManager>().As<Core::DynamicObjects::IDynamicManager<GameEntity>>();
    container.Bind<UserInterface::GameHud::SignManager>()
        .Only<GameCore::UserInterfaceFramework::UserControls::UiSign::ISignManager<GameEntity>>();
    container.Bind<HighlightsManagement::EntityHighlightManager>()
        .As<GameCore::HighlightsManagement::IHighlightManager<GameEntity>>();
    container.Bind<Interaction::InteractionManager>()
        .As<GameCore::InteractionSystem::InteractionManagerBase<GameEntity>>();
    // No interface is named for the health and shield managers, so their users depend on the
    // classes themselves.
    container.Bind<GameEntities::HealthManagement::HealthManager>();
    container.Bind<GameEntities::ShieldsManagement::ShieldsManager>();
    // Two levels of death records: this one is typed on the entity, while the manager below is
    // reached through an untyped interface and also takes part in initialization and disposal.
    container.Bind<GameModes::GameEntityDeathRegistry>().Only<Core::LifeCircle::IEntityDeathRegistry<GameEntity>>();
    container.Bind<GameModes::GameDeathRegistryManager>()
        .As<IDisposable, Core::LifeCircle::IGameDeathRegistryManager, IInitializable>();
    container.Bind<GameObjectiveSystem::CapturePointManager>()
        .As<GameCore::GameObjectivesSystem::ICapturePointManager<GameEntity>>();
    // One class stands behind two roles, so code that only follows damage events can depend on
    // IDamageEventsProvider without seeing the whole manager.
    container.Bind<DamageManagement::DamageManager>()
        .As<GameCore::DamageManagement::IDamageManager<GameEntity>,
            GameCore::DamageManagement::IDamageEventsProvider<GameEntity>, IInitializable, IDisposable>();
    container.Bind<Core::Shooting::ShootingManager>().As<Core::Shooting::IShootingManager>();
    // Only lifecycle interfaces are named, so no other service has to ask for these effects by an
    // interface of their own. Without this line nothing here would mention them, and no compile
    // error would tell.
    container.Bind<DamageManagement::LocalHitEffectsManager>().As<IInitializable, IDisposable>();
    // With IDisposable as its only interface, the cleanup has its hook at the end of the
    // container's life and none at the start.
    container.Bind<Statistics::Implementation::StatisticsCleanupManager>().As<IDisposable>();
    container.Bind<GameCore::DecalSystem::Impl::DecalManager>()
        .As<GameCore::DecalSystem::IDecalManager, IInitializable>();
}

void GamePlayInstaller::BindNetworking(Di::Container& container) {
    namespace Modes = GameCore::SessionModes;
    using GameCore::Network::Sessions::Interfaces::ISessionController;
    // The services that watch the game's state need its state machines to exist.
    constexpr int BeforeTheOthers = -1000;

    // These two are handed over as templates with no entity type filled in, unlike the bindings
    // closed over GameEntity elsewhere. The lifetime is spelled out as Single for both.
    container.BindGeneric<GameCore::Entities::Network::EntityStateGroupsManager>(Di::Lifetime::Single);
    container.BindGeneric<GameCore::Entities::Network::Snapshots::SnapshotManager>(Di::Lifetime::Single);
    // GameManager is itself IInitializable, like several services bound above, and those give no
    // order of their own. The explicit -1000 is what puts it ahead of them, so it must stay below
    // any order given to a service that watches the game's state.
    container.Bind<Modes::Implementation::Game::GameManager>()
        .As<Modes::Game::Interfaces::IGameManager, Di::ILateTickable, IInitializable, IDisposable>()
        .ExecutionOrder(BeforeTheOthers);
    container.Bind<Modes::Implementation::Game::GameResultHolder>()
        .As<Modes::Game::Interfaces::IGameResultHolder, Modes::Game::Interfaces::IGameResult>();
    // These five are reached through the session controller, which this installer does not bind.
    // Replacing one with a plain Bind would name a class for the container to make, instead of the
    // object that the session already holds.
    BindOfSession(container, &ISessionController::IdAllocator);
    BindOfSession(container, &ISessionController::LobbyManager);
    BindOfSession(container, &ISessionController::NetworkChannel);
    BindOfSession(container, &ISessionController::NetworkChannelRaw);
    BindOfSession(container, &ISessionController::NetworkTimeManager);
    container.Bind<Modes::Game::GameControllerFactory>();
}

void GamePlayInstaller::BindItemSystems(Di::Container& container) {
    using namespace GameCore::EquipmentSystem;
    // The inventory and the equipment are served by the same class. IEquipmentManager is listed in
    // two forms, with and without EquipmentType, so that code can ask for either one.
    container.Bind<InventorySystem::InventoryManager<EquipmentType>>()
        .As<GameCore::InventorySystem::IInventoryManager<GameEntity>, IEquipmentManager<GameEntity>,
            IEquipmentManager<GameEntity, EquipmentType>>();
    container.Bind<InventorySystem::EquipmentEntityManager>();
}

void GamePlayInstaller::BindGameCamera(Di::Container& container) {
    using namespace GameCore::Cameras;
    container.Bind<GameCamera>().As<Interfaces::IGameCamera, IInitializable>();
    container.Bind<Utils::UiRectUtils>().Only<Utils::IUiRectUtils>();
    // Both the abstract base and the interface are listed, so a user may ask for either. The late
    // tick is its only per-frame hook here.
    container.Bind<GameCameras::Utils::ScreenRectEntityCalculator>()
        .As<IInitializable, IDisposable, Di::ILateTickable, Utils::ScreenRectCalculatorBase<GameEntity>,
            Utils::IScreenRectCalculator<GameEntity>>()
        .AtOnce();
}

void GamePlayInstaller::BindDragController(Di::Container& container) {
    using namespace GameCore::DragSystem;
    // Listeners are found through an interface without an entity type, the dragged data through
    // one typed on GameEntity.
    container.Bind<UserInterface::UIControls::DragController>()
        .As<IDraggableListenerProvider, IDraggableDataContextProvider<GameEntity>, IDisposable>();
}

// Despite its name this returns nothing: it binds, like the other methods, and has to be called
// from InstallBindings.
void GamePlayInstaller::SceneObjectManagerProvider(Di::Container& container) {
    container.Bind<GameCore::SceneObjects::SceneObjectManager>().As<GameCore::SceneObjects::ISceneObjectManager>();
}

}
