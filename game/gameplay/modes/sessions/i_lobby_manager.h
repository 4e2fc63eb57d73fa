// The waiting phase of a room, from joining it until the map is loaded.
#pragma once

#include "game/gameplay/modes/controllers/i_lobby_controller.h"

namespace GameCore::SessionModes::Lobby::Interfaces {

class ILobbyManager {
public:
    virtual ~ILobbyManager() = default;

    virtual ILobbyController& Controller() const = 0;
    virtual LobbyStates& StateManager() = 0;
    virtual const ILobbyConfig& Config() const = 0;
    virtual bool IsInitialized() const = 0;

    virtual void Initialize() = 0;
    virtual void DisposeSession() = 0;
};

class ILobbyManagerFactory {
public:
    virtual ~ILobbyManagerFactory() = default;
    virtual std::shared_ptr<ILobbyManager> Create(std::shared_ptr<ILobbyController> controller) = 0;
};

}
