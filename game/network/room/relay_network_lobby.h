// Joins a random room, or creates one when there is none, and gives each room that is entered its session.
#pragma once

#include "game/core/structures/selector_set.h"
#include "game/network/room/network_lobby.h"
#include "platform/di/life_cycle.h"
#include "platform/online/rooms/room_client.h"

namespace GameCore::Network::Sessions::Interfaces {
// Declared only, since this header holds nothing but references to these types; the source file
// includes the full definitions.
class ISessionLobbyContext;
}
namespace GameCore::SessionModes::Game::Interfaces {
class ISessionModeRegistry;
}

namespace GameCore::Network::RelayIntegration {

struct RoomPropertyKeys {
    // The same key is used to filter searches, to tag created rooms and to read the mode on entry,
    // so all clients must agree on it to find each other's rooms.
    static constexpr const char* GameMode = "_GameMode";
};

// Owns none of the four objects it refers to, so they must outlive it. It removes itself from the
// client in Dispose but does not register itself; whoever sets up the client's callbacks has to do
// that.
class RelayNetworkLobby final : public Engine::Tracked,
                                public Interfaces::INetworkLobby,
                                public Di::IDisposable,
                                public Online::ILobbyCallbacks,
                                public Online::IMatchmakingCallbacks {
public:
    // A search lasts until its room is left again.
    enum class JoinGameState : int32_t { None, LookForRandom, LookForMode };

    // The preference that names an interrupted room.
    static constexpr const char* JoinedRoomName = "JoinedRoomName";

    // Copies the mode keys and their weights right away, so the registry must be filled
    // beforehand; modes added later are never drawn.
    RelayNetworkLobby(Online::RoomClient& client,
                      SessionModes::Game::Interfaces::ISessionModeRegistry& sessionModeFactories,
                      Sessions::Interfaces::ISessionLobbyContext& sessionLobbyContext, Di::Container& diContainer);

    // Ends a session that is still running when the game quits.
    void Dispose() override;

    bool InLobby() const override { return _client.InLobby(); }
    bool InRoom() const override { return _client.InRoom(); }
    bool OldGameIsActive() const override;
    bool JoinRandomRoom() override;
    bool JoinRandomRoom(const std::string& gameModeKey) override;
    bool LeaveRoom() override;
    void ClearReJoined() override;
    bool TryReJoin() override;

    void OnJoinedLobby() override;
    void OnLeftLobby() override;
    // Replaces the earlier list outright, so rooms absent from the new one are forgotten.
    void OnRoomListUpdate(const std::vector<Online::RoomInfo>& roomList) override { _roomList = roomList; }
    // The end of a search: no room was found and none could be made.
    void OnCreateRoomFailed(Online::MatchFailure) override { FailSearch(); }
    void OnJoinedRoom() override;
    // Also the answer to a TryReJoin whose room has gone in the meantime.
    void OnJoinRoomFailed(Online::MatchFailure) override { FailSearch(); }
    void OnJoinRandomFailed(Online::MatchFailure) override;
    void OnLeftRoom() override;

private:
    // True means that the request went out, not that a room was found.
    bool StartSearch(JoinGameState search, const std::string& modeKey);
    bool CreateRoom(const std::string& modeKey);
    void FailSearch();
    void StartSession();

    Online::RoomClient& _client;
    SessionModes::Game::Interfaces::ISessionModeRegistry& _sessionModeFactories;
    Sessions::Interfaces::ISessionLobbyContext& _sessionLobbyContext;
    Di::Container& _diContainer;
    // Empty during a search for any mode until a room has to be created, and still empty if one
    // was found.
    std::string _selectedGameModeKey;
    std::vector<Online::RoomInfo> _roomList;
    // Filled in the constructor and drawn from with a random value when a random search has to
    // create its room.
    Utility::Structures::SelectorSet<std::string> _modeKeysSet;
    // Anything but None makes both JoinRandomRoom overloads return false.
    JoinGameState _lobbyState = JoinGameState::None;
};
ENUM_NAMES(RelayNetworkLobby::JoinGameState, None, LookForRandom, LookForMode)

}
