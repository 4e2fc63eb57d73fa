// The session's life. Its users are in relay_session_users.cpp.
#include "game/network/room/relay_session_controller.h"

#include "game/app/scene_loading/i_scene_loader.h"
#include "game/collections/collection_utils.h"
#include "game/core/logging/debug_log.h"
#include "game/gameplay/modes/controllers/controller_factories.h"
#include "game/gameplay/modes/sessions/i_lobby_manager.h"
#include "game/gameplay/modes/sessions/session_mode_registry.h"
#include "game/network/room/net_manager.h"
#include "platform/base/digest.h"

namespace GameCore::Network::RelayIntegration {

RelaySessionController::RelaySessionController(
    std::shared_ptr<const Online::JoinedRoom> room, Online::RoomClient& client, Di::Container& projectContainer,
    Interfaces::ISessionInstaller& sessionInstaller, SessionModes::Game::Interfaces::ISessionModeRegistry& modeRegistry,
    SceneControllers::ISceneLoader& sceneLoader,
    DataContexts::ResourceManagement::IResourcesDataContext& resourceDataContext,
    LanguageSystem::ILanguageManager& localizationManager, Interfaces::INetManager& netManager,
    const Configuration::Config<Sessions::BotNamesConfig>& botNames)
    : _room(std::move(room)),
      _client(client),
      _sessionInstaller(sessionInstaller),
      _modeRegistry(modeRegistry),
      _sceneLoader(sceneLoader),
      _resourceDataContext(resourceDataContext),
      _localizationManager(localizationManager),
      _netManager(netManager),
      _sessionContainer(projectContainer.CreateChild()),
      _botNames(botNames->Names()) {
    // The room's name is the one seed all clients share without a message. The order matches only
    // if they also start from the same list of names.
    Engine::Random random(Engine::Crc32(Engine::AsBytes(_room->Name())));
    Utility::Collections::CollectionUtils::Shuffle(_botNames, 0, static_cast<int>(_botNames.size()), &random);
}

void RelaySessionController::Initialize(const std::string& modeKey) {
    // A controller can be initialized once. If a step below throws, `_isInitializing` stays true
    // and a retry ends here too; another attempt needs a new controller.
    if (_isInitialized || _isInitializing) throw Engine::Error("Already initialized session");
    _isInitializing = true;
    // Comes first because InstallBindings and CreateLobbyManager both read the mode's lobby
    // settings.
    if (!_modeRegistry.TryGetModeInfo(modeKey, _gameModeInfo)) {
        throw Engine::InvalidOperationError("Cant get mode information from registry");
    }
    _gameModeKey = modeKey;

    InstallBindings();
    ResolveServices();
    // Registered ahead of MeetPlayers, so anyone who enters or leaves from here on is reported to
    // the controller.
    _client.AddCallbackTarget(*this);
    MeetPlayers();
    CreateLobbyManager();
    // Set before the services are initialized, so those that ask already see a finished session.
    _isInitialized = true;
    _isInitializing = false;

    _sessionContainer->Initialize();
    _lobbyManager->Initialize();
    _gameMapData = &_resourceDataContext.GetData<SessionModes::Game::GameMapData>();
    // Last, because the lobby scene is handed the container and may use any service in it.
    _sceneLoader.LoadScene("Lobby", {_sessionContainer.get()});
}

void RelaySessionController::InstallBindings() {
    _sessionInstaller.Install(*_sessionContainer);
    // Shared, because the session's scenes go on using it until they are unloaded, some frames after its disposal.
    _sessionContainer->BindShared(shared_from_this()).As<ISessionController, IBotSessionListener, IUserRegistry>();
    const auto& lobby = _gameModeInfo->LobbyConfig();
    // Carries the size of the lobby: 8 players in 2 teams gives (8, 2). It must be bound before
    // ResolveServices starts making services that can ask for it.
    _sessionContainer->BindShared(
        std::make_shared<SlotManagerConfig>(lobby.MaxPlayers(), static_cast<int>(lobby.Teams().size())));
}

void RelaySessionController::ResolveServices() {
    Di::Container& services = *_sessionContainer;
    _networkChannel = &services.Resolve<Interfaces::ICommonEventChannel>();
    DeclareEventGroups();  // The services below register their handlers as they are made.
    _uiManager = &services.Resolve<UserInterfaceFramework::Managers::IUiManager>();
    _networkTimeManager = &services.Resolve<NetworkTime::INetworkTimeManager>();
    _slotManager = &services.Resolve<Interfaces::ISlotManager>();
    _botManager = &services.Resolve<Sessions::Interfaces::IBotManager>();
    _botCalculationProvider = &services.Resolve<Sessions::Interfaces::IBotCalculationProvider>();
    _colorSlotManager = &services.Resolve<Interfaces::IColorSlotManager>();
    // The pointers above are set first, so a service made here can already reach the others
    // through this controller.
    services.CreateLifeCycleServices();
}

// The match's own group stays off until its map has loaded.
void RelaySessionController::DeclareEventGroups() {
    using ::Common::Network::EventCode;
    using ::Common::Network::EventGroupCode;
    _networkChannel->SetGroup(EventGroupCode::Lobby,
                              {EventCode::LobbyManager, EventCode::RequestFreeSlot, EventCode::SlotChanged,
                               EventCode::BotManager, EventCode::BotBalance});
    _networkChannel->SetGroup(
        EventGroupCode::InGame,
        {EventCode::DamageManagement, EventCode::Shooting, EventCode::ChannelMessage, EventCode::FactoryConstruct,
         EventCode::FactoryDestruct, EventCode::RequestOwnership, EventCode::TransferOwnership,
         EventCode::InventoryManager, EventCode::CheckObjective, EventCode::ObjectiveTotals, EventCode::GameManager,
         EventCode::Approval, EventCode::ApprovalFact, EventCode::AvatarManager});
    // On at once, because slots and bots are settled in the lobby, long before a map is loaded.
    _networkChannel->SetActive(EventGroupCode::Lobby, true);
}

// Runs after MeetPlayers, so the users are registered by the time the manager is made. The manager
// takes over the controller built from the mode's lobby settings.
void RelaySessionController::CreateLobbyManager() {
    auto controller =
        _sessionContainer->Resolve<SessionModes::Lobby::LobbyControllerFactory>().Create(_gameModeInfo->LobbyConfig());
    _lobbyManager = _sessionContainer->Resolve<SessionModes::Lobby::Interfaces::ILobbyManagerFactory>().Create(
        std::move(controller));
}

void RelaySessionController::LoadGame(int sceneIdx) {
    // Passes the low four bits of the local player's slot: slots 0 to 15 give different values,
    // while 16 gives 0 again. The local player must therefore have a slot before a game is loaded.
    _idAllocator = std::make_shared<NetworkIdAllocator>(SlotManager().GetSlot(_localPlayerId).SlotIdx & 0xF);
    // The container keeps it for a scene that is still using it when the next game replaces it.
    _sessionContainer->BindShared(_idAllocator).Only<>();

    const std::vector<std::string>& mapKeys = GameModeInfo().MapKeys();
    // With three maps the valid indexes are 0 to 2. The signed size keeps the comparison with an
    // int free of conversions.
    if (sceneIdx < 0 || sceneIdx >= std::ssize(mapKeys)) throw Engine::IndexOutOfRangeError();
    const auto& map = Required(_gameMapData)[mapKeys[sceneIdx]];
    _sceneLoader.LoadScene(map.SceneName(), {}, map.AdditiveScenes(), {_sessionContainer.get()});
}

bool RelaySessionController::TryChangeVisible(bool visible) {
    // Asking for the present state succeeds for everyone without a request; a real change is left
    // to the master client.
    return visible == IsVisible() || (IsMasterClient() && _client.SetRoomVisible(visible));
}

void RelaySessionController::OnDispose() {
    try {
        // Listeners run first, while all services still work. An exception from one is logged, so
        // that the teardown below goes on.
        BeforeSessionDispose(*this);
    } catch (const std::exception& error) {
        Logging::DebugLog::LogException(error);
    }
    // Null if Initialize failed before it reached CreateLobbyManager.
    if (_lobbyManager) _lobbyManager->DisposeSession();
    _sessionContainer->DisposeServices();
    // Room callbacks still arrive while the services are disposed, but no longer during the late
    // stage.
    _client.RemoveCallbackTarget(*this);
    _sessionContainer->LateDisposeServices();
    // After a lost connection, whatever handles that decides where to go.
    if (!_netManager.IsDisconnecting() && !_netManager.IsDisconnected()) _sceneLoader.LoadScene("Menu");
}

}
