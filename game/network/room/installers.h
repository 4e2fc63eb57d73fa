// The bindings of the network services: those of the whole run, and those of one room's session.
#pragma once

#include "game/network/session/session_controller.h"
#include "platform/di/installer.h"

namespace GameCore::Network::RelayIntegration {

// For the project's container, which must also hold an Online::RoomClient.
class RelayIntegrationInstaller final : public Di::Installer {
public:
    void InstallBindings(Di::Container& container) override;
};

class RelayIntegrationSessionInstaller final : public Di::Installer {
public:
    void InstallBindings(Di::Container& container) override;
};

}

namespace GameCore::Network::Implementation {

class NetworkSessionInstaller final : public Di::Installer {
public:
    void InstallBindings(Di::Container& container) override;
};

}

namespace GameCore::Network::Sessions::Implementation {

class SessionInstaller final : public Di::Installer {
public:
    void InstallBindings(Di::Container& container) override;
};

}

namespace GameCore::Installers::Network::Session {

// Everything that a session's container holds.
class CommonSessionInstaller final : public GameCore::Network::Interfaces::ISessionInstaller {
public:
    void Install(Di::Container& container) override;
};

}
