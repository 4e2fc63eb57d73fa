/*
 * Takes a player from a search request to a running session and back. StartSearch asks the client
 * for a random room; if none is found, OnJoinRandomFailed creates one, and either way OnJoinedRoom
 * starts the session that OnLeftRoom later disposes. The client's answers arrive as callbacks, and
 * `_lobbyState` carries the search between them and turns away a second search until the first has
 * failed or its room is left.
 */
#include "game/network/room/relay_network_lobby.h"

#include "game/core/logging/debug_log.h"
#include "game/gameplay/modes/sessions/session_mode_registry.h"
#include "game/network/room/relay_session_controller.h"
#include "game/network/session/session_data_context.h"
#include "platform/base/preferences.h"
#include "platform/base/random.h"
#include "platform/di/container.h"

namespace GameCore::Network::RelayIntegration {

using Logging::DebugLog;
using Logging::LogCtg;

RelayNetworkLobby::RelayNetworkLobby(Online::RoomClient& client,
                                     SessionModes::Game::Interfaces::ISessionModeRegistry& sessionModeFactories,
                                     Sessions::Interfaces::ISessionLobbyContext& sessionLobbyContext,
                                     Di::Container& diContainer)
    : _client(client),
      _sessionModeFactories(sessionModeFactories),
      _sessionLobbyContext(sessionLobbyContext),
      _diContainer(diContainer) {
    const auto& modes = sessionModeFactories.Modes();
    // Keys and modes are matched by index, so the registry must list both in the same order. The
    // coefficient goes in as the key's weight for the later draw.
    for (size_t i = 0; i < modes.size(); ++i)
        _modeKeysSet.Add(sessionModeFactories.ModeKeys()[i], modes[i]->QuickPlayCoef());
}

void RelayNetworkLobby::Dispose() {
    // Removed first, so OnLeftRoom no longer arrives from the disconnect; that is why the session
    // is disposed directly below.
    _client.RemoveCallbackTarget(*this);
    _client.Disconnect();
    _sessionLobbyContext.DisposeSession();
}

bool RelayNetworkLobby::JoinRandomRoom() {
    return _lobbyState == JoinGameState::None && StartSearch(JoinGameState::LookForRandom, {});
}

bool RelayNetworkLobby::JoinRandomRoom(const std::string& gameModeKey) {
    if (_lobbyState != JoinGameState::None) return false;
    if (gameModeKey.empty()) {
        DebugLog::Warning(LogCtg::Lobby, "Can`t join random room with empty mode key.");
        return false;
    }
    return StartSearch(JoinGameState::LookForMode, gameModeKey);
}

bool RelayNetworkLobby::StartSearch(JoinGameState search, const std::string& modeKey) {
    _selectedGameModeKey = modeKey;
    // Set before JoinRoomStart is raised, so a listener that asks for another random room is
    // refused.
    _lobbyState = search;
    JoinRoomStart();

    Online::RoomProperties filter;
    // A search for any mode sends an empty filter and accepts whatever room there is.
    if (search == JoinGameState::LookForMode) filter[RoomPropertyKeys::GameMode] = modeKey;
    if (_client.JoinRandomRoom(filter)) return true;
    // A request refused on the spot is reported by the result alone; JoinedRoomFailed is raised
    // for failures that come later.
    _lobbyState = JoinGameState::None;
    return false;
}

void RelayNetworkLobby::OnJoinRandomFailed(Online::MatchFailure) {
    if (_lobbyState == JoinGameState::None) {
        return DebugLog::WarningFormat(LogCtg::Lobby, "OnJoinRandomFailed in state: {0}", _lobbyState);
    }
    if (_lobbyState == JoinGameState::LookForRandom)
        _selectedGameModeKey = _modeKeysSet.Take(Engine::Random::Shared().Value());
    // This covers a creation refused at once. One that fails later ends in OnCreateRoomFailed,
    // which leads to the same FailSearch.
    if (!CreateRoom(_selectedGameModeKey)) FailSearch();
}

bool RelayNetworkLobby::CreateRoom(const std::string& modeKey) {
    const SessionModes::GameModeInfo* mode = nullptr;
    if (!_sessionModeFactories.TryGetModeInfo(modeKey, mode)) {
        DebugLog::ErrorFormat(LogCtg::Lobby, "Can`t create a room for the unknown mode \"{0}\"", modeKey);
        return false;
    }
    // The mode is stored in the room and also listed, because StartSearch filters on it.
    // MaxPlayers must fit in a byte: 300 would turn into 44.
    return _client.CreateRoom(Engine::NewGuid(), {.MaxPlayers = static_cast<uint8_t>(mode->LobbyConfig().MaxPlayers()),
                                                  .Properties = {{RoomPropertyKeys::GameMode, modeKey}},
                                                  .ListedProperties = {RoomPropertyKeys::GameMode}});
}

void RelayNetworkLobby::FailSearch() {
    // Reset before the event, so a listener can start a new search from inside it.
    _lobbyState = JoinGameState::None;
    JoinedRoomFailed();
}

void RelayNetworkLobby::OnJoinedRoom() {
    if (Engine::Guarded([this] { StartSession(); })) return JoinedRoomComplete();
    // Leaving disposes whatever there is of the session.
    _client.LeaveRoom();
    // The state is not reset here; OnLeftRoom does that when the client confirms the leave.
    JoinedRoomFailed();
}

void RelayNetworkLobby::StartSession() {
    // The mode is read from the room, not from `_selectedGameModeKey`, since a rejoined room or
    // one found by a random search was not chosen by key.
    const auto room = _client.CurrentRoom();
    const auto mode = room->Properties().find(RoomPropertyKeys::GameMode);
    const std::string modeKey = mode == room->Properties().end() ? "" : mode->second;
    // The room is passed by hand; the container supplies the controller's other arguments.
    _sessionLobbyContext.InitializeSession(modeKey, _diContainer.Instantiate<RelaySessionController>(room));
}

bool RelayNetworkLobby::LeaveRoom() {
    if (!_client.InRoom()) return false;
    // Leaving by choice forgets the stored room, so TryReJoin will not offer it again. The session
    // itself lives on until OnLeftRoom.
    ClearReJoined();
    LeaveRoomStart();
    return _client.LeaveRoom();
}

void RelayNetworkLobby::OnLeftRoom() {
    // Cleared ahead of the event, so a LeftRoomComplete listener may search again at once.
    _lobbyState = JoinGameState::None;
    _sessionLobbyContext.DisposeSession();
    LeftRoomComplete();
}

void RelayNetworkLobby::OnJoinedLobby() {
    _lobbyState = JoinGameState::None;
    JoinedLobby();
}

void RelayNetworkLobby::OnLeftLobby() {
    _lobbyState = JoinGameState::None;
    LeftLobby();
}

bool RelayNetworkLobby::OldGameIsActive() const {
    const std::string name = Engine::Preferences::GetString(JoinedRoomName);
    // Looks in the last list received, so the answer is false until a list has come. A closed,
    // removed or empty room counts as gone.
    return std::ranges::any_of(_roomList, [&](const Online::RoomInfo& room) {
        return room.Name == name && !room.RemovedFromList && room.PlayerCount > 0 && room.IsOpen;
    });
}

bool RelayNetworkLobby::TryReJoin() {
    if (!OldGameIsActive()) return false;
    // `_lobbyState` is left alone, as this is no search. The outcome arrives through OnJoinedRoom
    // or OnJoinRoomFailed.
    JoinRoomStart();
    return _client.JoinRoom(Engine::Preferences::GetString(JoinedRoomName));
}

void RelayNetworkLobby::ClearReJoined() { Engine::Preferences::Delete(JoinedRoomName); }

}
