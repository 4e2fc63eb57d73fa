// The session of one joined room. It owns the session's container, keeps the registry of its users, and loads the
// lobby, the map and at last the menu.
#pragma once

#include <map>

#include "game/core/config/config.h"
#include "game/network/session/bot_names_config.h"
#include "game/network/session/network_id_allocator.h"
#include "game/network/session/session_controller.h"
#include "platform/online/rooms/room_client.h"

namespace GameCore::DataContexts::ResourceManagement {
// Declared only, as the class below holds these types by reference or pointer.
class IResourcesDataContext;
}
namespace GameCore::LanguageSystem {
class ILanguageManager;
}
namespace GameCore::Network::Interfaces {
class INetManager;
}
namespace GameCore::SceneControllers {
class ISceneLoader;
}
namespace GameCore::SessionModes::Game {
class GameMapData;
}
namespace GameCore::SessionModes::Game::Interfaces {
class ISessionModeRegistry;
}

namespace GameCore::Network::RelayIntegration {

// A type of its own, so a caller can catch an unknown user apart from other engine errors.
class UserIdNotFoundException : public Engine::Error {
public:
    using Error::Error;
};

// Must be owned by a shared_ptr, because InstallBindings calls shared_from_this, which throws
// std::bad_weak_ptr otherwise. Construction prepares only the container and the bot names;
// Initialize makes the services, LoadGame may then be called for each game, and disposal ends it
// for good.
class RelaySessionController final : public Utility::Objects::DisposableObject,
                                     public Sessions::Interfaces::ISessionController,
                                     public Sessions::Interfaces::IBotSessionListener,
                                     public Online::IInRoomCallbacks,
                                     public std::enable_shared_from_this<RelaySessionController> {
public:
    static constexpr const char* InvalidPlayerName = "[Unknown]";

    // The referenced services are not owned and must outlive the controller; the room is shared.
    RelaySessionController(std::shared_ptr<const Online::JoinedRoom> room, Online::RoomClient& client,
                           Di::Container& projectContainer, Interfaces::ISessionInstaller& sessionInstaller,
                           SessionModes::Game::Interfaces::ISessionModeRegistry& modeRegistry,
                           SceneControllers::ISceneLoader& sceneLoader,
                           DataContexts::ResourceManagement::IResourcesDataContext& resourceDataContext,
                           LanguageSystem::ILanguageManager& localizationManager, Interfaces::INetManager& netManager,
                           const Configuration::Config<Sessions::BotNamesConfig>& botNames);

    // This and the accessors below go through Required, so calling one too early throws instead of
    // handing out a null reference.
    const SessionModes::GameModeInfo& GameModeInfo() const override { return Required(_gameModeInfo); }
    Interfaces::ICommonEventChannel& NetworkChannel() const override { return Required(_networkChannel); }
    Interfaces::INetworkEventChannel<>& NetworkChannelRaw() const override { return NetworkChannel().Raw(); }
    Interfaces::IColorSlotManager& ColorSlotManager() const override { return Required(_colorSlotManager); }
    SessionModes::Lobby::Interfaces::ILobbyManager& LobbyManager() const override {
        // Set near the end of Initialize, later than the services, so code that runs while they
        // are made or while players are met cannot use it yet.
        return Required(_lobbyManager.get());
    }
    NetworkTime::INetworkTimeManager& NetworkTimeManager() const override { return Required(_networkTimeManager); }
    UserInterfaceFramework::Managers::IUiManager& UIManager() const override { return Required(_uiManager); }
    // Available from the first LoadGame on. Each further LoadGame makes a new allocator, so do not
    // carry this reference from one game into the next.
    Sessions::Interfaces::INetworkIdAllocator& IdAllocator() const override { return Required(_idAllocator.get()); }
    Sessions::Interfaces::IBotManager& BotManager() const override { return Required(_botManager); }
    Sessions::Interfaces::IBotCalculationProvider& BotCalculationProvider() const override {
        return Required(_botCalculationProvider);
    }
    Interfaces::ISlotManager& SlotManager() const override { return Required(_slotManager); }
    // Needs no check, since the constructor already creates the container.
    Di::Container& SessionContainer() const override { return *_sessionContainer; }

    // The room's name, which is also the seed for the order of the bot names.
    const std::string& SessionId() const override { return _room->Name(); }
    const std::string& GameModeKey() const override { return _gameModeKey; }
    bool IsInitializing() const override { return _isInitializing; }
    bool IsInitialized() const override { return _isInitialized; }
    void Initialize(const std::string& modeKey) override;
    // Needs a finished Initialize, which fetches the map data near its end, and throws if the
    // index is outside the mode's maps.
    void LoadGame(int sceneIdx) override;
    // False once the controller is no longer active, whatever the client says.
    bool IsMasterClient() const override { return IsActive() && _client.IsMasterClient(); }
    bool IsVisible() const override { return _room->IsVisible(); }
    bool TryChangeVisible(bool visible) override;

    std::string GetUserName(UserId userId) const override;
    // Looks up the slot's user first, so it throws before the slot manager has been resolved.
    std::string GetUserName(SlotId slotId) const override { return GetUserName(SlotManager().GetUser(slotId)); }
    // Tells that a record exists, not that the user is present, since records outlast their users;
    // IsOnline is the question about presence.
    bool HasUserState(UserId userId) const override { return _userStates.contains(userId); }
    bool TryGetUserState(UserId userId, UserState& stateCpy) const override;

    const std::vector<UserId>& Users() const override { return _sessionUsers; }
    UserId LocalPlayerId() const override { return _localPlayerId; }
    UserId MasterPlayerId() const override { return _masterPlayerId; }
    // The room's own count, whereas UserCount is the size of this registry's list; the two need
    // not agree.
    int PlayersCount() const override { return _room->PlayerCount(); }
    int UserCount() const override { return static_cast<int>(_sessionUsers.size()); }
    UserId GetUserByAccountId(uint64_t accountId) const override;
    uint64_t GetAccountId(UserId userId) const override;
    // Stays true after the user has left, as accounts are kept.
    bool HasUserWithAccountId(uint64_t accountId) const override { return _accountIdToUserId.contains(accountId); }
    bool InOneTeam(UserId userA, UserId userB) const override;
    bool TryGetUserByAccountId(uint64_t accountId, UserId& userId) const override;
    UserId GetNextNeighbourPlayer(UserId userId, const std::function<bool(UserId)>& predicate) const override;
    bool IsRealOnlinePlayer(UserId userId) const override;
    bool IsOnline(UserId userId) const override;

    void OnPlayerEnteredRoom(const Online::RoomPlayer& player) override;
    void OnPlayerLeftRoom(const Online::RoomPlayer& player) override;
    void OnMasterClientSwitched(const Online::RoomPlayer& newMaster) override;
    void OnBotSessionStart(UserId botId) override;
    // Called by whoever runs the bots, since a bot is no room player and causes no
    // OnPlayerLeftRoom.
    void OnBotSessionEnd(UserId botId) override { EndUserSession(botId); }

private:
    // Turns a pointer that is not set yet into an exception at the point of use. The const
    // accessors can return a mutable reference because a pointer member's constness does not reach
    // what it points to.
    template <class T>
    static T& Required(T* service) {
        if (!service) throw Engine::InvalidOperationError("The session does not have this service yet");
        return *service;
    }

    void OnDispose() override;
    // Initialize runs these steps in the order they are declared, with DeclareEventGroups called
    // inside ResolveServices. Each builds on the ones before it, so a new step has to be placed
    // with care.
    void InstallBindings();
    void ResolveServices();
    void DeclareEventGroups();
    void MeetPlayers();
    void CreateLobbyManager();
    UserState& GetPlayerState(const Online::RoomPlayer& player);
    void EndUserSession(UserId user);
    std::string BotName(int botNumber) const;

    // Shared, so the room's name and properties stay readable for as long as the controller lives,
    // even after the client has left.
    std::shared_ptr<const Online::JoinedRoom> _room;
    Online::RoomClient& _client;
    Interfaces::ISessionInstaller& _sessionInstaller;
    SessionModes::Game::Interfaces::ISessionModeRegistry& _modeRegistry;
    SceneControllers::ISceneLoader& _sceneLoader;
    DataContexts::ResourceManagement::IResourcesDataContext& _resourceDataContext;
    LanguageSystem::ILanguageManager& _localizationManager;
    Interfaces::INetManager& _netManager;
    // A child of the project container. It owns the services the raw pointers below refer to, and
    // is passed to the scene loader with the lobby and the map.
    std::shared_ptr<Di::Container> _sessionContainer;
    // Text keys, shuffled by the room's name so that every client names the bots alike.
    std::vector<std::string> _botNames;

    // Records and accounts stay when their user leaves.
    std::map<UserId, UserState> _userStates;
    // The list behind Users and UserCount; a record in `_userStates` does not imply an entry here.
    std::vector<UserId> _sessionUsers;
    // This map and the next hold the same relation in both directions, so a change to one must be
    // made in the other.
    std::map<uint64_t, UserId> _accountIdToUserId;
    std::map<UserId, uint64_t> _userIdToAccountId;
    // LoadGame takes this user's slot to set up the id allocator, so it has to be known by then.
    UserId _localPlayerId;
    UserId _masterPlayerId;

    // The raw pointers from here to the color slot manager are owned by the session container.
    // They are null until ResolveServices and must not be used once the container is gone.
    Interfaces::ICommonEventChannel* _networkChannel = nullptr;
    UserInterfaceFramework::Managers::IUiManager* _uiManager = nullptr;
    NetworkTime::INetworkTimeManager* _networkTimeManager = nullptr;
    Interfaces::ISlotManager* _slotManager = nullptr;
    Sessions::Interfaces::IBotManager* _botManager = nullptr;
    Sessions::Interfaces::IBotCalculationProvider* _botCalculationProvider = nullptr;
    Interfaces::IColorSlotManager* _colorSlotManager = nullptr;
    // Made by a factory rather than resolved, so it is held here and told separately by OnDispose
    // to end.
    std::shared_ptr<SessionModes::Lobby::Interfaces::ILobbyManager> _lobbyManager;
    // Shared with the container, which keeps earlier allocators for scenes that still use them;
    // this is the one of the latest game.
    std::shared_ptr<NetworkIdAllocator> _idAllocator;

    // Set only after the registry has accepted the key, so it never names an unknown mode.
    std::string _gameModeKey;
    // Belongs to the registry, which must keep it for as long as the session lives.
    const SessionModes::GameModeInfo* _gameModeInfo = nullptr;
    // Null until the services and the lobby manager are initialized; before that LoadGame throws
    // through Required.
    const SessionModes::Game::GameMapData* _gameMapData = nullptr;
    // Both flags false means not started. The first is true while Initialize runs and stays so if
    // it fails; success clears it and sets the second, which is not reset.
    bool _isInitializing = false;
    bool _isInitialized = false;
};

}
