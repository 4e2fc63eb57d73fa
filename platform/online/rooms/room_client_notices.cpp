// What the room client does with the server's notices.
#include "platform/base/log.h"
#include "platform/online/rooms/room_client.h"
#include "platform/online/rooms/wire/messages.h"

namespace Online {

// Time answers are taken here, since waiting for dispatch would spoil their round trip.
void RoomClient::Receive() {
    // Runs even while dispatching is off, so the greeting and the clock do not depend on the
    // message queue.
    try {
        while (std::optional<LinkEvent> event = _link ? _link->Poll() : std::nullopt) {
            MessagePack::Reader reader(event->Packet);
            if (event->Type == LinkEvent::Kind::Connected) {
                Greet();
            } else if (event->Type == LinkEvent::Kind::Received && reader.Read<Wire::Notice>() == Wire::Notice::Time) {
                // Reading the notice has moved the reader on to the fields. The server returns the
                // client's own time of asking, and _now() gives the time of the answer.
                const auto time = Wire::Decode<Wire::Time>(reader);
                _serverClock.AddSample(time.ClientTime, time.ServerTime, _now());
                _link->Recycle(std::move(event->Packet));
            } else {
                // Dispatch reads the notice again with a new reader. A Closed event queues as
                // well, so the messages that came before it are handled first.
                _inbox.push_back(std::move(*event));
            }
        }
    } catch (const Engine::Error& error) {
        _failures.Exception(error);
        // This also empties the inbox, so notices still waiting there are dropped.
        BeginDisconnecting(DisconnectCause::Exception);
    }
}

void RoomClient::Dispatch() {
    // The flag is tested before each event, so a receiver that turns the queue off holds back the
    // very next message.
    while (_isDispatching && !_inbox.empty()) {
        // Taken out of the inbox before it is handled: a receiver may disconnect, which clears the
        // inbox while the reader still uses this packet.
        LinkEvent event = std::move(_inbox.front());
        _inbox.pop_front();
        if (event.Type == LinkEvent::Kind::Closed) return BeginDisconnecting(event.Cause);
        try {
            MessagePack::Reader reader(event.Packet);
            HandleNotice(reader);
            // A receiver may have disconnected, which lets the link go.
            if (_link) _link->Recycle(std::move(event.Packet));
        } catch (const Engine::Error& error) {
            // The receivers' errors never get here, so the server has broken the protocol.
            _failures.Exception(error);
            BeginDisconnecting(DisconnectCause::Exception);
        }
    }
}

void RoomClient::HandleNotice(MessagePack::Reader& reader) {
    using Wire::Notice;
    // Time is missing here because Receive has already taken it. An error thrown by a handler ends
    // the connection in Dispatch.
    switch (reader.Read<Notice>()) {
        case Notice::Welcome: return OnWelcome();
        // Membership is noted even when OnLobbyJoined has to put off the announcement.
        case Notice::LobbyJoined: _isLobbyMember = true; return OnLobbyJoined();
        case Notice::RoomList:
            return _lobbyReceivers.Notify(&ILobbyCallbacks::OnRoomListUpdate,
                                          Wire::Decode<Wire::RoomList>(reader).Rooms);
        case Notice::MatchFailed: return OnMatchFailed(reader);
        case Notice::RoomJoined: return OnRoomJoined(reader);
        case Notice::RoomLeft: return OnRoomLeft();
        case Notice::PlayerEntered: return OnPlayerEntered(reader);
        case Notice::PlayerRenamed: return OnPlayerRenamed(reader);
        case Notice::PlayerLeft: return OnPlayerLeft(reader);
        case Notice::VisibilityChanged:
            RequireRoom()._options.IsVisible = Wire::Decode<Wire::VisibilityChanged>(reader).IsVisible;
            return _inRoomReceivers.Notify(&IInRoomCallbacks::OnRoomPropertiesUpdate);
        case Notice::Event: return OnEvent(reader);
        default: throw Engine::InvalidDataError("The room service sent an unknown notice");
    }
}

// Between a request for a room and its answer the news would cancel the search, so there it waits.
void RoomClient::OnLobbyJoined() {
    // Called for the notice and again after a failed match. If JoinRoom follows JoinLobby before
    // the lobby answers, the notice finds the state Joining and only _isLobbyMember is set. Should
    // the match fail, the second call announces the lobby; should it succeed, OnRoomJoined clears
    // the flag. A repeated notice in the lobby does nothing.
    if (!_isLobbyMember || _state != ClientState::ConnectedToMasterServer) return;
    _state = ClientState::JoinedLobby;
    _isLobbyAnnounced = true;
    _lobbyReceivers.Notify(&ILobbyCallbacks::OnJoinedLobby);
}

void RoomClient::OnMatchFailed(MessagePack::Reader& reader) {
    const auto failure = Wire::Decode<Wire::MatchFailed>(reader);
    // Restored before the callback, so that its receiver can request another room at once.
    _state = _isLobbyAnnounced ? ClientState::JoinedLobby : ClientState::ConnectedToMasterServer;
    auto callback = &IMatchmakingCallbacks::OnJoinRoomFailed;
    if (failure.Failed == Wire::Request::JoinRandomRoom) callback = &IMatchmakingCallbacks::OnJoinRandomFailed;
    if (failure.Failed == Wire::Request::CreateRoom) callback = &IMatchmakingCallbacks::OnCreateRoomFailed;
    _matchmakingReceivers.Notify(callback, failure.Reason);
    // Announces a lobby that was joined during the search. If the receiver has requested a room
    // again or disconnected, the state keeps this from happening.
    OnLobbyJoined();
}

void RoomClient::OnRoomJoined(MessagePack::Reader& reader) {
    auto joined = Wire::Decode<Wire::RoomJoined>(reader);
    // A new object for each room, so whoever still holds the pointer to an earlier one does not
    // see it turn into this one.
    _room = std::make_shared<JoinedRoom>();
    _room->_name = std::move(joined.Name);
    _room->_options = std::move(joined.Options);
    _room->_localActor = joined.LocalActor;
    _room->_masterActor = joined.MasterActor;
    for (RoomPlayer& player : joined.Players) {
        // Both flags are worked out here from the actor numbers, whatever the decoded player held.
        player.IsLocal = player.ActorNumber == joined.LocalActor;
        player.IsMasterClient = player.ActorNumber == joined.MasterActor;
        _room->_players[player.ActorNumber] = player;
    }

    // Entering a room ends the lobby membership without OnLeftLobby, and later FinishDisconnecting
    // will not announce it either.
    _isLobbyMember = _isLobbyAnnounced = false;
    // During OnCreatedRoom the room can be read, but InRoom is still false, so events and leaving
    // are refused until OnJoinedRoom.
    _state = ClientState::ConnectedToGameServer;
    if (joined.Created) _matchmakingReceivers.Notify(&IMatchmakingCallbacks::OnCreatedRoom);
    // A receiver of OnCreatedRoom may have disconnected. Going on would overwrite Disconnecting
    // with Joined, although the link is gone.
    if (!IsConnected()) return;
    _state = ClientState::Joined;
    _matchmakingReceivers.Notify(&IMatchmakingCallbacks::OnJoinedRoom);
}

void RoomClient::OnRoomLeft() {
    // The room and the state change before the callbacks, so a receiver of OnLeftRoom sees no room
    // and may request the next one.
    _room.reset();
    _state = ClientState::ConnectedToMasterServer;
    _matchmakingReceivers.Notify(&IMatchmakingCallbacks::OnLeftRoom);
    if (IsConnected()) _connectionReceivers.Notify(&IConnectionCallbacks::OnConnectedToMaster);
}

void RoomClient::OnPlayerEntered(MessagePack::Reader& reader) {
    const RoomPlayer player = Wire::Decode<Wire::PlayerEntered>(reader).Player;
    // An actor number that is already present has its player replaced, not doubled.
    RequireRoom()._players[player.ActorNumber] = player;
    _inRoomReceivers.Notify(&IInRoomCallbacks::OnPlayerEnteredRoom, player);
}

void RoomClient::OnPlayerRenamed(MessagePack::Reader& reader) {
    auto renamed = Wire::Decode<Wire::PlayerRenamed>(reader);
    const auto player = RequireRoom()._players.find(renamed.Actor);
    // A rename for an unknown actor is ignored, whereas OnPlayerLeft treats one as a broken
    // protocol.
    if (player == _room->_players.end()) return;
    player->second.NickName = std::move(renamed.NickName);
    _inRoomReceivers.Notify(&IInRoomCallbacks::OnPlayerPropertiesUpdate, player->second);
}

void RoomClient::OnPlayerLeft(MessagePack::Reader& reader) {
    const auto left = Wire::Decode<Wire::PlayerLeft>(reader);
    JoinedRoom& room = RequireRoom();
    // Extracting keeps the leaver alive for the last callback while the room no longer lists them.
    // It comes before the search for the master, so a notice that names the leaver as the new
    // master is refused.
    const auto leaver = room._players.extract(left.Actor);
    const auto master = room._players.find(left.MasterActor);
    if (!leaver || master == room._players.end())
        throw Engine::InvalidDataError("The room service named an unknown actor");

    leaver.mapped().IsMasterClient = false;
    master->second.IsMasterClient = true;
    // If master 1 leaves and the notice names 2, the exchange yields 1, and the switch is
    // announced before the departure. If 3 leaves and 1 remains master, only the departure is
    // announced.
    if (std::exchange(room._masterActor, left.MasterActor) != left.MasterActor) {
        _inRoomReceivers.Notify(&IInRoomCallbacks::OnMasterClientSwitched, master->second);
    }
    _inRoomReceivers.Notify(&IInRoomCallbacks::OnPlayerLeftRoom, leaver.mapped());
}

void RoomClient::OnEvent(MessagePack::Reader& reader) {
    const auto header = Wire::Decode<Wire::Event>(reader);
    // The content may point into the packet and _receivedTable, which the next event refills.
    // Receivers must copy what they keep beyond the call.
    const RoomEvent event{header.EventCode, header.Sender, Wire::ReadContent(reader.Remaining(), _receivedTable)};
    _eventReceivers.Notify(&IEventCallback::OnEvent, event);
}

JoinedRoom& RoomClient::RequireRoom() {
    // Ends the connection through Dispatch. While Leaving the room still exists, so notices that
    // arrive before RoomLeft pass.
    if (!_room) throw Engine::InvalidDataError("The room service sent a room's notice outside a room");
    return *_room;
}

}
