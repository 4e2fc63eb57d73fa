// The links of the two controller chains. The project's container binds all eight.
#pragma once

#include "game/gameplay/modes/configs/mode_configs.h"
#include "game/gameplay/modes/controllers/controller_factories.h"

namespace GameLayer::Network {

// Declarations are enough for the aliases below, so whoever binds the factories needn't include
// the controllers. Only the body of Create needs the complete types.
class SimpleGameController;
namespace DeathMatch {
class DeathMatchController;
}
namespace TeamDeathMatch {
class TeamDeathMatchController;
}
namespace CapturePoint {
class CapturePointModeController;
}

// Positions that a link reports through Ordering. The gap leaves room between them: a link with
// 500 would sort between the two.
inline constexpr int FirstInChain = 0;
// Links may share a value, as the simple and the team deathmatch game links do. Ordering then
// doesn't say which of them comes first.
inline constexpr int LastInChain = 1000;

// Ties one config type to one controller type. Order is a template argument, so a changed order
// makes a different type, and the explicit instantiation in mode_controllers.cpp has to change
// with it.
template <class TConfig, class TController, int Order>
class GameFactoryLink : public GameCore::SessionModes::Game::Interfaces::IGameControllerFactoryChain {
public:
    int Ordering() const final { return Order; }
    // Returns null when param isn't a TConfig, so a caller has to be ready to try another link.
    std::shared_ptr<GameCore::SessionModes::Game::Interfaces::IGameController> Create(
        Di::Container& container, const GameCore::SessionModes::Game::Interfaces::IGameConfig& param) final;
};

// One lobby controller serves every mode.
template <class TConfig, int Order>
class LobbyFactoryLink : public GameCore::SessionModes::Lobby::Interfaces::ILobbyControllerFactoryChain {
public:
    // Same scale as for the game links. Here only the simple lobby, which takes the general
    // LobbyConfig, stands last.
    int Ordering() const final { return Order; }
    std::shared_ptr<GameCore::SessionModes::Lobby::Interfaces::ILobbyController> Create(
        Di::Container& container, const GameCore::SessionModes::Lobby::Interfaces::ILobbyConfig& param) final;
};

using SimpleGameFactory =
    GameFactoryLink<GameModes::Configs::DevelopersMode::SimpleGameConfig, SimpleGameController, LastInChain>;
using SimpleLobbyFactory = LobbyFactoryLink<GameCore::SessionModes::Lobby::LobbyConfig, LastInChain>;

namespace DeathMatch {
using DeathMatchGameFactory =
    GameFactoryLink<GameModes::Configs::DeathMatch::DeathMatchConfig, DeathMatchController, FirstInChain>;
using DeathMatchLobbyFactory = LobbyFactoryLink<GameModes::Configs::DeathMatch::DeathMatchLobbyConfig, FirstInChain>;
}

namespace TeamDeathMatch {
using TeamDeathMatchGameFactory =
    GameFactoryLink<GameModes::Configs::TeamDeathMatch::TeamDeathMatchConfig, TeamDeathMatchController, LastInChain>;
using TeamDeathMatchLobbyFactory =
    LobbyFactoryLink<GameModes::Configs::TeamDeathMatch::TeamDeathMatchLobbyConfig, FirstInChain>;
}

namespace CapturePoint {
using CapturePointGameFactory =
    GameFactoryLink<GameModes::Configs::CapturePoint::CapturePointConfig, CapturePointModeController, FirstInChain>;
using CapturePointLobbyFactory =
    LobbyFactoryLink<GameModes::Configs::CapturePoint::CapturePointLobbyConfig, FirstInChain>;
}

}
