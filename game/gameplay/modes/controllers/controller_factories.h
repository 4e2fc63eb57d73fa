// The chains that choose a mode's controllers by the class of its configuration.
#pragma once

#include "game/core/objects/chain_factory.h"
#include "game/gameplay/modes/controllers/i_game_controller.h"
#include "game/gameplay/modes/controllers/i_lobby_controller.h"

namespace GameCore::SessionModes::Game {

namespace Interfaces {
// Gives the game links a type of their own, so that they cannot be mixed up with the lobby links
// in the container.
class IGameControllerFactoryChain
    : public Utility::Templates::ChainFactory::IFactoryChain<const IGameConfig&, IGameController> {};
}

// Its products get their services from the container that made it.
class GameControllerFactory final
    : public Utility::Templates::ChainFactory::ChainFactory<
          const Interfaces::IGameConfig&, Interfaces::IGameControllerFactoryChain, Interfaces::IGameController> {
public:
    explicit GameControllerFactory(Di::Container& container) : ChainFactory(container) {}
};

}

namespace GameCore::SessionModes::Lobby {

namespace Interfaces {
// A link that does not know the configuration's class answers null, as LobbyFactoryLink does, and
// leaves the choice to another link.
class ILobbyControllerFactoryChain
    : public Utility::Templates::ChainFactory::IFactoryChain<const ILobbyConfig&, ILobbyController> {};
}

class LobbyControllerFactory final
    : public Utility::Templates::ChainFactory::ChainFactory<
          const Interfaces::ILobbyConfig&, Interfaces::ILobbyControllerFactoryChain, Interfaces::ILobbyController> {
public:
    // The container is needed because a link's Create instantiates the controller from it, adding
    // the configuration as an argument.
    explicit LobbyControllerFactory(Di::Container& container) : ChainFactory(container) {}
};

}
