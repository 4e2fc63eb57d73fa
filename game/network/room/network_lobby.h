// Finds a room for the player, and leaves it again.
#pragma once

#include <string>

#include "platform/base/event.h"

namespace GameCore::Network::Interfaces {

// The operations say whether the request was sent; the outcome comes through the events.
class INetworkLobby {
public:
    virtual ~INetworkLobby() = default;

    Engine::Event<> JoinedRoomFailed;
    Engine::Event<> JoinedLobby;
    Engine::Event<> LeftLobby;
    Engine::Event<> JoinRoomStart;
    Engine::Event<> LeaveRoomStart;
    Engine::Event<> JoinedRoomComplete;
    Engine::Event<> LeftRoomComplete;

    virtual bool InLobby() const = 0;
    virtual bool InRoom() const = 0;
    // The room of an interrupted match is still there to be joined.
    virtual bool OldGameIsActive() const = 0;

    // Of any mode, or of one. When there is no such room, one is created.
    virtual bool JoinRandomRoom() = 0;
    virtual bool JoinRandomRoom(const std::string& gameModeKey) = 0;
    virtual bool LeaveRoom() = 0;
    virtual void ClearReJoined() = 0;
    virtual bool TryReJoin() = 0;
};

}
