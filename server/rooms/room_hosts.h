// The two ways to run the room service.
#pragma once

#include "platform/base/tracked.h"
#include "platform/online/rooms/link/memory_link.h"
#include "platform/online/rooms/link/udp_link.h"
#include "server/rooms/room_service.h"

namespace Server {

// Inside the game: the player loop drives it, on the game's clock.
class EmbeddedRoomService : public Engine::Tracked {
public:
    explicit EmbeddedRoomService(RoomTokens tokens, RoomLimits limits = {}, MatchRecord matches = {});

    // For the room clients of this program.
    Online::Dialer MakeDialer() const { return _network.MakeDialer(); }
    const RoomService& Service() const { return _service; }

private:
    Online::MemoryNetwork _network;
    std::unique_ptr<Online::ILink> _link;
    RoomService _service;
};

// For other processes, over UDP and on the system's clocks. Destroying it disconnects everybody.
class ServedRoomService {
public:
    // Port 0 takes any free one. Throws when the address cannot be bound.
    ServedRoomService(const std::string& host, uint16_t port, RoomTokens tokens, RoomLimits limits = {},
                      MatchRecord matches = {});

    uint16_t Port() const { return _link->Port(); }
    // Waits up to that long for packets and handles them. Call it in a loop.
    void ServeOnce(double mostSeconds = 0.01);
    const RoomService& Service() const { return _service; }

private:
    std::unique_ptr<Online::IUdpListener> _link;
    RoomService _service;
    bool _isBehind = false;
};

}
