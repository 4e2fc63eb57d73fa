// Where the room service is, and the application that the game is to it.
#pragma once

#include "game/core/config/game_config_base.h"
#include "platform/online/rooms/room_client.h"

namespace GameCore::Network::RelayIntegration {

class RoomServiceSettings final : public Configuration::GameConfigBase {
public:
    struct RegionEntry {
        STORED_FIELDS(Cluster, Code, Address)

        std::string Cluster;
        std::string Code;
        std::string Address;  // "host:port". The embedded service has no use for it.
    };

    STORED_FIELDS(_appId, _regions)

    // Given an address, there is one region: the first, at that address.
    Online::RoomServerSettings ForClient(const std::string& address = {}) const;

private:
    std::string _appId;
    std::vector<RegionEntry> _regions;
};

}
