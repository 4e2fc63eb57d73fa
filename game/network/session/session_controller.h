// The session of one joined room, as its services and screens see it: who is in it, and the way to its other services.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/network/core/event_channel.h"
#include "game/network/core/user_state.h"
#include "game/network/session/bot_manager.h"
#include "game/network/session/slot_manager.h"

namespace GameCore::SessionModes {
class GameModeInfo;
}
namespace GameCore::SessionModes::Lobby::Interfaces {
class ILobbyManager;
}
namespace GameCore::UserInterfaceFramework::Managers {
class IUiManager;
}
namespace GameCore::Network::NetworkTime {
class INetworkTimeManager;
}

namespace GameCore::Network::Interfaces {

class IColorSlotManager;

class ISession {
public:
    virtual ~ISession() = default;

    // The room's name.
    virtual const std::string& SessionId() const = 0;
    virtual ISlotManager& SlotManager() const = 0;
    virtual const std::string& GameModeKey() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual Di::Container& SessionContainer() const = 0;

    virtual std::string GetUserName(UserId userId) const = 0;
    virtual std::string GetUserName(SlotId slotId) const = 0;
    virtual bool HasUserState(UserId userId) const = 0;
    virtual bool TryGetUserState(UserId userId, UserState& stateCpy) const = 0;
};

class ISessionInstaller {
public:
    virtual ~ISessionInstaller() = default;
    virtual void Install(Di::Container& container) = 0;
};

}

namespace GameCore::Network::Sessions::Interfaces {

class INetworkIdAllocator;

class IUserRegistry {
public:
    virtual ~IUserRegistry() = default;

    // A player enters or leaves the room, or a bot is bound or unbound. Not raised for those who were there first.
    Delegates::UserAction UsersSessionStart;
    Delegates::UserAction UsersSessionEnd;
    Delegates::UserChangeAction MasterPlayerSwitched;

    // The players in the room and the bound bots, in the order they came. Copy it to walk it while users may change.
    virtual const std::vector<UserId>& Users() const = 0;
    virtual UserId LocalPlayerId() const = 0;
    virtual UserId MasterPlayerId() const = 0;
    virtual int PlayersCount() const = 0;
    virtual int UserCount() const = 0;

    // Accounts are known for every player who was ever seen here.
    virtual UserId GetUserByAccountId(uint64_t accountId) const = 0;
    virtual uint64_t GetAccountId(UserId userId) const = 0;
    virtual bool HasUserWithAccountId(uint64_t accountId) const = 0;
    virtual bool InOneTeam(UserId userA, UserId userB) const = 0;
    virtual bool TryGetUserByAccountId(uint64_t accountId, UserId& userId) const = 0;
    // The next accepted player in the ring of accounts; the given one when there is none.
    virtual UserId GetNextNeighbourPlayer(UserId userId, const std::function<bool(UserId)>& predicate) const = 0;
    virtual bool IsRealOnlinePlayer(UserId userId) const = 0;
    virtual bool IsOnline(UserId userId) const = 0;
};

// It lives, disposed, for as long as any scene of its session does. Asking for a service before it exists throws.
class ISessionController : public Network::Interfaces::ISession,
                           public IUserRegistry,
                           public virtual Utility::Objects::IDisposableObject {
public:
    Engine::Event<ISessionController&> BeforeSessionDispose;

    virtual const SessionModes::GameModeInfo& GameModeInfo() const = 0;
    virtual Network::Interfaces::ICommonEventChannel& NetworkChannel() const = 0;
    virtual Network::Interfaces::INetworkEventChannel<>& NetworkChannelRaw() const = 0;
    virtual Network::Interfaces::IColorSlotManager& ColorSlotManager() const = 0;
    virtual SessionModes::Lobby::Interfaces::ILobbyManager& LobbyManager() const = 0;
    virtual NetworkTime::INetworkTimeManager& NetworkTimeManager() const = 0;
    virtual UserInterfaceFramework::Managers::IUiManager& UIManager() const = 0;
    virtual bool IsInitializing() const = 0;
    // From LoadGame on.
    virtual INetworkIdAllocator& IdAllocator() const = 0;
    virtual IBotManager& BotManager() const = 0;
    virtual IBotCalculationProvider& BotCalculationProvider() const = 0;

    virtual void Initialize(const std::string& modeKey) = 0;
    // Loads the map at that position of the mode's list.
    virtual void LoadGame(int sceneIdx) = 0;
    virtual bool IsMasterClient() const = 0;
    virtual bool IsVisible() const = 0;
    virtual bool TryChangeVisible(bool visible) = 0;
};

}
