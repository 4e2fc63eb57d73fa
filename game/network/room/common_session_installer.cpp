/*
 * Fills a session's container by running five installers on it, each adding its own bindings:
 * first the session network services, the relay channel, and the slot and bot managers, then
 * session modes and session equipment.
 */
#include "game/data/session_equipment/session_equipment_installer.h"
#include "game/gameplay/modes/sessions/session_mode_registry.h"
#include "game/network/room/installers.h"
#include "platform/di/container.h"

namespace GameCore::Installers::Network::Session {

void CommonSessionInstaller::Install(Di::Container& container) {
    container.Install<GameCore::Network::Implementation::NetworkSessionInstaller>();
    container.Install<GameCore::Network::RelayIntegration::RelayIntegrationSessionInstaller>();
    container.Install<GameCore::Network::Sessions::Implementation::SessionInstaller>();
    container.Install<SessionModes::Implementation::SessionModeInstaller>();
    container.Install<DataContexts::SessionEquipment::Impl::SessionEquipmentInstaller>();
}

}
