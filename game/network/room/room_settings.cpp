/*
 * Turns the stored regions into room client settings: all as stored when no address is given,
 * otherwise the first alone at that address. No stored regions yield none.
 */
#include "game/network/room/room_settings.h"

#include "platform/assets/registry.h"

namespace GameCore::Network::RelayIntegration {

REGISTER_TYPE(RoomServiceSettings)

Online::RoomServerSettings RoomServiceSettings::ForClient(const std::string& address) const {
    Online::RoomServerSettings settings{_appId, {}};
    for (const RegionEntry& region : _regions) {
        settings.Regions.push_back({region.Cluster, region.Code, address.empty() ? region.Address : address});
        if (!address.empty()) break;
    }
    return settings;
}

}
