// Several players in one test, each with the real match world on top of its device: every system, the content, the room
// service, physics and the crowd. Only the screens are blank.
//
// A process has one physics world and one crowd. So each player's hit boxes get a layer of their own, and only the
// first player's crowd system is given any time.
#pragma once

#include "game/app/match/game_play_installer.h"
#include "game/data/session_equipment/i_session_equipment_context.h"
#include "game/ecs/entities/replication/static_net_state_cache.h"
#include "game/ecs/entities/views/factory/configurable_view.h"
#include "game/ecs/entities/views/factory/view_factory.h"
#include "game/ecs/entities/views/physics/character_physics.h"
#include "game/ecs/systems/system_helpers.h"
#include "game/ecs/systems/world/navigation_systems.h"
#include "game/gameplay/bots/navigation/nav_mesh_data.h"
#include "game/gameplay/bots/navigation/recast_manager.h"
#include "game/gameplay/combat/interaction/triggers/trigger_volumes.h"
#include "game/gameplay/combat/items/infos/item_catalogs.h"
#include "game/gameplay/modes/sessions/i_game_manager.h"
#include "game/gameplay/modes/spawning/spawn_manager.h"
#include "game/gameplay/modes/statistics/game_statistics.h"
#include "game/network/core/network_time_manager.h"
#include "game/presentation/audio/audio_listener_controller.h"
#include "game/presentation/audio/audio_manager.h"
#include "game/settings/local/game_settings_manager.h"
#include "game/ui/menu/drag/i_draggable_listener_provider.h"
#include "game/ui/routes/presenters/presenter_base.h"
#include "platform/assets/layers.h"
#include "platform/assets/scene_loading.h"
#include "tests/support/game/player_rig.h"

namespace Testing {

using Entities::EntitySystems::AllOf;
using Entities::EntitySystems::Kind;

// Gives every presenter request the same kind of empty presenter, whatever type or key is asked
// for. No presenter here needs a view, so RentView throws, and code that does reach for one shows
// up as an error instead of working on nothing.
class BlankScreens final : public GameCore::UserInterfaceFramework::Managers::IMainUiManager {
public:
    using PresenterBase = GameCore::UserInterfaceFramework::Presenter::PresenterBase;
    using ViewBase = GameCore::UserInterfaceFramework::Views::ViewBase;

    Engine::Rect CanvasRect() const override { return {}; }
    std::shared_ptr<PresenterBase> CreatePresenter(Di::Container&,
                                                   const GameCore::UserInterfaceFramework::Presenter::PresenterType&,
                                                   const std::string&) override {
        return std::make_shared<Blank>();
    }
    ViewBase& RentView(const std::string&) override { throw Engine::NotSupportedError(); }
    void ReturnView(ViewBase&) override {}

private:
    using DragModel = GameCore::DragSystem::IDraggableListenerProvider*;

    // It also fulfils the contract for a drag model, so code that hands a presenter such a model
    // finds a taker. The model is dropped.
    struct Blank final : PresenterBase, GameCore::UserInterfaceFramework::Presenter::IModelContract<DragModel> {
        void UseModel(const DragModel&) override {}
        std::string ViewKey() const override { return {}; }
    };
};

// A screen cover that never covers. It reports itself as not shown and in no state at all, and
// Show and Hide drop their callbacks uncalled, so nothing may wait for either to finish.
template <class TBlind>
class StuckBlind final : public TBlind {
public:
    bool IsShown() const override { return false; }
    bool IsInState(GameCore::UserInterfaceFramework::RouteManagement::Routes::RouteState) const override {
        return false;
    }
    void Show(Engine::Callback<>) override {}
    void Hide(Engine::Callback<>) override {}
};

// One player's match.
class World : public Engine::Tracked {
public:
    using TriggerHandler = GameCore::InteractionSystem::EntitiesInteraction::Triggers::TriggerHandler;

    // The device must already be in a session, since the container is made as a child of the
    // session's. The initializers depend on the order in which the members are declared: _layer is
    // set before ConfigsFor reads it, and CrowdClock exists before it is bound. An index above 2
    // throws, because there are only three layer names.
    World(Testing::Device& device, int index, GameCore::SpawnManagement::ISpawnPointsPreset& spawns)
        : Device(device),
          CrowdClock(device.Get<GameCore::Utilities::TaskSchedulers::ITickTaskScheduler>(),
                     device.Get<GameCore::Network::NetworkTime::IRemoteTime>()),
          _layer(LayerNames.at(index)),
          _configs(ConfigsFor(_layer)),
          _container(Session().SessionContainer().CreateChild()) {
        BindProjectServices(*_container);
        // Only the crowd system receives this clock. That separates the crowd's time from the rest
        // of the world's, so Begin can advance one world's crowd while the other worlds run on
        // normally.
        _container->BindInstance(CrowdClock)
            .As<GameCore::Network::NetworkTime::INetworkTimeManager>()
            .WhenInjectedInto<Entities::EntitySystems::Physics::CrowdUpdateSystem>();
        _container->Install<GameLayer::GamePlayInstaller>();
        _container->BindInstance(spawns);
        _container->Bind<GameCore::SpawnManagement::SpawnManager>()
            .As<GameCore::SpawnManagement::ISpawnManager, Di::IInitializable>();
        _container->Start();

        Get<GameCore::GameSettings::IGameSettingsManager>().SetInputType(
            GameCore::GameSettings::GameQuality::InputType::Button, false);
        // Moves each hit box to this player's layer as its entity joins the group. The same layer
        // stands in the query masks from ConfigsFor, so queries in the shared physics world meet
        // this player's boxes only. For player 1, both are the layer Character.
        Game().GetGroup(AllOf(Kind::HitBox)).OnEntityAdded.Add(this, [this](auto&, GameEntity& entity, int, auto&) {
            entity.hitBox().Value->GetNode().SetLayer(Engine::LayerByName(_layer));
        });
        AddCapturePoint();
    }

    ~World() override { _container->Dispose(); }

    template <class T>
    T& Get() {
        return _container->Resolve<T>();
    }

    // Looked up anew on each call and dereferenced unchecked, so the device has to be in a
    // session.
    GameCore::Network::Sessions::Interfaces::ISessionController& Session() {
        return *Device.Get<GameCore::Network::Sessions::Implementation::SessionDataContext>().SessionController();
    }
    auto& Manager() { return Get<GameCore::SessionModes::Game::Interfaces::IGameManager>(); }
    bool IsIn(Common::GameState state) { return Manager().StateManager().LocalState().IsInState(state); }
    GameCore::Network::UserId Id() { return Session().LocalPlayerId(); }
    float Now() { return Manager().GetGameTime(); }
    GameContext& Game() { return Get<GameContext>(); }

    std::vector<GameEntity*> All(const Ecs::Matcher<GameEntity>& matcher) {
        return Game().GetGroup(matcher).GetEntities();
    }

    // The user's newest character here, or null.
    GameEntity* AvatarOf(GameCore::Network::UserId user) {
        GameEntity* newest = nullptr;
        // The loop does not stop at the first match. A later one replaces it, so the answer relies
        // on the group listing its entities in the order they were added. Characters marked for
        // destruction are left out, so a dying one does not hide that there is no other.
        for (GameEntity* character : All(AllOf(Kind::Character, Kind::Owner).NoneOf(Kind::Destroy))) {
            if (character->owner().Id == user) newest = character;
        }
        return newest;
    }
    // Only for moments when the player has a character: AvatarOf gives null otherwise, and this
    // dereferences it.
    GameEntity& Avatar() { return *AvatarOf(Id()); }

    GameEntity* WeaponOf(GameEntity& character) {
        return Entities::EntitySystems::UsedWeapon(Get<Entities::EntitySystems::IEquipmentManager<GameEntity>>(),
                                                   character);
    }

    // A map's objects are taken in when it has loaded, and every player must find only its own.
    void Load() {
        // The point is active only while its own world takes in the scene. It is switched off
        // again before the next world loads, which would otherwise find two points. Begin shows
        // them all after the last load.
        _point->SetActive(true);
        Manager().Controller().InitUi(Get<GameCore::UserInterfaceFramework::Managers::IUiManager>());
        Manager().GameSceneIsLoaded();
        _point->SetActive(false);
    }
    void ShowCapturePoint() { _point->SetActive(true); }

    Testing::Device& Device;
    // Declared before _container, which is given a reference to it, so it is built earlier and
    // destroyed later. Its time comes from SetDeltaTime, which Begin calls for the front world
    // only.
    GameCore::Network::Implementation::TimeManagement::NetworkTimeManager CrowdClock;

private:
    // One layer for each player index: player 0 has HitBox, player 1 Character and player 2
    // Preview. This limits a test to three players.
    static constexpr std::array LayerNames{"HitBox", "Character", "Preview"};

    // Passes on the contacts of this player's hit boxes.
    struct OwnContacts final : Engine::Component, Engine::ITriggerListener {
        // The points of all worlds are made from one template and stand in the same place, so a
        // hit box touches each of them. Without the check of the layer, a character would count in
        // the other players' worlds too.
        void OnTriggerEnter(Engine::Collider& other) override {
            if (other.GetNode().Layer() == Layer) Handler->OnTriggerEnter(other);
        }
        void OnTriggerExit(Engine::Collider& other) override {
            if (other.GetNode().Layer() == Layer) Handler->OnTriggerExit(other);
        }

        Engine::Ref<TriggerHandler> Handler;
        int Layer = 0;
    };

    // Of two configurations of one type, the later name counts.
    static GameCore::Configuration::ConfigManager ConfigsFor(const std::string& layer) {
        // Starting at 1000 keeps the numbers at four digits, so the names sort as text in the
        // order they were made: world_1001, then world_1002. Counting from 1 would put world_10
        // before world_9, and an older entry would win. The entry is added before the returned
        // manager is built.
        static int count = 1000;
        Engine::Content::AddText("configs/world_" + std::to_string(++count),
                                 "{use: interaction_physics, hitBoxQueryMask: [" + layer + "], interactionMask: [" +
                                     layer + ", Interactive]}");
        return {};
    }

    void AddCapturePoint() {
        // The template comes from AddContent, which must have run. The relay sits on the Volume
        // child, where the trigger collider is, and passes contacts to the handler on the root.
        // The point starts inactive so that no other world's Load takes it in.
        _point = Engine::InstantiateContent("views/test_point");
        const auto contacts = _point->Find("Volume")->AddComponent<OwnContacts>();
        contacts->Handler = _point->GetComponent<TriggerHandler>();
        contacts->Layer = Engine::LayerByName(_layer);
        _point->SetActive(false);
    }

    // What the project's container has in the game, and a device's lacks.
    void BindProjectServices(Di::Container& c) {
        using namespace GameCore;
        namespace Ui = UserInterfaceFramework;
        namespace Statistics = CommonGameStatistics::GameStatistics;
        namespace Views = GameCore::Entities::Views;
        using GameFactory = SessionModes::Game::Interfaces::IGameControllerFactoryChain;

        // Each world binds its own configurations, because the masks in them name its own layer.
        c.BindInstance(_configs);
        c.BindInstance(*Engine::Content::Load<InventorySystem::ItemCatalogs>("items/catalogs"));
        c.BindGeneric<Configuration::Config>(Di::Lifetime::PerRequest);
        c.Bind<GameLayer::GameSettings::GameSettingsManager>()
            .As<GameSettings::IGameSettingsManager, Di::IInitializable>();
        c.Bind<::Entities::Synchronizers::StaticNetStateCache>().Only<GameCore::Entities::Network::IStateCache>();
        // All three factories are bound to one interface, so the mode is not fixed here. It
        // follows from Rules::Config, which AddContent writes into the table of game modes.
        c.Bind<GameLayer::Network::DeathMatch::DeathMatchGameFactory>().Only<GameFactory>();
        c.Bind<GameLayer::Network::TeamDeathMatch::TeamDeathMatchGameFactory>().Only<GameFactory>();
        c.Bind<GameLayer::Network::CapturePoint::CapturePointGameFactory>().Only<GameFactory>();
        c.Bind<Statistics::Implementation::TeamStatistics>().As<Statistics::ITeamsStatisticsManager>();
        c.Bind<Statistics::Implementation::UserStatistics>().As<Statistics::IUserStatisticsManager>();
        c.Bind<Views::ConfigurableView::EntityViewConfigStrategy>().As<Views::ViewFactoryBase::Strategy>();
        c.Bind<GameLayer::GameEntities::Views::EntityViewFactory>().As<Views::IEntityViewFactory, Di::IInitializable>();
        c.Bind<GameLayer::AudioSystem::AudioManager>()
            .As<GameLayer::AudioSystem::IAudioPlayerProvider, AudioSystem::IAudioClipsProvider, Di::IInitializable,
                Di::ITickable>();
        c.Bind<AudioSystem::AudioListenerController>().As<AudioSystem::IAudioListenerProvider>();
        c.Bind<BlankScreens>().As<Ui::Managers::IMainUiManager>();
        c.Bind<Ui::Managers::UiManager>().As<Ui::Managers::IUiManager, Di::IDisposable>();
        c.Bind<StuckBlind<Ui::WaitLoader::IUiDoorManager>>().As<Ui::WaitLoader::IUiDoorManager>();
        c.Bind<StuckBlind<Ui::WaitLoader::IBlurBackLongController>>().As<Ui::WaitLoader::IBlurBackLongController>();
    }

    std::string _layer;
    GameCore::Configuration::ConfigManager _configs;
    std::shared_ptr<Di::Container> _container;
    Engine::Ref<Engine::Node> _point;
};

// Builds a whole match for a test. Begin comes first: it writes the content, loads one yard for
// all, brings the devices into a room and puts a World on each. After that a test works through
// Player, Place and FirstPlayerLeaves.
class WorldRig : public PlayerRig {
protected:
    using RecastManager = Plugins::RecastNavigation::Recast::Vessin::RecastManager;

    struct Rules {
        int Players = 1;
        // The number of characters to reach, players included. With 2 players and 6 here, Begin
        // waits for 6 characters; with 0 it waits for the 2 players alone.
        int FillUpTo = 0;  // With bots.
        std::string Config = "TeamDeathMatchConfig";
        int RoundSeconds = 600;
        int BestOf = 1;
        // Taken by player index, so a fourth player would throw.
        std::array<std::string, 3> Kits{"kit_assault", "kit_assault", "kit_assault"};
    };

    void TearDown() override {
        // The worlds go first, since each refers to its device, which the base class still needs
        // to clean up. The step then runs a frame without them, so errors that their end causes in
        // that frame are still in the log when it is checked.
        _worlds.clear();
        Engine::Loop::Step();
        EXPECT_THAT(_log.Errors, testing::IsEmpty());
        PlayerRig::TearDown();
    }

    // Until every character holds its weapon on every client. Teams face each other across 20 m of open floor.
    void Begin(const Rules& rules) {
        // The content has to be there before LoadYard, which loads the scene and the navigation by
        // the names added here.
        AddContent(rules);
        const auto spawns = LoadYard();
        for (int player = 0; player < rules.Players; ++player)
            Play("player" + std::to_string(player), rules.Kits.at(player));
        for (Device& device : _devices) Enter(device);
        Await([&] {
            return std::ranges::all_of(_devices, [](Device& each) { return each.Scenes.Names.back() == "Foundry"; });
        });

        // These are separate passes on purpose. The equipment is requested before any world is
        // built on a session, and no point is shown until the last world has loaded, or a later
        // Load would take in the earlier worlds' points.
        for (Device& device : _devices) FetchEquipment(device);
        // The size is read before the new world is added, so the indices run 0, 1, 2 and each
        // world gets a layer of its own.
        for (Device& device : _devices) _worlds.emplace_back(device, static_cast<int>(_worlds.size()), *spawns);
        for (World& world : _worlds) world.Load();
        for (World& world : _worlds) world.ShowCapturePoint();
        // Feeds the frame's time to the front world's crowd. When the first player has left, the
        // next one is at the front and takes over. The list is empty during the step in TearDown,
        // hence the check.
        Engine::Loop::On(Engine::Phase::Start, &_log, [this] {
            if (!_worlds.empty()) _worlds.front().CrowdClock.SetDeltaTime(Engine::Time::Delta());
        });

        const size_t characters = std::max(rules.Players, rules.FillUpTo);
        const auto isReady = [&](World& world) { return world.All(AllOf(Kind::ViewRetains)).size() == characters; };
        // An error in the log ends the wait as well, so a setup that has failed stops with its
        // first error instead of waiting for characters that may never come.
        Await([&] { return !_log.Errors.empty() || std::ranges::all_of(_worlds, isReady); });
        if (!_log.Errors.empty()) throw Engine::Error(_log.Errors.front());
    }

    // The index counts the worlds that are left: after FirstPlayerLeaves, 0 is the player who was
    // 1.
    World& Player(int index) { return *std::next(_worlds.begin(), index); }

    // The first player's program ends. It takes the crowd with it, so the others rent their agents anew.
    void FirstPlayerLeaves() {
        // The reference is taken before the world is removed, because the world holds it but does
        // not own the device. The device is killed only after the world is gone and a frame has
        // passed.
        Device& device = _worlds.front().Device;
        _worlds.pop_front();
        Engine::Loop::Step();
        Kill(device);
        RecastManager::LoadNavigation(_navigation->RawData());
        for (World& world : _worlds) {
            // The list is a copy, so Place can remove the agent component while the loop goes on.
            // The agents are not returned, because their rent numbers belong to the crowd that has
            // just been replaced.
            for (GameEntity* character : world.All(AllOf(Kind::NavigationAgent)))
                Place(*character, character->position().Value, false);
        }
    }

    // Moves a character by dropping its agent along with the old position. Pass false for
    // returnAgent when the crowd that rented it out is gone. The position is taken by value, so
    // the character's own can be passed. The speed is replaced with the value it already had: the
    // call matters, not the number.
    static void Place(GameEntity& character, Engine::Vector3 position, bool returnAgent = true) {
        if (returnAgent) RecastManager::ReturnAgent(character.navigationAgent().RentId);
        character.RemoveNavigationAgent();
        character.ReplacePosition(position);
        character.ReplaceSpeed(character.speed().MetersPerSecond);
    }

    // A list, because worlds are removed from the front while references to the others, and
    // callbacks that hold their addresses, stay in use.
    std::list<World> _worlds;

private:
    static void AddContent(const Rules& rules) {
        // Only the second piece goes through Format, which is why its literal braces are doubled
        // and those in the raw text are not. With 2 players and FillUpTo 6 the line ends in
        // minPlayers: 2, maxBotCount: 6}. The spaces before gameConfig must match those before
        // lobbyConfig.
        Engine::Content::AddText(
            "tables/game_modes",
            R"(
type: GameModeData
data:
  trial:
    modeScoreKey: TeamDeathmatch
    mapKeys: [foundry]
    gameOverConfig: modes/team_deathmatch_titles
    lobbyConfig: {type: LobbyConfig, minReqTimer: 1, maxReqTimer: 1, minPlayers: )" +
                Engine::Format("{0}, maxBotCount: {1}}}\n    gameConfig: {{type: {2}, beforeStartGameDelay: 1, "
                               "roundsDuration: {3}, bestOf: {4}}}",
                               rules.Players, rules.FillUpTo, rules.Config, rules.RoundSeconds, rules.BestOf));
        // The floor is 1 thick with its centre at -0.5, so its top is at height 0. The two blocks
        // cover x from -14 to -6 and from 6 to 14, which leaves a gap 12 wide between the spawn
        // points. Every collider has a navigation mesh of the same size, so agents and physics
        // agree on what is solid.
        Engine::Content::AddText("scenes/Yard", R"(
layer: Environment
children:
  - name: Spawns
    MapSpawnPointsPreset:
      spawnPoints:
        - {pointFlags: [Player, Team1], position: [0, 0, -10], rotation: 0}
        - {pointFlags: [Player, Team2], position: [0, 0, 10], rotation: 180}
  - {layer: Floor, position: [0, -0.5, 0], BoxCollider: {size: [40, 1, 40]}, RecastMesh: {mesh: {box: [40, 1, 40]}}}
  - {layer: Environment, position: [-10, 1.5, 0], BoxCollider: {size: [8, 3, 2]}, RecastMesh: {mesh: {box: [8, 3, 2]}}}
  - {layer: Environment, position: [10, 1.5, 0], BoxCollider: {size: [8, 3, 2]}, RecastMesh: {mesh: {box: [8, 3, 2]}}}
)");
        Engine::Content::AddText("yard_navigation", "{type: NavMeshData, scene: Yard}");
        // The volume reaches 2 to each side of the point and from the floor up to 3, since its
        // centre is at 1.5.
        Engine::Content::AddText("views/test_point", R"(
SceneObject: {id: 7, tags: [capture_point, trigger, interactive_view]}
TriggerHandler: {}
EntityView: {}
EmptyInteractionView: {}
children:
  - {name: Volume, layer: Trigger, BoxCollider: {size: [4, 3, 4], center: [0, 1.5, 0], isTrigger: true}}
)");
    }

    Engine::Ref<GameCore::SpawnManagement::MapSpawnPointsPreset> LoadYard() {
        Engine::LoadScene("Yard");
        // Kept in a member because FirstPlayerLeaves loads the same data again.
        _navigation = Engine::Content::Load<Plugins::RecastNavigation::Recast::Vessin::NavMeshData>("yard_navigation");
        RecastManager::LoadNavigation(_navigation->RawData());
        return Engine::FindComponents<GameCore::SpawnManagement::MapSpawnPointsPreset>().at(0);
    }

    void Enter(Device& device) {
        auto& lobby = device.Get<GameCore::Network::Interfaces::INetworkLobby>();
        device.Use();
        device.Get<GameCore::Network::Interfaces::INetManager>().Connect();
        // A room can be joined only from the lobby, so the first wait comes before the request.
        // The second ends with the first scene name, which lets Begin read the last name without a
        // check.
        Await([&] { return lobby.InLobby(); });
        lobby.JoinRandomRoom("trial");
        Await([&] { return !device.Scenes.Names.empty(); });
    }

    // In the game, the lobby's screen asks for it.
    void FetchEquipment(Device& device) {
        auto& session =
            *device.Get<GameCore::Network::Sessions::Implementation::SessionDataContext>().SessionController();
        // Asks for the equipment of all users in the session, so every device must have entered
        // before this is called.
        session.SessionContainer()
            .Resolve<GameCore::DataContexts::SessionEquipment::ISessionEquipmentContext>()
            .EquipmentRequest(session.Users());
        Settle();
    }

    Engine::Ref<Plugins::RecastNavigation::Recast::Vessin::NavMeshData> _navigation;
};

}
