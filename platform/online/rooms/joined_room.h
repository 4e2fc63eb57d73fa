// The client's picture of the room it is in. Whoever keeps it after leaving sees the room as it last was.
#pragma once

#include "platform/online/rooms/wire/room_types.h"

namespace Online {

class JoinedRoom {
public:
    const std::string& Name() const { return _name; }
    bool IsVisible() const { return _options.IsVisible; }
    int MaxPlayers() const { return _options.MaxPlayers; }
    const RoomProperties& Properties() const { return _options.Properties; }

    // By ascending actor number.
    const std::map<int, RoomPlayer>& Players() const { return _players; }
    int PlayerCount() const { return static_cast<int>(_players.size()); }
    int LocalActor() const { return _localActor; }
    int MasterActor() const { return _masterActor; }

    const RoomPlayer* FindPlayer(int actor) const {
        const auto found = _players.find(actor);
        return found == _players.end() ? nullptr : &found->second;
    }

private:
    friend class RoomClient;

    std::string _name;
    RoomOptions _options;
    std::map<int, RoomPlayer> _players;
    int _localActor = RoomActor;
    int _masterActor = RoomActor;
};

}
